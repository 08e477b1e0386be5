#include "game/session/LoginProcedure.h"

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/config/DataTableManager.h"
#include "game/core/LoadManager.h"
#include "game/session/CommonLogic.h"
#include "game/session/SessionUiPort.h"

namespace game {

namespace {
// The join refuses to enter until every table has loaded; a table that failed here is
// loaded again when the login screen is next entered.
engine::Task<void> LoadTables(LoaderList loaders) {
    engine::ScopeExit ended{[] { DataTableManager::Instance().TableLoadEnded(); }};
    if (!co_await LoadManager::Instance().Load(std::move(loaders))) {
        engine::LogError("the table load stopped at a step that failed");
        co_return;
    }
    DataTableManager::Instance().ReportUnevenLists();
}
}  // namespace

void LoginProcedure::OnEnter(StateType) {
    auto* ui = SessionUiPort::Instance();
    if (ui) {
        ui->OpenLoginWindow();
        ui->PreloadLoadingWindow().Forget();
    }
    CommonLogic::Instance().PreloadLoadingImage();
    // An entry while the last entry's load still runs (a logout on the login screen) takes
    // nothing and starts no load: that load goes on, and a join waits for its own end. An empty
    // list is not run either, since its end would count as the end of the running one.
    LoaderList loaders;
    DataTableManager::Instance().AddLoaders(loaders);
    if (ui) ui->AddSensitiveWordsLoaders(loaders);
    if (!loaders.empty()) LoadTables(std::move(loaders)).Forget();
    CommonLogic::Instance().CheckVersion().Forget();
}

}  // namespace game
