#include "game/core/GameInitSteps.h"

#include "engine/core/Log.h"
#include "game/core/LoginProcedureStandIn.h"
#include "game/core/ProcedureManager.h"

namespace game {

void LogPassedOver(std::string_view step) { engine::LogInfo("start-up step passed over, not in this build: {}", step); }

void DefaultGameInitSteps::InitNetManager() { LogPassedOver("the network manager"); }

engine::Task<void> DefaultGameInitSteps::LoadTipTable() {
    LogPassedOver("the tip table");
    co_return;
}

engine::Task<void> DefaultGameInitSteps::LoadTextTable() {
    LogPassedOver("the text table");
    co_return;
}

engine::Task<void> DefaultGameInitSteps::LoadPolicies() {
    LogPassedOver("the policy texts");
    co_return;
}

engine::Task<void> DefaultGameInitSteps::InitUIRoot() {
    LogPassedOver("the window root");
    co_return;
}

engine::Task<void> DefaultGameInitSteps::PreloadLoginWindow() {
    LogPassedOver("the login window");
    co_return;
}

void DefaultGameInitSteps::InitSdk() { LogPassedOver("the publisher SDK"); }

void DefaultGameInitSteps::StartLoginProcedure() {
    ProcedureManager::Instance().StartProcedure<LoginProcedureStandIn>();
}

}  // namespace game
