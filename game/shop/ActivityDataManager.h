#pragma once
// The seven-day login track: which day rewards were received and how many login days the
// server has counted. Loaded at the join (3300) and at each game-day change (the way a newly
// counted day arrives); claims go through ActivityLogic. Also the seven-day badge.

#include <cstdint>
#include <optional>
#include <set>

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/core/IDayChangeHandler.h"
#include "game/ui/RedDotNode.h"

namespace game {

class ActivityDataManager : public BaseDataManager<ActivityDataManager>, public IDayChangeHandler {
public:
    engine::Task<bool> LoadData() override;
    // Logout: the track is dropped and the automatic opening of the window re-armed.
    void ClearData() override;
    engine::Task<bool> OnDayChange() override { return DayRefresh(); }
    // Reloads; OnActivityChanged fires only when the load succeeded.
    engine::Task<bool> DayRefresh();

    bool IsReceived(int32_t day) const { return firstLoginReceive && firstLoginReceive->count(day) > 0; }
    int32_t ReceivedCount() const { return firstLoginReceive ? static_cast<int32_t>(firstLoginReceive->size()) : 0; }

    // Days received (1 … 7); none before the first load and after logout.
    std::optional<std::set<int32_t>> firstLoginReceive;
    int32_t firstLoginDays = 0;
    int64_t lastFirstLoginTime = 0;

private:
    uint64_t generation = 0;
};

// "Home/SevenDays": a reached day's reward waits.
class SevenDaysRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
