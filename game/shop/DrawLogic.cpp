/*
 * Checks and sends hero draws and writes the server's answers into DrawDataManager. CheckPool and
 * CanPay are separate steps for the caller to run first, since Draw repeats neither and sends the
 * pool that is stored at that moment. State is looked up after each wait, because a load or a
 * logout can replace or drop the map meanwhile.
 */
#include "game/shop/DrawLogic.h"

#include "game/config/ConstDraw.h"
#include "game/config/ConstError.h"
#include "game/config/PropDrawType.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/DrawDataManager.h"
#include "game/ui/MessageUtils.h"

namespace game {

engine::Task<bool> DrawLogic::CheckPool(int32_t drawType, std::function<bool()> stillWanted) {
    if (drawType != ConstDraw::DRAW_TYPE_ACTIVITY) co_return true;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadActivityPoolRspMsg>(CmdCode::LoadActivityPool);
    // stillWanted is asked only after the wait, when the caller's situation may have changed; an
    // empty function counts as yes.
    if (result.resultCode != RESULT_OK || (stillWanted && !stillWanted())) co_return false;
    const int32_t poolId = result.data ? result.data->activitypoolid() : 0;
    DrawState* st = DrawDataManager::Instance().FindState(drawType);
    if (!st) co_return false;
    if (poolId != st->pool) {
        // Stored before the draw is stopped, so a new attempt compares against the new pool and
        // can pass.
        st->pool = poolId;
        MessageUtils::ShowError(ConstError::ERROR_DRAW_POOL_CHANGED);
        Events::OnDrawChanged.Fire();
        co_return false;
    }
    co_return true;
}

bool DrawLogic::CanPay(const PropDrawType& type, int32_t num) {
    // Every count other than 1 is priced as a ten-draw, so num has to be 1 or 10.
    const int32_t price = num == 1 ? type.coin1 : type.coin10;
    const auto& currencies = CurrencyDataManager::Instance();
    if (type.type == ConstDraw::DRAW_TYPE_FRIENDSHIP) {
        if (currencies.friendPoint >= price) return true;
        MessageUtils::ShowError(ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH);
        return false;
    }
    // Tickets and coin are not combined: if itemNum10 is 10, holding 9 tickets lowers nothing and
    // the coin must cover the whole coin10.
    if (ItemDataManager::Instance().GetItemNum(type.itemId) >= (num == 1 ? type.itemNum1 : type.itemNum10) ||
        currencies.coin >= price)
        return true;
    MessageUtils::ShowError(ConstError::ERROR_CURRENCY_COIN_NOT_ENOUGH);
    return false;
}

engine::Task<std::optional<Proto::CmdDrawHeroRspMsg>> DrawLogic::Draw(int32_t drawType, int32_t num) {
    const DrawState* st = DrawDataManager::Instance().FindState(drawType);
    if (!st) co_return std::nullopt;
    Proto::CmdDrawHeroReqMsg req;
    req.set_poolid(st->pool);
    req.set_num(num);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdDrawHeroRspMsg>(CmdCode::DrawHero, req);
    if (result.resultCode != RESULT_OK || !result.data) co_return std::nullopt;
    const auto& reply = *result.data;
    auto& data = DrawDataManager::Instance();
    // Looked up again instead of using st, which may dangle after the wait; null here means the
    // type's state is gone and its counters are skipped.
    if (DrawState* now = data.FindState(drawType)) {
        now->srCount = reply.drawstate().srcount();
        now->upCount = reply.drawstate().upcount();
    }
    data.drawCount = reply.drawcount();
    data.drawRefreshTime = reply.drawrefreshtime();
    co_return reply;
}

}  // namespace game
