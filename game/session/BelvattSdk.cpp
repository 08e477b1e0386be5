/*
 * Passes logins, payments and role reports to the platform's SDK object, filling its calls from
 * the player, account and goods data. Init must come first, since it fetches that object; while it
 * is null, showing the login and sending reports do nothing. Login results come back through the
 * callback object registered in Init, and ContinueLogin picks up the result stored in
 * AccountLogic.
 */
#include "game/session/BelvattSdk.h"

#include <string>

#include "engine/core/Log.h"
#include "game/config/PropGoods.h"
#include "game/session/AccountLogic.h"
#include "game/session/BelvattSdkCallbackHandler.h"
#include "game/session/PublisherSdk.h"
#include "game/session/SdkCommon.h"
#include "game/session/PaymentPort.h"
#include "game/session/Version.h"
#include "game/player/Player.h"

namespace game {

namespace {
constexpr int32_t GOODS_TYPE_PAY_COIN = 1;
}

void BelvattSdk::Init() {
    Version::Init();
    sdkObj = PublisherSdk::Instance();
    if (!sdkObj) {
        engine::LogError("the publisher's SDK is not available");
        return;
    }
    callbackHandler = std::make_shared<BelvattSdkCallbackHandler>();
    sdkObj->Init(callbackHandler, std::string(Version::VERSION_STRING), true);
}

void BelvattSdk::ShowLogin(bool connectGame) {
    // Set before the view opens, because the login callback reads it to choose between logging in
    // at once and storing the result.
    AccountLogic::Instance().connectGameAfterSdkLogin = connectGame;
    if (sdkObj) sdkObj->ShowLoginView();
}

void BelvattSdk::ShowPay(int32_t goodsId) {
    if (PaymentPort::Get().PayOpen()) {
        OpenPay(goodsId).Forget();
        return;
    }
    SdkCommon::PayWithoutChargeView(goodsId);
}

engine::Task<void> BelvattSdk::OpenPay(int32_t goodsId) {
    std::optional<std::string> orderNo = co_await SdkCommon::OrderAndCheck(goodsId);
    if (!orderNo) co_return;
    const PropGoods* goods = PropGoods::Get(goodsId);
    if (!goods) {
        engine::LogError("goods {} is not in the goods table: no charge view", goodsId);
        co_return;
    }
    // Read after the order has been awaited, so the charge view gets the player and server as they
    // are now, not as they were at the tap.
    const Player* me = Player::Me();
    const AccountLogic& account = AccountLogic::Instance();
    ChargeViewData data;
    data.orderNo = *orderNo;
    data.playerId = me ? std::to_string(me->id) : "0";
    data.playerName = me ? me->name : "";
    data.playerLevel = me ? std::to_string(me->level) : "0";
    data.serverId = std::to_string(account.selectedServer ? account.selectedServer->id : 0);
    data.serverName = account.selectedServer ? account.selectedServer->name : "";
    data.price = static_cast<double>(goods->rmb);
    // Type 1 gives "子玉"; every other type gives "月卡".
    data.goodsKind = goods->type == GOODS_TYPE_PAY_COIN ? "子玉" : "月卡";
    data.goodsId = std::to_string(goodsId);
    data.goodsName = goods->name;
    data.goodsDescription = goods->name;
    data.productId = std::to_string(goodsId);
    if (sdkObj) sdkObj->ShowChargeView(data);
}

void BelvattSdk::OnRoleCreate() {
    if (auto role = SdkCommon::MakeRoleData(); role && sdkObj) sdkObj->SendExtendDataRoleCreate(*role);
}

void BelvattSdk::OnRoleLogin() {
    if (auto role = SdkCommon::MakeRoleData(); role && sdkObj) sdkObj->SendExtendData(*role);
}

void BelvattSdk::OnRoleLogout() {
    if (auto role = SdkCommon::MakeRoleData(); role && sdkObj) sdkObj->SendExtendDataRoleLogout(*role);
}

void BelvattSdk::OnRoleLevelChange(int32_t oldLevel, int32_t newLevel) {
    if (auto role = SdkCommon::MakeRoleLevelData(oldLevel, newLevel); role && sdkObj)
        sdkObj->SendExtendDataRoleLevelUpdate(*role);
}

void BelvattSdk::ContinueLogin() {
    AccountLogic& account = AccountLogic::Instance();
    // The stored result stays in AccountLogic, as the by-value parameters take copies. The true
    // marks it as reused, so a refusal shows the SDK login again.
    account.LoginSdkBelvatt(account.sdkUserId, account.sdkToken, true).Forget();
}

}  // namespace game
