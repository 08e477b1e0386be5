// Story start and stage completion: entering the first story after the steps already done,
// the skip search, completing a stage on the server with its rewards and the map's advance,
// a failed completion, replays and console runs that send nothing, and the console's port.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGuide.pb.h"
#include <algorithm>

#include "game/campaign/CampaignRegister.h"
#include "game/campaign/UIRecall.h"
#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/player/RewardLogic.h"
#include "game/ui/UIConfirm.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/UiDriver.h"
#include "tests/support/NetWaits.h"
#include "game/ui/GuidePort.h"

using namespace game;
using testing::ElementsAre;

namespace {

class PlotLogicTest : public campaigntest::CampaignTest {
protected:
    PlotLogic& Logic() { return PlotLogic::Instance(); }
    void CompleteGuides(std::initializer_list<int32_t> ids) {
        Proto::CmdLoadGuideDataRspMsg reply;
        for (int32_t id : ids) reply.add_completedguides(id);
        server->Expect(CmdCode::LoadGuideData).Reply(0, reply);
        auto load = GuideDataManager::Instance().LoadData();
        ASSERT_TRUE(AwaitIo(load));
    }
};

TEST_F(PlotLogicTest, SkipCommandEntersAfterTheSearchedNodeWithTheLastSceneOnTheWay) {
    struct Case {
        int32_t from;
        int32_t command;
        int32_t entry;
        std::string background;
    };
    for (const Case& c : {
             Case{10001, ConstPlot::D_NAME_PLAYER, 10006, "Bg01.jpg"},
             Case{10001, ConstPlot::D_GUIDE_BATTLE, 10010, "Bg01.jpg"},
             Case{20001, ConstPlot::D_NAME_PLAYER, 20003, "Bg02.jpg"},  // none: the chain's last node
             Case{10002, ConstPlot::D_NAME_PLAYER, 10006, ""},           // no scene on the way
             Case{999, ConstPlot::D_NAME_PLAYER, 999, ""},               // no such node
         }) {
        SCOPED_TRACE(c.from);
        auto [entry, background] = PlotLogic::SkipCommand(c.from, c.command);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(background, c.background);
    }
    // A cycle ends the search within the table's size, on one of its nodes.
    auto [entry, background] = PlotLogic::SkipCommand(400, ConstPlot::D_NAME_PLAYER);
    EXPECT_THAT(entry, testing::AnyOf(400, 401));
    EXPECT_EQ(background, "");
}

TEST_F(PlotLogicTest, TheFirstStoryIsEnteredAfterTheLaterOfTheStepsAlreadyDone) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    // New player: from the start, with the chapter intro.
    Logic().StartPlot(ConstPlot::PLOT_MODE_MAIN, 1, 10001);
    EXPECT_EQ(Player().startingPlot, 10001);
    EXPECT_TRUE(Player().plotPlayStartAni);

    // Named: after the naming node, no intro, the scene's background.
    Player::Me()->name = "星野";
    Logic().StartPlot(ConstPlot::PLOT_MODE_MAIN, 1, 10001);
    EXPECT_EQ(Player().startingPlot, 10006);
    EXPECT_FALSE(Player().plotPlayStartAni);
    EXPECT_EQ(Player().defaultBackground, "Bg01.jpg");

    // The guided battle done: after it, whatever the name.
    ASSERT_NO_FATAL_FAILURE(CompleteGuides({1}));
    Player::Me()->name.clear();
    Logic().StartPlot(ConstPlot::PLOT_MODE_MAIN, 1, 10001);
    EXPECT_EQ(Player().startingPlot, 10010);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>() && View(); }, 30));
    EXPECT_TRUE(Player().defaultBackground.empty());  // used by the window's load

    // Other stages start where asked.
    Logic().StartPlot(ConstPlot::PLOT_MODE_MAIN, 2, 20001);
    EXPECT_EQ(Player().startingPlot, 20001);
}

TEST_F(PlotLogicTest, TheEndOfACampaignStoryCompletesTheStageShowsItsRewardsThenAdvancesTheMap) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(1)));
    testsupport::EventSpy spy;
    int advances = 0;
    Logic().onStageAdvance = [&advances] { ++advances; };

    Proto::CmdCompleteStageRspMsg reply;
    auto* reward = reply.add_rewards();
    reward->set_rewardtype(3);
    reward->set_rewardparam(1);
    reward->set_rewardnum(50);
    server->Expect(CmdCode::CompleteStage)
        .WithBody([](const testsupport::Request& r) {
            Proto::CmdCompleteStageReqMsg req;
            return req.ParseFromArray(r.body.data(), static_cast<int>(r.body.size())) && req.stageid() == 2;
        })
        .Reply(0, reply);
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 2, 20002));  // stage 2 is not the first of its chapter: no intro
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    ASSERT_TRUE(host.RunUntilIo([] { return StageDataManager::Instance().StageId == 2; }));
    EXPECT_THAT(spy.Names(), ElementsAre("OnStageChanged"));
    EXPECT_FALSE(StoryOpen());
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 1);
    EXPECT_TRUE(RewardLogic::Instance().rewardShowing);
    host.RunFrames(10);
    EXPECT_EQ(advances, 0);  // waits for the reward display

    RewardLogic::Instance().rewardShowing = false;
    host.RunFrames(2);
    EXPECT_EQ(advances, 1);
}

TEST_F(PlotLogicTest, AFailedCompletionKeepsTheStoryOpenAndTheProgress) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(1)));
    server->Expect(CmdCode::CompleteStage).ReplyWithoutBody(12);
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 2, 20003));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    ASSERT_TRUE(host.RunUntilIo([] { return !Player().waitClick && !Player().printing; }));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, *server));
    EXPECT_TRUE(StoryOpen());
    EXPECT_EQ(StageDataManager::Instance().StageId, 1);
    // A second end of the run while the first is out sends once.
    server->Expect(CmdCode::CompleteStage).Hold().ReplyWithoutBody(12);
    auto first = Logic().CompleteStage();
    auto second = Logic().CompleteStage();
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 2; }));
    server->ReleaseHeld();
    ASSERT_TRUE(AwaitIo(first));
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 2);
}

// In the first stage the story offers no back button: a refused completion asks whether to
// try again (which sends it again) or to leave the story for the main screen.
TEST_F(PlotLogicTest, ARefusedFirstStageCompletionOffersARetryOrTheWayOut) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    testsupport::UiDriver driver(host);
    auto endTheStory = [&] {
        ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, PlotLogic::FIRST_STAGE, 103));
        // Past the chapter's intro to its one line.
        ASSERT_TRUE(host.RunUntil([] { return Player().printing || Player().waitClick; }, 400));
        ASSERT_NO_FATAL_FAILURE(SettleFigures());
        ASSERT_TRUE(PressThrough());
    };
    auto answer = [&](engine::Button* UIConfirmCtrl::*button) {
        ASSERT_TRUE(host.RunUntilIo([] { return Manager().IsLoaded<UIConfirm>(); }));
        auto* dialog = Manager().GetUI<UIConfirm>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Ctrl()->textContent->Text(), TextUtils::GetText(ConstText::TEXT_PLOT_STAGE_COMPLETE_FAILED));
        EXPECT_TRUE(StoryOpen()) << "the story waits under the question";
        ASSERT_TRUE(driver.Press((dialog->Ctrl()->*button)->GetGameObject()));
    };

    server->Expect(CmdCode::CompleteStage).ReplyWithoutBody(3).Times(2);
    server->Expect(CmdCode::CompleteStage).Reply(0, Proto::CmdCompleteStageRspMsg());
    ASSERT_NO_FATAL_FAILURE(endTheStory());
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_NO_FATAL_FAILURE(answer(&UIConfirmCtrl::buttonOK));
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 2; }));
    // Refused again: this time the player leaves.
    ASSERT_NO_FATAL_FAILURE(answer(&UIConfirmCtrl::buttonCancel));
    ASSERT_TRUE(host.RunUntil([] { return !StoryOpen(); }, 30));
    EXPECT_NE(Manager().GetUI<UIMain>(), nullptr);
    EXPECT_EQ(StageDataManager::Instance().StageId, 0);

    // The next end of the story succeeds without a question.
    ASSERT_NO_FATAL_FAILURE(endTheStory());
    ASSERT_TRUE(host.RunUntilIo([] { return StageDataManager::Instance().StageId == PlotLogic::FIRST_STAGE; }));
    EXPECT_EQ(Manager().GetUI<UIConfirm>(), nullptr);
}

// A late completion of an earlier stage never moves the progress back.
TEST_F(PlotLogicTest, AnEarlierStagesCompletionKeepsTheProgress) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(5)));
    server->Expect(CmdCode::CompleteStage).Reply(0, Proto::CmdCompleteStageRspMsg());
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 2, 103));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 1 && !StoryOpen(); }));
    EXPECT_EQ(StageDataManager::Instance().StageId, 5);
}

TEST_F(PlotLogicTest, ReplaysAndConsoleRunsOnlyCloseTheStoryWindow) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(7)));
    CampaignRegister::RegisterPlotWindow();
    for (int32_t mode : {ConstPlot::PLOT_MODE_RECALL, ConstPlot::PLOT_MODE_TEST}) {
        SCOPED_TRACE(mode);
        StoryPlayerPort::Instance()->StartPlot(mode, mode == ConstPlot::PLOT_MODE_RECALL ? 2 : 0, 20003);
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>() && View(); }, 30));
        ASSERT_NO_FATAL_FAILURE(SettleFigures());
        ASSERT_TRUE(PressThrough());
        host.RunFrames(3);
        EXPECT_FALSE(StoryOpen());
    }
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 0);
}

TEST_F(PlotLogicTest, APlotRewardClaimGoesOnWhateverTheResult) {
    for (int16_t code : {0, 7}) {
        SCOPED_TRACE(code);
        ASSERT_NO_FATAL_FAILURE(PlayTest(101));
        server->Expect(CmdCode::ReceivePlotReward).ReplyWithoutBody(code);
        auto claim = Logic().ReceivePlotReward(30 + code);
        ASSERT_TRUE(AwaitIo(claim));
        EXPECT_EQ(StageDataManager::Instance().IsPlotRewardReceived(30 + code), code == 0);
        EXPECT_EQ(Player().plotProp->id, 102);
    }
}

TEST_F(PlotLogicTest, TheMainProcedureStartsTheFirstStoryUntilAStageIsPassed) {
    CampaignRegister::RegisterGuideData();
    ASSERT_TRUE(game::GuidePort::IsRegistered());
    auto firstStory = [] { return game::GuidePort::Get().StartFirstStoryIfDue(); };
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    EXPECT_TRUE(firstStory());
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>(); }, 30));
    EXPECT_EQ(Logic().plotMode, ConstPlot::PLOT_MODE_MAIN);
    EXPECT_EQ(Logic().plotParam, 1);

    Manager().CloseUI<UIPlot>();
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(1)));
    EXPECT_FALSE(firstStory());
    host.RunFrames(2);
    EXPECT_EQ(Manager().GetUI<UIPlot>(), nullptr);
}

}  // namespace

namespace {

template <class CellT>
std::vector<CellT*> ShownCells(engine::Component& grid) {
    std::vector<CellT*> cells;
    for (CellT* cell : grid.GetGameObject().GetComponentsInChildren<CellT>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index >= 0) cells.push_back(cell);
    std::sort(cells.begin(), cells.end(), [](CellT* a, CellT* b) { return a->Index < b->Index; });
    return cells;
}

TEST_F(PlotLogicTest, TheReplayWindowListsChaptersAndStagesWithTheirLocksAndReplaysAStage) {
    game::UIWindowRegistry::Instance().Register<UIRecall>();
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    auto* window = OpenLoaded<UIRecall>();
    ASSERT_NE(window, nullptr);
    host.RunFrames(2);
    UIRecallCtrl* view = window->Ctrl();
    EXPECT_EQ(window->chapterList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(window->stageList, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(view->textChapterName->Text(), "觉醒之始");

    auto chapters = ShownCells<PlotChapterCell>(*view->chapterList);
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0]->selectState->CurrentState(), 1);
    EXPECT_EQ(chapters[1]->selectState->CurrentState(), 0);
    EXPECT_EQ(chapters[0]->lockState->CurrentState(), 0);
    EXPECT_EQ(chapters[1]->lockState->CurrentState(), 1);  // after the chapter of the last passed stage
    EXPECT_EQ(chapters[1]->textName->Text(), "第二章");

    auto stages = ShownCells<RecallCell>(*view->stageList);
    ASSERT_EQ(stages.size(), 4u);
    std::vector<int32_t> locks;
    for (RecallCell* cell : stages) locks.push_back(cell->lockState->CurrentState());
    EXPECT_EQ(locks, (std::vector<int32_t>{0, 0, 1, 1}));
    EXPECT_EQ(stages[1]->textName->Text(), "林间小径");
    EXPECT_EQ(stages[1]->textNo->Text(), TextUtils::GetText(710, {"2"}));

    // Another chapter rebuilds the stage list; the first one brings its stages back.
    ASSERT_TRUE(Press(chapters[1]->button));
    EXPECT_EQ(window->selectedIndex, 1);
    EXPECT_EQ(window->stageList, (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(view->textChapterNo->Text(), "第二章");
    ASSERT_TRUE(Press(chapters[0]->button));
    host.RunFrames(2);
    stages = ShownCells<RecallCell>(*view->stageList);
    ASSERT_EQ(stages.size(), 4u);

    // A stage's go button replays its story in replay mode; the window stays under it.
    ASSERT_TRUE(Press(stages[1]->buttonGo));
    EXPECT_EQ(Logic().plotMode, ConstPlot::PLOT_MODE_RECALL);
    EXPECT_EQ(Logic().plotParam, 2);
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>(); }, 30));
    EXPECT_NE(Manager().GetUI<UIRecall>(), nullptr);
}

}  // namespace
