#pragma once
// The desktop's stand-in for the publisher's SDK: a local account whose SDK login succeeds at
// once with a local user id and token. The first login view of the process also logs in to
// the game server at once, so the desktop host reaches the game without a press; later ones
// (after a logout) only store the result for the login button, as the publisher's SDK does.
// Every login goes through it; role reports are logged; payment is the development payment
// or text 2701.

#include <cstdint>
#include <string>

#include "game/session/BaseSdk.h"

namespace game {

class DesktopSdk : public BaseSdk {
public:
    // The local account (settings of the desktop host).
    static inline std::string localUserId = "desktop-player";
    static inline std::string localToken = "desktop-sdk-token";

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
    bool loggedInOnce = false;
};

}  // namespace game
