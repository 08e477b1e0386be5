// Feature gates: the two thresholds with their lock texts, the play-speed gate and deployment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConstFunctionality.h"
#include "game/config/PropChallengeReward.h"
#include "game/config/PropChallengeStage.h"
#include "game/core/Events.h"
#include "game/explore/ChallengeLogic.h"
#include "game/explore/FunctionalityLogic.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// These tests set the player's level and challenge progress to values around a feature's
// thresholds and check the gate's answer along with any lock text. SetLevel and challengeStage
// supply the inputs, FunctionalityLogic decides, and the recording message service keeps each text
// as an id with its arguments. The deployment switch is a field of the shared singleton, so a test
// sets it before each check. The last test applies the same progress value to the challenge badge
// and the map pieces.
class FunctionalityLogicTest : public exploretest::ExploreTest {
protected:
    FunctionalityLogic& features() { return FunctionalityLogic::Instance(); }
};

TEST_F(FunctionalityLogicTest, UnlockTestsLevelFirstThenChallengeProgressAndNamesTheShortThreshold) {
    // Sample rows: 1702 needs level 10 and challenge stage 2; 4 needs level 6; 6 is not
    // deployed (deployment is no part of the unlock); 9999 has no row.
    struct Case {
        int32_t funcId, level, stage;
        bool unlocked;
        std::vector<std::string> texts;
    };
    // Thresholds are inclusive. For 1702 at level 9 and stage 1, the level fails first and only
    // its text appears; at level 10 and stage 1 the stage text names 2. A feature without a row is
    // locked and shows nothing.
    const Case cases[] = {
        {1702, 10, 2, true, {}},           // both exactly at their thresholds
        {1702, 50, 9, true, {}},
        {1702, 9, 1, false, {"2801:10"}},  // both short: only the level text
        {1702, 9, 2, false, {"2801:10"}},
        {1702, 10, 1, false, {"2802:2"}},
        {4, 6, 0, true, {}},
        {4, 5, 99, false, {"2801:6"}},
        {6, 20, 0, true, {}},
        {9999, 99, 99, false, {}},
    };
    for (const auto& c : cases) {
        SetLevel(c.level);
        challengeStage = c.stage;
        // The recorder is emptied for each case, so the first check proves that IsUnlock is silent
        // and the second sees only the text of IsUnlockWithMessage.
        messages->shown.clear();
        EXPECT_EQ(features().IsUnlock(c.funcId), c.unlocked) << c.funcId << " at " << c.level << "/" << c.stage;
        EXPECT_THAT(messages->shown, IsEmpty());
        EXPECT_EQ(features().IsUnlockWithMessage(c.funcId), c.unlocked) << c.funcId;
        EXPECT_EQ(messages->shown, c.texts) << c.funcId << " at " << c.level << "/" << c.stage;
    }
}

TEST_F(FunctionalityLogicTest, PlaySpeedGateLooksOnlyAtChallengeProgress) {
    SetLevel(0);  // feature 202 needs level 1, which the speed gate ignores
    challengeStage = 3;
    // The overload that takes a speed skips the level: at level 0 and stage 3 it passes, while the
    // plain check on the same feature fails.
    EXPECT_TRUE(features().IsUnlockWithMessage(ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_3, 3));
    EXPECT_FALSE(features().IsUnlock(ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_3));
    challengeStage = 2;
    EXPECT_FALSE(features().IsUnlockWithMessage(ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_3, 3));
    EXPECT_THAT(messages->shown, ElementsAre("2803:3,3"));
}

TEST_F(FunctionalityLogicTest, WithoutAJoinedPlayerEveryLevelGateIsClosed) {
    // Without a player even a gate of level 1 stays shut, so a missing player must not be treated
    // as a new one at level 1.
    PlayerDataManager::Instance().ClearData();
    EXPECT_FALSE(features().IsUnlock(ConstFunctionality::FUNC_EXPLORE_DUNGEON));
    EXPECT_FALSE(features().IsUnlock(ConstFunctionality::FUNC_GAMEPLAY_SPEED_X_2));  // needs level 1
}

TEST_F(FunctionalityLogicTest, TestOnlyFeaturesExistOnlyInBuildsWithTheSwitch) {
    struct Case {
        int32_t funcId;
        bool withoutSwitch, withSwitch;
    };
    // 5 is deployed and test-only, 6 is not deployed, 4 is deployed, 9999 has no row.
    for (const Case& c : {Case{5, false, true}, Case{6, false, false}, Case{4, true, true}, Case{9999, false, false}}) {
        // Both settings are tried on each row. Feature 5 changes with the switch, while 6 stays
        // off, because the switch admits test-only features and does not deploy others.
        features().enableTestFunctionality = false;
        EXPECT_EQ(features().IsDeployed(c.funcId), c.withoutSwitch) << c.funcId;
        features().enableTestFunctionality = true;
        EXPECT_EQ(features().IsDeployed(c.funcId), c.withSwitch) << c.funcId;
    }
}

TEST_F(FunctionalityLogicTest, TheChallengeBadgeLightsWhileTheNextProgressRewardIsReached) {
    // The shared fixture does not load these two tables, so they must be loaded before the badge
    // looks for a reward.
    for (auto load : {&PropChallengeReward::Load, &PropChallengeStage::Load}) {
        auto task = load();
        task.Result();
    }
    // Rewards: 1 at stage 1, 2 at stage 3.
    int32_t lastReward = 0;
    testsupport::StandIn<game::ExploreCampaignPort>().challengeProgressLastReward = [&] { return lastReward; };
    ChallengeRedDotNode badge;
    badge.Init();
    EXPECT_FALSE(badge.GetRedDotState());
    challengeStage = 1;  // exactly the reward's stage
    Events::OnChallengeStageChanged.Fire();
    EXPECT_TRUE(badge.GetRedDotState());
    lastReward = 1;
    // With reward 1 claimed the next is reward 2 at stage 3, so stage 2 is not enough. The energy
    // event makes the badge look again too.
    challengeStage = 2;
    Events::OnEnergyChanged.Fire();
    EXPECT_FALSE(badge.GetRedDotState());
    // Claiming the last reward leaves no next one, and the badge must stay dark however far the
    // player has come.
    lastReward = PropChallengeReward::GetData().Size();  // the last one claimed: none left
    challengeStage = 99;
    Events::OnChallengeStageChanged.Fire();
    EXPECT_EQ(ChallengeLogic::NextProgressReward(), nullptr);
    EXPECT_FALSE(badge.GetRedDotState());
    badge.Clear();

    EXPECT_THAT(ChallengeLogic::MapPieces(), ElementsAre(0));  // fewer than 16 stages
    std::string forty = "id|name|needStage|needPlayLevel|costEnergy|difficulty|reward\r\n";
    for (int id = 1; id <= 40; ++id) forty += std::to_string(id) + "|s|0|1|10|1|201\r\n";
    texts.Put("PropChallengeStage.txt", forty);
    auto reload = PropChallengeStage::Load();
    reload.Result();
    // Forty stages at 16 to a piece fill two pieces and part of a third (16 + 16 + 8), listed from
    // the highest index down. The new text counts only after the table is loaded again.
    EXPECT_THAT(ChallengeLogic::MapPieces(), ElementsAre(2, 1, 0));
}

}  // namespace
