/*
 * Moves the SDK's callbacks onto the main thread, where AccountLogic must be used. A login result
 * either starts a game login or is stored for later; a logout or account switch waits one more
 * frame, then ends the session.
 */
#include "game/session/BelvattSdkCallbackHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/session/AccountLogic.h"
#include "game/net/NetManager.h"

namespace game {

namespace {

// Logout leaves the connection open, so it is closed here as a second step.
void EndSession() {
    AccountLogic::Instance().Logout();
    NetManager::Instance().Disconnect();
}

engine::Task<void> LogoutNextFrame() {
    co_await engine::NextFrame();
    EndSession();
}

engine::Task<void> SwitchAccountNextFrame(std::string userId, std::string token) {
    co_await engine::NextFrame();
    EndSession();
    AccountLogic& account = AccountLogic::Instance();
    // Logout in EndSession has just set this flag, so it is cleared after that call and before the
    // new login.
    account.stopLogin = false;
    account.LoginSdkBelvatt(std::move(userId), std::move(token), false).Forget();
}

}  // namespace

BelvattSdkCallbackHandler::BelvattSdkCallbackHandler() : mainThread(engine::Engine::Get().Queue()) {}

void BelvattSdkCallbackHandler::OnLoginSuccess(std::string userId, std::string token) {
    mainThread->Post([userId = std::move(userId), token = std::move(token)]() mutable {
        AccountLogic& account = AccountLogic::Instance();
        if (account.connectGameAfterSdkLogin) {
            // Serves one result only: the next is stored unless ShowLogin sets the flag again.
            account.connectGameAfterSdkLogin = false;
            account.LoginSdkBelvatt(std::move(userId), std::move(token), false).Forget();
            return;
        }
        account.sdkLoginSuccess = true;
        account.sdkUserId = std::move(userId);
        account.sdkToken = std::move(token);
    });
}

void BelvattSdkCallbackHandler::OnLogout() {
    mainThread->Post([] { LogoutNextFrame().Forget(); });
}

void BelvattSdkCallbackHandler::OnRelogin(std::string userId, std::string token) {
    mainThread->Post([userId = std::move(userId), token = std::move(token)]() mutable {
        SwitchAccountNextFrame(std::move(userId), std::move(token)).Forget();
    });
}

}  // namespace game
