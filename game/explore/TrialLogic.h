#pragma once
// The trial tower's requests (buying a quick pass, claiming a progress reward, loading the
// ranking), the rules the window and badges share, and the last ranking load. Each request is
// sent once at a time; a second press while one is on its way sends nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "CmdTrial.pb.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct PropTrialReward;

class TrialLogic : public Singleton<TrialLogic> {
public:
    // Command 2001; on success one more bought and OnTrialChanged fires.
    engine::Task<void> BuyTrialQuickPass();
    // Command 2002; on success the reply's running number is the last claimed and
    // OnTrialChanged fires (the items come with the reward push).
    engine::Task<void> ReceiveTrialReward();
    // Command 2003; on success the rows replace the last load.
    engine::Task<void> LoadTrialRank();

    // The buy button: error 2002 when three are bought, else the confirmation with the price,
    // whose OK starts BuyTrialQuickPass.
    void OnBuyQuickPassClick();
    // The row's quick-pass button, before the battle flow's quick pass: error 2102 when the
    // equipment store is full, error 2001 when none is left; true when the pass may go.
    bool CanQuickPass() const;
    // The row's challenge button: error 2102 when the equipment store is full.
    bool CanChallenge() const;

    // The next progress reward (running number last claimed + 1), or null when none is left.
    static const PropTrialReward* NextProgressReward();
    // The next progress reward is reached.
    static bool HasReward();
    // "<highest floor>/<floor of the next reward>", or "0/0" when none is left.
    static std::string ProgressText();
    // Quick passes left, "/2".
    static std::string QuickPassCountText();

    // Every floor, the top one first.
    static std::vector<int32_t> FloorIds();
    // Where the floor list opens: the lowest floor before any is passed, else the highest
    // passed floor (the top when the table lacks it).
    static int32_t DefaultFloorIndex(const std::vector<int32_t>& floors);
    // A floor row's look: 1 the floor to climb, 0 above it (closed), 2 the highest passed,
    // 3 passed earlier.
    static int32_t FloorState(int32_t floor);
    // Every climb goes to the floor above the highest passed, whichever row was pressed.
    static int32_t NextFloor();

    std::vector<Proto::TrialRankingItemData> ranking;
    std::vector<Proto::TrialRankingItemData> topRanking;
    std::vector<Proto::TrialRankingItemData> otherRanking;
    Proto::TrialRankingItemData selfRank;

private:
    bool buyInFlight = false;
    bool rewardInFlight = false;
    bool rankInFlight = false;
};

// Lit while the next trial progress reward is reached; follows OnTrialChanged.
class TrialProgressRewardRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override { return TrialLogic::HasReward(); }
};

// Lit while a floor has been passed and a quick pass is left; follows OnTrialChanged.
class TrialQuickPassRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override;
};

}  // namespace game
