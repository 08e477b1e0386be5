#pragma once
// The side commissions the server has offered this player: their states and progress, the
// day's activeness points and the daily reward tiers taken. Loaded at the join (3100) and at
// every game-day change; states replaced by push 3105. Finished commissions (state 3) stay
// until the next load.

#include <cstdint>
#include <map>

#include "CmdCommission.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct CommissionState {
    int32_t commissionId = 0;
    int32_t state = 0;
    int32_t level = 0;
    int32_t data1 = 0;  // kept, not read
    int32_t data2 = 0;  // kept, not read
    int64_t value = 0;  // progress toward the level's target

    void Load(const Proto::CommissionStateData& data);
};

class CommissionDataManager : public BaseDataManager<CommissionDataManager>, public IDayChangeHandler {
public:
    static constexpr int32_t ACTIVENESS_PER_COMMISSION = 25;
    static constexpr int32_t MAX_ACTIVENESS = 100;
    static constexpr int32_t ACTIVENESS_PER_TIER = 20;

    engine::Task<bool> LoadData() override;
    // Logout: the list is dropped and activeness set to 0.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnCommissionChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();
    // Push 3105: each record reloads the held state of its id; a record of a commission not held
    // (offered since the load) is added when the commission table has its row, skipped otherwise.
    void UpdateCommissionState(const Proto::CmdPushUpdateCommissionStateRspMsg& msg);

    CommissionState* Find(int32_t commissionId);
    const CommissionState* Find(int32_t commissionId) const;
    int32_t FinishedCount() const;
    int32_t UnfinishedCount() const;
    // Changes at every logout; a reply that spans one is not applied.
    uint64_t Generation() const { return generation; }

    std::map<int32_t, CommissionState> commissionStates;
    int32_t activeness = 0;
    int32_t receiveLevel = 0;

private:
    // Bumped by ClearData: a load still out at logout is not applied to the next account.
    uint64_t generation = 0;
};

// "Home/Plot/Commission": something to do on the maps while fewer than 4 are finished today.
class CommissionMapRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

// "Home/QuestList/Commission": a commission to hand in, one to do, or a reward tier due.
class CommissionQuestListRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
