#pragma once
// The battle pass of the running season: level, experience, the levels whose free and paid
// rewards were received, whether the pass was bought, and the season's tasks. The server
// decides every step; the client loads the pass at the join (3200), after a reconnection and
// at each game-day change, and applies push 3201. Also the pass badges.

#include <cstdint>
#include <map>
#include <optional>

#include "CmdBattlePass.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct BattlePassTask {
    int32_t taskId = 0;
    int64_t value = 0;  // progress towards the row's target
    int32_t state = 0;  // ConstBattlePass TASK_STATE_*

    void Load(const Proto::BattlePassTaskData& data);
    // Not claimed and the progress reaches the row's target; false without a row.
    bool IsReached() const;
};

class BattlePassDataManager : public BaseDataManager<BattlePassDataManager>, public IDayChangeHandler {
public:
    static constexpr int32_t MAX_LEVEL = 50;

    engine::Task<bool> LoadData() override;
    // LoadData, then OnBattlePassChanged when it succeeded.
    engine::Task<bool> ReloadData() override;
    // Logout: the tasks and the season's fields are dropped; pushes are then ignored until the
    // next load.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnBattlePassChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();
    // Push 3201.
    void UpdateBattlePassData(const Proto::CmdPushUpdateBattlePassDataRspMsg& msg);

    // Null before the first load and after logout.
    const std::map<int32_t, BattlePassTask>* Tasks() const { return battlePassTasks ? &*battlePassTasks : nullptr; }
    // The experience from `level` to the next; none at the top level.
    std::optional<int32_t> NextLevelExp() const;

    int32_t battlePassId = 0;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t receiveLevel = 0;
    int32_t receiveLevelPay = 0;
    int32_t payState = 0;
    int64_t lastDayUpdateTime = 0;
    int64_t lastWeekUpdateTime = 0;

private:
    template <class M>
    void StoreScalars(const M& msg);
    std::optional<std::map<int32_t, BattlePassTask>> battlePassTasks;
    uint64_t generation = 0;
};

// "Home/BattlePass/BattlePassReward": a free or (bought) paid reward can be claimed.
class BattlePassRewardRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

// "Home/BattlePass/BattlePassTask/…": a task of the cycle is reached.
class BattlePassTaskRedDotNode : public RedDotLeafNode {
public:
    explicit BattlePassTaskRedDotNode(int32_t cycleType) : cycleType(cycleType) {}
    void OnInit() override;
    bool IsRedDot() override;
    const int32_t cycleType;
};

}  // namespace game
