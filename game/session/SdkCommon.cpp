/*
 * Builds the role strings from the player record, the chosen server and the paid currency, and
 * puts the payment port behind two calls. The level report is derived from the plain one, so a
 * missing player record yields none for both.
 */
#include "game/session/SdkCommon.h"

#include <string>

#include "engine/core/Log.h"
#include "game/config/ConstText.h"
#include "game/core/GameConfig.h"
#include "game/core/MessageService.h"
#include "game/core/TextUtils.h"
#include "game/session/AccountLogic.h"
#include "game/session/PaymentPort.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/Player.h"

namespace game {

std::optional<RoleData> SdkCommon::MakeRoleData() {
    const Player* me = Player::Me();
    if (!me) return std::nullopt;
    const AccountLogic& account = AccountLogic::Instance();
    const auto& server = account.selectedServer;
    return RoleData{std::to_string(me->id),
                    me->name,
                    std::to_string(me->level),
                    std::to_string(server ? server->id : 0),
                    server ? server->name : std::string(),
                    std::to_string(CurrencyDataManager::Instance().payCoin),
                    "1",
                    "",
                    account.accountName};
}

std::optional<RoleLevelData> SdkCommon::MakeRoleLevelData(int32_t oldLevel, int32_t newLevel) {
    std::optional<RoleData> role = MakeRoleData();
    if (!role) return std::nullopt;
    const RoleData& r = *role;
    // The current level r[2] gives way to the two levels, which makes ten strings of nine. For a
    // change from 4 to 5, places 2 and 3 hold "4" and "5", and the server id moves from place 3 to
    // 4.
    return RoleLevelData{r[0], r[1], std::to_string(oldLevel), std::to_string(newLevel), r[3], r[4], r[5], r[6], r[7], r[8]};
}

void SdkCommon::PayWithoutChargeView(int32_t goodsId) {
#if GAME_DEVELOPMENT_BUILD
    if (GameConfig::enableVirtualRecharge) {
        PaymentPort::Get().VirtualPay(goodsId);
        // Returns so that the dialog below does not also appear.
        return;
    }
#endif
    if (auto* messages = MessageService::Instance())
        messages->ShowInfoMessage(TextUtils::GetText(ConstText::TEXT_PAY_NOT_OPEN), "", nullptr);
}

engine::Task<std::optional<std::string>> SdkCommon::OrderAndCheck(int32_t goodsId) {
    std::optional<std::string> orderNo = co_await PaymentPort::Get().OrderPay(goodsId);
    if (!orderNo) {
        // The order request has reported its failure; nothing is charged without an order.
        engine::LogWarning("goods {}: no order was made, no charge", goodsId);
        co_return std::nullopt;
    }
    // Comes before the number is handed back, so a caller that goes on to charge does so with
    // CheckOrder already called.
    PaymentPort::Get().CheckOrder(*orderNo);
    co_return orderNo;
}

}  // namespace game
