#pragma once
// The bridge to the publisher's own SDK (PublisherSdk): every login goes through it, its
// login view and charge view are the SDK's, and the role reports go to it while a player
// record exists (so that a logout before the first join runs to its end).

#include <cstdint>
#include <memory>

#include "engine/core/Task.h"
#include "game/session/BaseSdk.h"

namespace game {

class BelvattSdkCallbackHandler;
class PublisherSdk;

class BelvattSdk : public BaseSdk {
public:
    // Takes the platform's SDK object and initialises it with a new callback object and the
    // client's version.
    void Init() override;
    bool LoginEachTime() override { return true; }
    void ShowLogin(bool connectGame) override;
    // The charge view when payments are open; otherwise the development payment or text 2701.
    void ShowPay(int32_t goodsId) override;
    void OnRoleCreate() override;
    void OnRoleLogin() override;
    void OnRoleLogout() override;
    void OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) override;
    void ContinueLogin() override;

    // Orders the goods, starts polling the order and opens the charge view. Without an order
    // number, or for goods the table does not know, nothing is charged (logged).
    engine::Task<void> OpenPay(int32_t goodsId);

    // The platform's SDK object; null before Init (or without one).
    PublisherSdk* sdkObj = nullptr;

private:
    std::shared_ptr<BelvattSdkCallbackHandler> callbackHandler;
};

}  // namespace game
