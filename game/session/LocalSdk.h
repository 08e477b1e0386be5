#pragma once
// The bridge without the publisher's SDK: the login button tries the stored session token
// first, and the SDK's login is the login window's account-and-password popup. Role reports
// go nowhere; payment is the development payment or text 2701.

#include <cstdint>

#include "engine/core/Task.h"
#include "game/session/BaseSdk.h"

namespace game {

class LocalSdk : public BaseSdk {
public:
    void Init() override {}
    bool LoginEachTime() override { return false; }
    // With `connectGame`, the login window's password popup opens; otherwise nothing.
    void ShowLogin(bool connectGame) override;
    void ShowPay(int32_t goodsId) override;
    void OnRoleCreate() override {}
    void OnRoleLogin() override {}
    void OnRoleLogout() override {}
    void OnRoleLevelChange(int32_t, int32_t) override {}
    void ContinueLogin() override {}

    // Orders the goods and starts polling the order; no charge view. ShowPay does not call it.
    engine::Task<void> OpenPay(int32_t goodsId);
};

}  // namespace game
