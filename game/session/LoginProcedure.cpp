#include "game/session/LoginProcedure.h"

#include "engine/core/Log.h"
#include "game/config/DataTableManager.h"
#include "game/core/LoadManager.h"
#include "game/session/CommonLogic.h"
#include "game/session/SessionUiPort.h"

namespace game {

namespace {
engine::Task<void> LoadTables(LoaderList loaders) {
    if (!co_await LoadManager::Instance().Load(std::move(loaders)))
        engine::LogError("the table load stopped at a step that failed");
}
}  // namespace

void LoginProcedure::OnEnter(StateType) {
    auto* ui = SessionUiPort::Instance();
    if (ui) {
        ui->OpenLoginWindow();
        ui->PreloadLoadingWindow().Forget();
    }
    CommonLogic::Instance().PreloadLoadingImage();
    LoaderList loaders;
    DataTableManager::Instance().AddLoaders(loaders);
    if (ui) ui->AddSensitiveWordsLoaders(loaders);
    LoadTables(std::move(loaders)).Forget();
    CommonLogic::Instance().CheckVersion().Forget();
}

}  // namespace game
