/*
 * Connects the start-up steps to the managers and tables that carry them out. The steps passed
 * over only log their name; the asynchronous ones among them still return a task, so a caller can
 * await them like the table loads.
 */
#include "game/core/GameInitSteps.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/LoginProcedureStandIn.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/core/ProcedureManager.h"
#include "game/net/NetManager.h"

namespace game {

void LogPassedOver(std::string_view step) { engine::LogInfo("start-up step passed over, not in this build: {}", step); }

namespace {
// Takes the name by value so that the coroutine frame owns a copy; a view could dangle if the body
// ran after the caller's string had gone.
engine::Task<void> PassedOver(std::string step) {
    LogPassedOver(step);
    co_return;
}
}  // namespace

void DefaultGameInitSteps::InitNetManager() { NetManager::Instance().Initialize(); }
engine::Task<void> DefaultGameInitSteps::LoadTipTable() { return PropTips::Load(); }
engine::Task<void> DefaultGameInitSteps::LoadTextTable() { return PropText::Load(); }
engine::Task<void> DefaultGameInitSteps::LoadPolicies() { return PassedOver("the policy texts"); }
engine::Task<void> DefaultGameInitSteps::InitUIRoot() { return PassedOver("the window root"); }
engine::Task<void> DefaultGameInitSteps::PreloadLoginWindow() { return PassedOver("the login window"); }
void DefaultGameInitSteps::InitSdk() { LogPassedOver("the publisher SDK"); }

void DefaultGameInitSteps::StartLoginProcedure() {
    ProcedureManager::Instance().StartProcedure<LoginProcedureStandIn>();
}

}  // namespace game
