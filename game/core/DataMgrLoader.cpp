#include "game/core/DataMgrLoader.h"

#include "game/core/AccountSession.h"
#include "game/core/BaseDataManager.h"

namespace game {

namespace {
// A row of the text table, ConstText's TEXT_SYSTEM_NETWORK_ERROR: game/config builds on this
// library, so ConstText is not included here.
constexpr int32_t TEXT_LOAD_FAILED = 12;
}

engine::Task<bool> DataMgrLoader::Load() {
    if (co_await dataManager->LoadData()) co_return true;
    AccountSession::ShowInfoThenLogout(TEXT_LOAD_FAILED, "a data manager failed to load");
    co_return false;
}

}  // namespace game
