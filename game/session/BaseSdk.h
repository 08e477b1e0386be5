#pragma once
// What the game asks of the publisher's account and payment SDK, whichever form of it the
// build runs with: the publisher's own SDK on the device, the password login of LocalSdk, or a
// local stand-in on the desktop. Main thread only.

#include <cstdint>

namespace game {

class BaseSdk {
public:
    virtual ~BaseSdk() = default;

    // Prepares the SDK; called once at start-up.
    virtual void Init() = 0;
    // True when every login goes through the SDK: the stored session token is then never
    // used to log in.
    virtual bool LoginEachTime() = 0;
    // Shows the SDK's login; `connectGame` asks for a game login with its result at once.
    virtual void ShowLogin(bool connectGame) = 0;
    // Starts the purchase of a goods row.
    virtual void ShowPay(int32_t goodsId) = 0;
    // Reports of the player's role; sent only while a player record exists.
    virtual void OnRoleCreate() = 0;
    virtual void OnRoleLogin() = 0;
    virtual void OnRoleLogout() = 0;
    virtual void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) = 0;
    // Logs in to the game server with the SDK login result stored earlier.
    virtual void ContinueLogin() = 0;
};

}  // namespace game
