#pragma once
// The gacha state of the account: per draw type its pool and the server's SR and UP counters,
// and the draws made today. Loaded at the join (901) and at each game-day change; the draw
// window patches it from every draw reply. The server decides every draw and every counter.
// Also the draw badge.

#include <cstdint>
#include <map>
#include <optional>

#include "CmdDraw.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct DrawState {
    int32_t type = 0;
    // The PropDraw row served; for type 3 the activity pool, 0 while none runs.
    int32_t pool = 0;
    int32_t srCount = 0;
    int32_t upCount = 0;

    // The message's `pool` carries the draw type: both fields take it.
    void Load(const Proto::DrawStateData& data);
};

class DrawDataManager : public BaseDataManager<DrawDataManager>, public IDayChangeHandler {
public:
    static constexpr int32_t DAY_DRAW_LIMIT = 2000;

    engine::Task<bool> LoadData() override;
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnDrawChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    // Null before the first load and after logout.
    const std::map<int32_t, DrawState>* DrawStates() const { return drawStates ? &*drawStates : nullptr; }
    DrawState* FindState(int32_t type);
    // The activity pool (type 3); 0 when none runs.
    int32_t ActivityPool() const;

    int32_t drawCount = 0;
    int64_t drawRefreshTime = 0;

private:
    std::optional<std::map<int32_t, DrawState>> drawStates;
    uint64_t generation = 0;
};

// "Home/Draw/DrawNormal": ten draw tickets are held and, after the first two login days, the
// draw window has not shown the normal draw this game day.
class DrawNormalRedDotNode : public RedDotLeafNode {
public:
    static constexpr int32_t TICKETS = 10;

    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
