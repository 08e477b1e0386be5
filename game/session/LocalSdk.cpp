/*
 * Keeps no login result, so a plain login view has nothing to store and ContinueLogin has nothing
 * to continue.
 */
#include "game/session/LocalSdk.h"

#include "game/session/SdkCommon.h"
#include "game/session/SessionUiPort.h"

namespace game {

void LocalSdk::ShowLogin(bool connectGame) {
    if (!connectGame) return;
    if (auto* ui = SessionUiPort::Instance()) ui->OpenLoginPopup(std::nullopt);
}

void LocalSdk::ShowPay(int32_t goodsId) { SdkCommon::PayWithoutChargeView(goodsId); }

// No charge view follows, so the order number is dropped.
engine::Task<void> LocalSdk::OpenPay(int32_t goodsId) { (void)co_await SdkCommon::OrderAndCheck(goodsId); }

}  // namespace game
