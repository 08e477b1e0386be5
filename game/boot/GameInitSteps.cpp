/*
 * Supplies the default start-up steps, each a thin call into the singleton that owns the work. The
 * loading steps return their tasks for the caller to await, while the three void steps return
 * nothing to wait for.
 */
#include "game/boot/GameInitSteps.h"

#include <string>

#include "engine/core/Log.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/core/ProcedureManager.h"
#include "game/session/AccountLogic.h"
#include "game/session/LoginProcedure.h"
#include "game/net/NetManager.h"
#include "game/session/Sdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"

namespace game {

void LogPassedOver(std::string_view step) { engine::LogInfo("start-up step passed over, not in this build: {}", step); }

namespace {
// The name is taken by value so that the coroutine owns it and does not depend on the caller's
// string.
engine::Task<void> PassedOver(std::string step) {
    LogPassedOver(step);
    co_return;
}
}  // namespace

void DefaultGameInitSteps::InitNetManager() { NetManager::Instance().Initialize(); }
engine::Task<void> DefaultGameInitSteps::LoadTipTable() { return PropTips::Load(); }
engine::Task<void> DefaultGameInitSteps::LoadTextTable() { return PropText::Load(); }
engine::Task<void> DefaultGameInitSteps::LoadPolicies() { return AccountLogic::Instance().LoadPolicies(); }
engine::Task<void> DefaultGameInitSteps::InitUIRoot() { return UIManager::Instance().InitUIRoot(); }

// Not a coroutine itself: the registry is asked at the moment of the call, so the window has to be
// registered by then, or the step only logs.
engine::Task<void> DefaultGameInitSteps::PreloadLoginWindow() {
    constexpr std::string_view kLogin = "UILogin";
    if (!UIWindowRegistry::Instance().Find(kLogin)) return PassedOver("the login window");
    return UIManager::Instance().PreloadUI(kLogin);
}
void DefaultGameInitSteps::InitSdk() { Sdk::Instance().Init(SdkFactory::Create()); }

void DefaultGameInitSteps::StartLoginProcedure() { ProcedureManager::Instance().StartProcedure<LoginProcedure>(); }

}  // namespace game
