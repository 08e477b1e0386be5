// The trial tower window: the floors and their looks from the counters, the progress and the
// quick passes left, the climb and the quick pass a row sends, the top of the ranking, and the
// spare ranking window's rest of the list.

#include <algorithm>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdTrial.pb.h"

#include "game/config/ConfigCommon.h"
#include "game/config/ConstText.h"
#include "game/config/PropBattleForm.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropHero.h"
#include "game/config/PropMonster.h"
#include "game/config/PropReward.h"
#include "game/config/PropTrialReward.h"
#include "game/config/PropTrialStage.h"
#include "game/core/Events.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrialLogic.h"
#include "game/explore/UITrial.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;

namespace {

using exploretest::ShownCells;

class UITrialTest : public uitest::UiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropTrialStage::Load()));
        ASSERT_TRUE(Await(PropTrialReward::Load()));
        ASSERT_TRUE(Await(PropReward::Load()));
        ASSERT_TRUE(Await(ConfigCommon::Load()));
        for (auto load : {&PropBattleForm::Load, &PropMonster::Load, &PropCharacter::Load, &PropHero::Load}) ASSERT_TRUE(Await(load()));
        UIWindowRegistry::Instance().Register<UITrial>();
        UIWindowRegistry::Instance().Register<UITrialRanking>();
        messages = exploretest::RecordingTexts::Install();
        ASSERT_TRUE(LoadPlayer("p", 10, 0));
        auto& battles = testsupport::StandIn<ExploreBattlePort>();
        battles.prepareGameplay = [this](int32_t type, int32_t param) { prepared.emplace_back(type, param); };
        battles.quickPassTrial = [this] { ++quickPasses; };
        auto& counters = TrainDataManager::Instance();
        counters.trialStageId = 2;
        counters.trialQuickPassCount = 1;
        counters.trialQuickPassBuyCount = 0;
        counters.trialQuickPassLastReward = 0;
    }

    // Opens the tower; its ranking load is answered with `rows` ranks 1, 2, ... Null (and the
    // test failed) when it does not load or the ranking does not come.
    [[nodiscard]] UITrial* Open(int rows) {
        Proto::CmdLoadTrialRankingRspMsg reply;
        for (int i = 1; i <= rows; ++i) {
            auto* row = reply.add_ranking();
            row->set_rank(i);
            row->set_name("p" + std::to_string(i));
            row->set_avatar(1000 + i);
        }
        reply.mutable_selfrank()->set_rank(9);
        server->Expect(CmdCode::LoadTrialRanking).Reply(0, reply);
        auto* window = OpenLoaded<UITrial>();
        if (!window || !host.RunUntilIo([] { return !TrialLogic::Instance().topRanking.empty(); })) return nullptr;
        host.RunFrames(2);
        return window;
    }

    std::shared_ptr<exploretest::RecordingTexts> messages;
    std::vector<std::pair<int32_t, int32_t>> prepared;
    int quickPasses = 0;
};

TEST_F(UITrialTest, FloorsShowTheirLooksAndARowClimbsToTheNextFloor) {
    UITrial* window = Open(5);
    ASSERT_NE(window, nullptr);
    UITrialCtrl* view = window->Ctrl();
    EXPECT_EQ(window->floors, TrialLogic::FloorIds());
    ASSERT_FALSE(window->floors.empty());
    EXPECT_GT(window->floors.front(), window->floors.back());  // the top floor first
    EXPECT_EQ(view->textProgress->Text(), TrialLogic::ProgressText());
    EXPECT_EQ(view->textQuickPassCount->Text(), "1/2");
    EXPECT_EQ(view->textBuyQuickPassCount->Text(), "3");
    // Floor 2 passed reaches the first progress reward (floor 1).
    EXPECT_EQ(view->progressState->CurrentState(), 1);

    std::vector<TrialStageCell*> rows = ShownCells<TrialStageCell>(*view->stageList);
    ASSERT_FALSE(rows.empty());
    for (TrialStageCell* row : rows) EXPECT_EQ(row->trialState->CurrentState(), TrialLogic::FloorState(row->floor));
    auto ranks = ShownCells<TrialRankCell>(*view->rankList);
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks[2]->textName->Text(), "p3");

    // The next floor's row shows both buttons, each pressed where it is drawn.
    auto next = std::find_if(rows.begin(), rows.end(), [](TrialStageCell* row) { return row->floor == 3; });
    ASSERT_NE(next, rows.end());
    testsupport::UiDriver driver(host);
    ASSERT_TRUE(driver.Press((*next)->buttonChallenge.Get()));
    EXPECT_THAT(prepared, ElementsAre(std::make_pair(7, 3)));
    ASSERT_TRUE(driver.Press((*next)->buttonQuickPass.Get()));
    EXPECT_EQ(quickPasses, 1);
    EXPECT_THAT(prepared, ElementsAre(std::make_pair(7, 3))) << "the quick pass climbs nothing";
    // Whichever row asks, the climb is to floor 3. Only the next floor's row draws a climb, so
    // another row's has nothing to press: its handler is asked.
    ASSERT_FALSE(rows.front()->buttonChallenge->GetGameObject().ActiveInHierarchy());
    rows.front()->OnButtonChallengeClick();
    EXPECT_THAT(prepared, ElementsAre(std::make_pair(7, 3), std::make_pair(7, 3)));
    TrainDataManager::Instance().trialQuickPassCount = 2;  // none left
    ASSERT_TRUE(driver.Press((*next)->buttonQuickPass.Get()));
    EXPECT_EQ(quickPasses, 1);
    EXPECT_THAT(messages->shown, ElementsAre("error 2001"));

    // A change of the counters refreshes the texts.
    Events::OnTrialChanged.Fire();
    EXPECT_EQ(view->textQuickPassCount->Text(), "0/2");
}

// Floors 3 to 5 climbed with the reward of floor 3 unclaimed: the progress counts up to that
// reward's floor with the claim lit; the claim pressed moves it to the next reward's floor.
TEST_F(UITrialTest, TheProgressNeverCountsPastTheRewardItWaitsFor) {
    auto& counters = TrainDataManager::Instance();
    counters.trialStageId = 5;
    counters.trialQuickPassLastReward = 1;  // the next: reward 2 at floor 3, then 3 at floor 5
    UITrial* window = Open(1);
    ASSERT_NE(window, nullptr);
    UITrialCtrl* view = window->Ctrl();
    EXPECT_EQ(view->textProgress->Text(), "3/3");
    EXPECT_EQ(view->progressState->CurrentState(), 1);
    Proto::CmdReceiveTrialRewardRspMsg claimed;
    claimed.set_trialreward(2);
    server->Expect(CmdCode::ReceiveTrialReward).Reply(0, claimed);
    ASSERT_TRUE(testsupport::UiDriver(host).Press(view->buttonReward));
    ASSERT_TRUE(host.RunUntilIo([&] { return counters.trialQuickPassLastReward == 2; }));
    host.Step();
    EXPECT_EQ(view->textProgress->Text(), "5/5");
    EXPECT_EQ(view->progressState->CurrentState(), 1);
}

// The buy button asks with the price of the next quick pass and stops at three bought.
TEST_F(UITrialTest, BuyingAsksWithThePriceAndStopsAtThreeBought) {
    UITrial* window = Open(1);
    ASSERT_NE(window, nullptr);
    UITrialCtrl* view = window->Ctrl();
    testsupport::UiDriver driver(host);
    TrainDataManager::Instance().trialQuickPassBuyCount = 1;
    ASSERT_TRUE(driver.Press(view->buttonBuyQuickPass));
    ASSERT_THAT(messages->shown, ElementsAre("confirm 2003:40"));
    server->Expect(CmdCode::BuyTrialQuickPass).ReplyWithoutBody(0);
    messages->ok();
    ASSERT_TRUE(host.RunUntilIo([] { return TrainDataManager::Instance().trialQuickPassBuyCount == 2; }));
    host.Step();
    EXPECT_EQ(view->textBuyQuickPassCount->Text(), "1") << "redrawn on the change";

    TrainDataManager::Instance().trialQuickPassBuyCount = 3;
    messages->shown.clear();
    ASSERT_TRUE(driver.Press(view->buttonBuyQuickPass));
    EXPECT_THAT(messages->shown, ElementsAre("error 2002"));
    EXPECT_EQ(server->Count(CmdCode::BuyTrialQuickPass), 1);
}

TEST_F(UITrialTest, TheRankingWindowListsTheRestAndFillsMissingTopSlotsWithADash) {
    ASSERT_NE(Open(4), nullptr);
    auto* ranking = OpenLoaded<UITrialRanking>();
    ASSERT_NE(ranking, nullptr);
    host.RunFrames(2);
    UITrialRankingCtrl* view = ranking->Ctrl();
    EXPECT_EQ(view->textTopName0->Text(), "p1");
    EXPECT_EQ(view->textTopName2->Text(), "p3");
    auto rest = ShownCells<TrialRankCell>(*view->rankList);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0]->textName->Text(), "p4");

    TrialLogic::Instance().topRanking.resize(1);
    ranking->UpdateRank();
    EXPECT_EQ(view->textTopName1->Text(), "-");
    ASSERT_TRUE(testsupport::UiDriver(host).Press(view->buttonBack));
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UITrialRanking>(); }, 30));
}

// Each floor stands for its guardian (its formation's eighth monster) and the ranking's top
// three for their heroes; a top slot nobody holds shows no figure.
TEST_F(UITrialTest, FloorsShowTheirGuardiansAndTheRankingItsTopThreeHeroes) {
    UITrial* window = Open(4);
    ASSERT_NE(window, nullptr);
    UITrialCtrl* view = window->Ctrl();
    const std::string root = "Assets/Prefabs/Avatar/SdUI/";
    const std::map<int32_t, std::string> guardians = {{1, root + "SdMonster201.prefab"}, {2, root + "SdMonster202.prefab"}};
    int checked = 0;
    for (TrialStageCell* row : ShownCells<TrialStageCell>(*view->stageList)) {
        auto expected = guardians.find(row->floor);
        if (expected == guardians.end()) continue;
        EXPECT_EQ(row->characterUI->Path(), expected->second) << "floor " << row->floor;
        ++checked;
    }
    EXPECT_EQ(checked, 2);

    auto* ranking = OpenLoaded<UITrialRanking>();
    ASSERT_NE(ranking, nullptr);
    host.RunFrames(2);
    UITrialRankingCtrl* top = ranking->Ctrl();
    EXPECT_EQ(top->figure0->Path(), root + "Sd1001.prefab");
    EXPECT_EQ(top->figure2->Path(), root + "Sd1003.prefab");
    TrialLogic::Instance().topRanking.resize(1);
    ranking->UpdateRank();
    EXPECT_EQ(top->figure0->Path(), root + "Sd1001.prefab");
    EXPECT_TRUE(top->figure1->Path().empty());
    EXPECT_TRUE(top->figure2->Path().empty());
}

// A floor still to climb shows its first pass's reward with its amount; a passed floor, whose
// first reward is taken, the sweep's; every floor shows a face, the one without a guardian in
// its slot its first monster.
TEST_F(UITrialTest, EachFloorShowsItsFaceAndTheRewardItPaysWithItsAmount) {
    TrainDataManager::Instance().trialStageId = 4;  // floor 5, the top, is the next; its slot 7 is empty
    UITrial* window = Open(3);
    ASSERT_NE(window, nullptr);
    std::map<int32_t, TrialStageCell*> rows;
    for (TrialStageCell* row : ShownCells<TrialStageCell>(*window->Ctrl()->stageList)) rows[row->floor] = row;
    struct Case {
        int32_t floor;
        int32_t group;  // the reward group the row shows
    };
    for (const Case& c : {Case{5, PropTrialStage::Get(5)->firstPassReward}, Case{4, PropTrialStage::Get(4)->quickPassReward},
                          Case{3, PropTrialStage::Get(3)->quickPassReward}}) {
        SCOPED_TRACE("floor " + std::to_string(c.floor));
        ASSERT_TRUE(rows.count(c.floor));
        const PropReward* first = PropReward::GetById(c.group).front();
        EXPECT_EQ(rows[c.floor]->textRewardNum->Text(), first->AmountText());
        EXPECT_FALSE(rows[c.floor]->characterUI->Path().empty());
    }
    EXPECT_EQ(rows[5]->textRewardNum->Text(), "50");
    EXPECT_EQ(rows[4]->textRewardNum->Text(), "500") << "floor 4's first 40 子玉 are taken: the sweep's 500 金币";
}

// With the top floor passed no row offers a climb, and a climb asked for all the same says
// so and starts nothing.
TEST_F(UITrialTest, PastTheTopFloorNothingIsClimbed) {
    const int32_t top = TrialLogic::FloorIds().front();
    TrainDataManager::Instance().trialStageId = top;
    UITrial* window = Open(1);
    ASSERT_NE(window, nullptr);
    UITrialCtrl* view = window->Ctrl();
    std::vector<TrialStageCell*> rows = ShownCells<TrialStageCell>(*view->stageList);
    ASSERT_FALSE(rows.empty());
    for (TrialStageCell* row : rows) EXPECT_FALSE(row->buttonChallenge->GetGameObject().ActiveInHierarchy()) << row->floor;
    // No row draws a climb to press here: the row's own handler is asked, as a climb asked
    // for by other means would be.
    rows.front()->OnButtonChallengeClick();
    EXPECT_TRUE(prepared.empty());
    EXPECT_THAT(messages->shown, ElementsAre(std::to_string(ConstText::TEXT_TRIAL_TOP_FLOOR_PASSED) + ":"));
}

}  // namespace
