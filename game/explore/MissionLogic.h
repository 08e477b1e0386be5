#pragma once
// The dispatch-mission actions with the checks the mission list runs before them, and the
// mission being prepared in the start window. The server decides every outcome and reports it
// by push 2101. Each request is sent once at a time; a second press while one is on its way
// sends nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/ui/RedDotNode.h"

namespace game {

// One hero place of the prepared mission, for one required element.
struct MissionHeroItemData {
    struct Hero {
        int64_t heroUid = 0;
        int32_t heroId = 0;
    };
    std::optional<Hero> hero;  // none while the place is empty
};

// One requirement for the start window: `count` is its rank among the requirements of the
// same element (1 for the first fire requirement, 2 for the second ...).
struct MissionElementItemData {
    int32_t element = 0;
    int32_t count = 0;
};

class MissionLogic : public Singleton<MissionLogic> {
public:
    // Command 2102 with the prepared slot and heroes; on success the start window closes and
    // the account has started a mission.
    engine::Task<void> StartMission();
    engine::Task<void> CompleteMission(int32_t index);
    // Command 2104, only while some slot is finished.
    engine::Task<void> CompleteAllMission();
    engine::Task<void> SpeedUpMission(int32_t index);
    // Command 2106; on success the day's count rises (to 2 at most) and OnMissionChanged fires.
    engine::Task<void> RefreshMission();

    // The list's start button of slot `index`: error 2101 with ten slots occupied, error 803
    // short of the information price; else the mission is prepared and true returned (the
    // caller opens the start window).
    bool OnButtonStartClick(int32_t index);
    // The list's speed-up button: error 801 short of coins, else the confirmation whose OK
    // sends SpeedUpMission.
    void OnButtonSpeedUpClick(int32_t index);

    void PrepareMission(int32_t index);
    // The element requirements of the prepared mission in `needElement` order, each element
    // counted by its rank.
    std::vector<MissionElementItemData> ElementItems() const;
    int32_t GetElementCount(int32_t element) const;
    bool IsHeroSelected(int64_t heroUid) const;
    // The hero is away on a slot (running, or finished and not completed).
    bool IsHeroSelectedOther(int64_t heroUid) const;
    bool IsElementEnough() const;
    int32_t ElementFitCount() const;

    std::vector<MissionHeroItemData> missionHeros;
    int32_t startingMissionIndex = 0;

private:
    std::vector<int32_t> NeedElements() const;

    bool startInFlight = false;
    bool completeInFlight = false;
    bool completeAllInFlight = false;
    bool speedUpInFlight = false;
    bool refreshInFlight = false;
};

// Lit while a slot is finished and waits to be completed: re-evaluated on OnMissionChanged
// and every ten seconds, since no event marks the end of a mission.
class MissionCompleteRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
