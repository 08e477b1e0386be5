#include "game/core/DataMgrLoader.h"

#include "engine/core/Log.h"
#include "game/core/AccountSession.h"
#include "game/core/BaseDataManager.h"
#include "game/core/MessageService.h"
#include "game/core/TextUtils.h"

namespace game {

namespace {
constexpr int32_t TEXT_LOAD_FAILED = 12;
}

engine::Task<bool> DataMgrLoader::Load() {
    if (co_await dataManager->LoadData()) co_return true;
    if (auto* messages = MessageService::Instance()) {
        messages->ShowInfoMessage(TextUtils::GetText(TEXT_LOAD_FAILED), "", [] { AccountSession::RequestLogout(); });
    } else {
        engine::LogError("a data manager failed to load and no message service is registered");
    }
    co_return false;
}

}  // namespace game
