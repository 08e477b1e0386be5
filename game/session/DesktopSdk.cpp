/*
 * Turns a login view into one of three outcomes: a login at once, the account popup, or a result
 * left in AccountLogic for ContinueLogin to use.
 */
#include "game/session/DesktopSdk.h"

#include "engine/core/Log.h"
#include "game/session/AccountLogic.h"
#include "game/session/SdkCommon.h"
#include "game/session/SessionUiPort.h"

namespace game {

void DesktopSdk::ShowLogin(bool connectGame) {
    AccountLogic& account = AccountLogic::Instance();
    if (login == Login::Automatic && (connectGame || !loggedInOnce)) {
        // Set when the login starts, not when it succeeds, so a later plain view does not repeat a
        // failed first login.
        loggedInOnce = true;
        account.LoginSdkBelvatt(localUserId, localToken, false).Forget();
        return;
    }
    if (connectGame) {
        if (auto* ui = SessionUiPort::Instance()) ui->OpenLoginPopup(std::nullopt);
        return;
    }
    // ContinueLogin reads the stored pair, not the local settings, so it needs this step first.
    account.sdkLoginSuccess = true;
    account.sdkUserId = localUserId;
    account.sdkToken = localToken;
}

void DesktopSdk::ContinueLogin() {
    AccountLogic& account = AccountLogic::Instance();
    account.LoginSdkBelvatt(account.sdkUserId, account.sdkToken, true).Forget();
}

void DesktopSdk::ShowPay(int32_t goodsId) { SdkCommon::PayWithoutChargeView(goodsId); }

void DesktopSdk::OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) {
    // The role data serves only as a test that a player record exists.
    if (SdkCommon::MakeRoleData()) engine::LogInfo("role level {} -> {}", oldLevel, newLevel);
}

void DesktopSdk::Report(const char* what) {
    if (auto role = SdkCommon::MakeRoleData()) engine::LogInfo("role {}: player {} on server {}", what, (*role)[0], (*role)[3]);
}

}  // namespace game
