#pragma once
// The fifteen dispatch-mission slots of the account, filled by command 2100 at the join and
// at every server day change, kept current by push 2101, dropped at logout. The server
// decides every outcome; the client learns a slot's new state only from its push.

#include <cstdint>
#include <optional>
#include <vector>

#include "CmdMission.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class Mission {
public:
    enum class State {
        Idle,
        Running,
        Finished
    };

    void Load(const Proto::MissionData& data);
    // At `now` (device time, ms since 1970 UTC).
    State StateAt(int64_t now) const;
    // Running, or finished and not yet completed.
    bool Occupied() const { return finishTime != 0; }
    bool FinishedAt(int64_t now) const { return finishTime >= 1 && now >= finishTime; }

    int32_t index = 0;
    // 0: no mission in this slot (the slot is not shown).
    int32_t missionId = 0;
    // End of the mission, ms since 1970 UTC; 0 = not started.
    int64_t finishTime = 0;
    std::vector<int64_t> heroes;
};

class MissionDataManager : public BaseDataManager<MissionDataManager>, public IDayChangeHandler {
public:
    static constexpr int32_t kSlotCount = 15;

    // Command 2100 without a body: result 0 makes fifteen fresh slots, each named record
    // loaded into its own; any other result keeps everything and fails.
    engine::Task<bool> LoadData() override;
    // Logout: the slots and counters of this account are dropped.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnMissionChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();
    // Push 2101: each named slot loaded in place; a record for a slot outside 0..14 (or
    // before the first load) is skipped.
    void UpdateMissions(const Proto::CmdPushUpdateMissionRspMsg& msg);

    // None before the first load and after logout; fifteen entries otherwise, entry i slot i.
    const std::optional<std::vector<Mission>>& Missions() const { return missions; }
    const Mission* GetMission(int32_t index) const;
    // Slots with a mission, finished first, then idle, then running; within a state the
    // higher quality, then the smaller mission id, then the smaller slot.
    std::vector<const Mission*> DisplayOrder(int64_t now) const;

    int32_t refreshCount = 0;
    bool started = false;

private:
    std::optional<std::vector<Mission>> missions;
    uint64_t generation = 0;
};

class MissionHandler {
public:
    static void OnPushUpdateMission(const Proto::CmdPushUpdateMissionRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&MissionHandler::OnPushUpdateMission>(CmdCode::PushUpdateMission),
    };
};

}  // namespace game
