#pragma once
// The desktop's stand-in for the publisher's SDK: a local account whose SDK login succeeds at
// once with a local user id and token. As with the publisher's SDK, the login view at the end
// of the version check only stores that result: the login window waits for the player, who
// chooses a server and presses the login button, which logs in with it. Where the SDK would
// show its own login view for an immediate game login (the login button with no stored result,
// a refused SDK login that used the stored one), the login window's account-and-password popup
// opens instead, as without the SDK.
//
// Automatic login is for runs that nobody plays (headless runs, the window gallery, tests):
// the first login view of the process logs in to the game server at once, and so does every
// view that asks for an immediate login; later plain views (after a logout) only store the
// result. Every login goes through the SDK; role reports are logged; payment is the
// development payment or text 2701.

#include <cstdint>
#include <string>

#include "game/session/BaseSdk.h"

namespace game {

class DesktopSdk : public BaseSdk {
public:
    enum class Login {
        ByPress,
        Automatic
    };

    // The local account (settings of the desktop host).
    static inline std::string localUserId = "desktop-player";
    static inline std::string localToken = "desktop-sdk-token";

    explicit DesktopSdk(Login login = Login::ByPress) : login(login) {}

    void Init() override {}
    bool LoginEachTime() override { return true; }
    void ShowLogin(bool connectGame) override;
    void ShowPay(int32_t goodsId) override;
    void OnRoleCreate() override { Report("creation"); }
    void OnRoleLogin() override { Report("login"); }
    void OnRoleLogout() override { Report("logout"); }
    void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) override;
    void ContinueLogin() override;

private:
    static void Report(const char* what);
    Login login;
    bool loggedInOnce = false;
};

}  // namespace game
