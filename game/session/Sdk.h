#pragma once
// The facade through which the game reaches the publisher's SDK: every call goes to the
// active implementation, set once at start-up by Init. Before Init every call does nothing.
// Main thread only.

#include <cstdint>
#include <memory>

#include "game/core/Events.h"
#include "game/core/Singleton.h"
#include "game/session/BaseSdk.h"

namespace game {

class Sdk : public Singleton<Sdk> {
public:
    // The active implementation; null before Init.
    std::shared_ptr<BaseSdk> sdk;

    // Makes `implementation` the active one and initialises it; from then on the SDK hears of
    // every change of the player's level.
    void Init(std::shared_ptr<BaseSdk> implementation) {
        sdk = std::move(implementation);
        if (sdk) sdk->Init();
        if (levelChanges) levelChanges->Release();
        levelChanges = Events::OnPlayerLevelChanged.Subscribe(
            [this](int32_t oldLevel, int32_t newLevel) { OnRoleLevelChange(oldLevel, newLevel); });
    }

    bool LoginEachTime() { return sdk && sdk->LoginEachTime(); }
    void ShowLogin(bool connectGame) {
        if (sdk) sdk->ShowLogin(connectGame);
    }
    void ShowPay(int32_t goodsId) {
        if (sdk) sdk->ShowPay(goodsId);
    }
    void OnRoleCreate() {
        if (sdk) sdk->OnRoleCreate();
    }
    void OnRoleLogin() {
        if (sdk) sdk->OnRoleLogin();
    }
    void OnRoleLogout() {
        if (sdk) sdk->OnRoleLogout();
    }
    // The player's level changed from `oldLevel` to `newLevel` (also downwards).
    void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) {
        if (sdk) sdk->OnRoleLevelChange(oldLevel, newLevel);
    }
    void ContinueLogin() {
        if (sdk) sdk->ContinueLogin();
    }

private:
    ReleaseToken levelChanges;
};

}  // namespace game
