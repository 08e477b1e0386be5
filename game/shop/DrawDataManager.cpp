/*
 * Holds the draw state per type and the day's draw count, and decides when the normal-draw badge
 * lights. A load builds a new map and swaps it in only after the reply has passed the result and
 * logout checks. Lookups return null or 0 while no map is held, so callers must handle both.
 */
#include "game/shop/DrawDataManager.h"

#include "engine/core/Log.h"
#include "game/config/ConstDraw.h"
#include "game/config/ConstItem.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/ActivityDataManager.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

void DrawState::Load(const Proto::DrawStateData& data) {
    type = data.pool();
    pool = data.pool();
    srCount = data.srcount();
    upCount = data.upcount();
}

engine::Task<bool> DrawDataManager::LoadData() {
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadDrawDataRspMsg>(CmdCode::LoadDrawData);
    if (result.resultCode != RESULT_OK) co_return false;
    // ClearData raised the counter during the wait, so this reply belongs to a session that has
    // ended.
    if (loadGeneration != generation) {
        engine::LogWarning("draw data arrived after logout: dropped");
        co_return false;
    }
    const auto& data = result.data ? *result.data : Proto::CmdLoadDrawDataRspMsg::default_instance();
    std::map<int32_t, DrawState> states;
    for (const auto& entry : data.drawstates()) {
        DrawState state;
        state.Load(entry);
        // Load put the draw type into pool; for the activity draw the pool really served comes in
        // a separate field of the reply and replaces it.
        if (state.type == ConstDraw::DRAW_TYPE_ACTIVITY) state.pool = data.activitypoolid();
        states[state.type] = state;
    }
    // Replaces the whole map, so a pointer from FindState must not be kept across a reload or a
    // logout.
    drawStates = std::move(states);
    drawCount = data.drawcount();
    drawRefreshTime = data.drawrefreshtime();
    co_return true;
}

void DrawDataManager::ClearData() {
    ++generation;
    drawStates.reset();
    drawCount = 0;
    drawRefreshTime = 0;
}

engine::Task<bool> DrawDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnDrawChanged); }

DrawState* DrawDataManager::FindState(int32_t type) {
    if (!drawStates) return nullptr;
    auto it = drawStates->find(type);
    return it == drawStates->end() ? nullptr : &it->second;
}

int32_t DrawDataManager::ActivityPool() const {
    if (!drawStates) return 0;
    auto it = drawStates->find(ConstDraw::DRAW_TYPE_ACTIVITY);
    return it == drawStates->end() ? 0 : it->second.pool;
}

void DrawNormalRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    Subscribe(Events::OnItemChanged, [this] { UpdateState(); });
    // The badge depends on the ticket count and on the daily mark, so a change of either has to
    // refresh it.
    Subscribe(RedDotDailyChecks::Instance().drawNormalDailyCheck.OnCheckMarked, [this] { UpdateState(); });
}

bool DrawNormalRedDotNode::IsRedDot() {
    auto& check = RedDotDailyChecks::Instance().drawNormalDailyCheck;
    const int32_t tickets = ItemDataManager::Instance().GetItemNum(ConstItem::ITEM_ID_SCROLL);
    // Below ten tickets a mark of today is lifted, so ten tickets later the same day light it again.
    if (tickets < TICKETS && !check.NeedCheck()) check.MarkUnchecked();
    // With fewer than 2 counted login days ten tickets are enough, whatever the mark says; from 2
    // on the day's check must also be open. So 10 tickets on day 5 light the badge until the check
    // is marked.
    return tickets >= TICKETS && (ActivityDataManager::Instance().firstLoginDays < 2 || check.NeedCheck());
}

}  // namespace game
