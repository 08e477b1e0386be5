// The new player's first session on the sandbox and the new player's sample account, pressed
// where it is drawn from the login to the home base and back: the first story with its naming
// and guided battle, chapter 1's next two stages from the campaign map, the battle against the
// ruins' guardian that the third stage's main quest leads to (its team set and saved on the
// way) and its reward, the new heroes in the roster, a level-up, a piece of equipment put on, a
// single draw with its reveal, and the workshop's collect in the home base. Each stage shows
// its own rewards of the tables, the written answers show what the file wrote, and the heroes
// and pieces they bring must be in the stores when the next step needs them. From the
// guardian's quest on, the tutorial's guides lead: each press after it is where the guide's
// circle stands, and each drag of the guardian's battle the one the guide points at.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/campaign/UIGuide.h"
#include "game/config/PropStage.h"
#include "game/core/Game.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/UIEquipEquip.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UINewHero.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/shop/UIDraw.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/BoardModel.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

using testsupport::BoardModel;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
namespace CmdCode = game::CmdCode;

class FirstSessionTest : public e2e::SandboxNewAccountTest {
protected:
    // The rewards the file's answer of `command` carries (its reply's "rewards").
    std::vector<Reward> WrittenRewards(const std::string& command) const {
        const auto& reply = e2e::ReplyOf(account["replies"][command]);
        std::vector<Reward> rewards;
        for (const auto& r : reply.value("rewards", nlohmann::json::array()))
            rewards.emplace_back(r.value("rewardType", 0), r.value("rewardParam", 0), r.value("rewardNum", 0));
        return rewards;
    }
    // The rewards the pushes of that answer show (push 1100).
    std::vector<Reward> PushedRewards(const std::string& command) const {
        std::vector<Reward> rewards;
        for (const auto& push : account["replies"][command].value("pushes", nlohmann::json::array()))
            if (push.contains("PushReward"))
                for (const auto& r : push["PushReward"]["rewards"])
                    rewards.emplace_back(r.value("rewardType", 0), r.value("rewardParam", 0), r.value("rewardNum", 0));
        return rewards;
    }
};

TEST_F(FirstSessionTest, TheNewPlayerPlaysTheFirstSessionFromTheLoginToTheHomeBaseAndBack) {
    EXPECT_TRUE(Roster().empty());
    Shown opening;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstStage(opening));
    EXPECT_THAT(opening.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(1)->reward)));
    EXPECT_THAT(opening.revealed, ElementsAre(1001));
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001)) << "the first stage's hero is pushed after its rewards";

    // Stages 2 and 3 from the campaign map: a hero and hero experience, then a piece of
    // equipment and the main quest.
    Shown second = PlayStageFromTheMap(2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(second.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(2)->reward)));
    EXPECT_THAT(second.revealed, ElementsAre(1002));
    EXPECT_THAT(Roster(), ElementsAre(1000, 1001, 1002));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 300);
    Shown third = PlayStageFromTheMap(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(third.rewards, UnorderedElementsAreArray(GroupRewards(game::PropStage::Get(3)->reward)));
    EXPECT_THAT(third.levels, ElementsAre(2)) << "the three stages' player experience reaches level 2";
    const int64_t piece = PieceOf(5101);
    EXPECT_NE(piece, 0) << "the stage's piece is pushed";
    ASSERT_NO_FATAL_FAILURE(PlayTheGuardiansBattle());

    // Its reward is claimed from the quest window.
    const Shown claimed = ClaimTheMainQuest(6);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_THAT(claimed.rewards, UnorderedElementsAreArray({Reward{3, 4, 1000}, Reward{2, 0, 200}, Reward{1, 0, 40}}));
    EXPECT_EQ(game::HeroDataManager::Instance().HeroExp(), 500);

    // The guides lead to the heroes, the draw and the home base.
    ASSERT_NO_FATAL_FAILURE(PlayTheGuidesAfterTheGuardian());

    // The server answered every request from the file, each in one line of its log.
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
    EXPECT_EQ(ServerLog().size(), Commands().size());
}

}  // namespace
