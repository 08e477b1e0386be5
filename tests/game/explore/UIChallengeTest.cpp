// The challenge window: the stage faced next, the next progress reward and its claim, the top
// of the ranking, and the start that checks the level and pays the stage's energy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/config/PropChallengeReward.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropHero.h"
#include "game/config/PropReward.h"
#include "game/core/TextUtils.h"
#include "game/explore/UIChallenge.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;

namespace {

Proto::ChallengeStageRankingItemData RankItem(int32_t rank, const std::string& name) {
    Proto::ChallengeStageRankingItemData item;
    item.set_rank(rank);
    item.set_name(name);
    item.set_stageid(rank == 0 ? 0 : 7);
    item.set_level(12);
    item.set_avatar(rank == 0 ? 0 : 1001);  // the one off the board has no head hero
    return item;
}

class UIChallengeTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropChallengeStage::Load()));
        ASSERT_TRUE(Await(PropChallengeReward::Load()));
        ASSERT_TRUE(Await(PropReward::Load()));
        ASSERT_TRUE(Await(PropHero::Load()));
        UIWindowRegistry::Instance().Register<UIChallenge>();
        messages = exploretest::RecordingTexts::Install();
        ASSERT_TRUE(LoadPlayer("p", 3, 0));
        auto& campaign = testsupport::StandIn<ExploreCampaignPort>();
        campaign.currentChallengeStage = [this] { return faced; };
        campaign.challengeProgressLastReward = [this] { return lastReward; };
        campaign.currentEnergy = [this] { return energy; };
        testsupport::StandIn<ExploreBattlePort>().startChallengeStage = [this] { ++starts; };
        campaign.receiveChallengeReward = [this] { ++claims; };
        campaign.loadChallengeStageRank = []() -> engine::Task<void> { co_return; };
        campaign.challengeTopRanking = [] { return std::vector{RankItem(1, "甲"), RankItem(0, "乙")}; };
        campaign.challengeStageId = [this] { return passed; };
    }

    // The window, loaded; null (and the test failed) when it does not load.
    [[nodiscard]] UIChallenge* Open() {
        auto* window = OpenLoaded<UIChallenge>();
        if (window) host.RunFrames(2);
        return window;
    }

    std::shared_ptr<exploretest::RecordingTexts> messages;
    int32_t faced = 3, passed = 2, lastReward = 1, energy = 30;
    int starts = 0, claims = 0;
};

TEST_F(UIChallengeTest, ShowsTheFacedStageTheNextProgressRewardAndTheTopOfTheRanking) {
    UIChallenge* window = Open();
    ASSERT_NE(window, nullptr);
    UIChallengeCtrl* view = window->Ctrl();
    EXPECT_EQ(view->textStageName->Text(), TextUtils::GetText(702, {"3"}));
    EXPECT_EQ(view->difficultyState->CurrentState(), 1);
    // The next reward (2) needs stage 3; two stages passed do not reach it.
    EXPECT_TRUE(view->progressRewardObject->ActiveSelf());
    EXPECT_EQ(view->textProgressStage->Text(), TextUtils::GetText(702, {"3"}));
    EXPECT_FALSE(view->glowReward->ActiveSelf());
    EXPECT_FALSE(RedDotDailyChecks::Instance().challengeDailyCheck.NeedCheck());
    const engine::Vec2 rewardAt = testsupport::UiDriver::Centre(view->buttonProgressReward->GetGameObject());
    // Not reached yet: drawn grey, and a press says which stage earns it instead of claiming.
    auto face = [&] { return view->buttonProgressReward->GetGameObject().GetComponent<engine::Image>()->Tint().a; };
    EXPECT_LT(face(), 1.0f);
    ASSERT_TRUE(Press(view->buttonProgressReward));
    EXPECT_EQ(claims, 0);
    EXPECT_THAT(messages->shown, ElementsAre("711:702:3"));

    auto rows = exploretest::ShownCells<ChallengeStageRankCell>(*view->rankList);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->rankState->CurrentState(), 0);
    EXPECT_EQ(rows[0]->textRank->Text(), "1");
    EXPECT_EQ(rows[0]->textName->Text(), "甲");
    EXPECT_EQ(rows[1]->rankState->CurrentState(), 3);
    EXPECT_EQ(rows[1]->textRank->Text(), "未上榜");
    EXPECT_EQ(rows[1]->textStage->Text(), "-");
    // A challenge row names the stage as the challenge does, not as a tower floor.
    EXPECT_EQ(rows[0]->textStage->Text(), TextUtils::GetText(702, {"7"}));
    EXPECT_TRUE(rows[0]->imageCharacter->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rows[1]->imageCharacter->GetGameObject().ActiveSelf()) << "no blank picture without a head hero";

    // Reaching the reward's stage lights the glow and the button claims.
    passed = 3;
    Events::OnChallengeStageChanged.Fire();
    EXPECT_TRUE(view->glowReward->ActiveSelf());
    EXPECT_EQ(face(), 1.0f);
    ASSERT_TRUE(Press(view->buttonProgressReward));
    EXPECT_EQ(claims, 1);

    // Every progress reward claimed: the block is hidden and the button does nothing.
    lastReward = static_cast<int32_t>(PropChallengeReward::GetData().Size());
    Events::OnChallengeStageChanged.Fire();
    EXPECT_FALSE(view->progressRewardObject->ActiveSelf());
    ui.Touch(rewardAt);  // where the button was: nothing there claims
    host.Step();
    EXPECT_EQ(claims, 1);

    EXPECT_NE(window->GetCircleRect("Start").height, window->GetMaskRect("Start").height);
    EXPECT_EQ(window->GetMaskRect("Other"), UIRect{});
}

TEST_F(UIChallengeTest, StartNeedsTheStagesLevelThenPaysItsEnergy) {
    UIChallenge* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->Ctrl()->buttonStart));  // stage 3 needs level 6
    EXPECT_THAT(messages->shown, ElementsAre("705:6"));
    EXPECT_TRUE(Manager().GetUI<UIChallenge>());
    EXPECT_EQ(starts, 0);

    Player::Me()->level = 6;
    energy = 5;  // short, and no purchase offered without the campaign: nothing starts
    ASSERT_TRUE(Press(window->Ctrl()->buttonStart));
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIChallenge>(); }, 30));
    EXPECT_EQ(starts, 0);

    energy = 10;
    window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Press(window->Ctrl()->buttonStart));
    EXPECT_EQ(starts, 1);
}

}  // namespace
