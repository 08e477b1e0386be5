// Story start and stage completion: entering the first story after the steps already done,
// the skip search, completing a stage on the server with its rewards and the map's advance,
// a failed completion, replays and console runs that send nothing, and the console's port.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdGuide.pb.h"
#include "game/campaign/CampaignRegister.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/player/RewardLogic.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/EventSpy.h"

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
             Case{400, ConstPlot::D_NAME_PLAYER, 401, ""},               // a cycle ends the search
             Case{999, ConstPlot::D_NAME_PLAYER, 999, ""},               // no such node
         }) {
        SCOPED_TRACE(c.from);
        auto [entry, background] = PlotLogic::SkipCommand(c.from, c.command);
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(background, c.background);
    }
}

TEST_F(PlotLogicTest, TheFirstStoryIsEnteredAfterTheLaterOfTheStepsAlreadyDone) {
    LoadStages(StageReply(0));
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
    CompleteGuides({1});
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
    LoadStages(StageReply(1));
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
    Play(ConstPlot::PLOT_MODE_MAIN, 2, 20002);  // stage 2 is not the first of its chapter: no intro
    SettleFigures();
    TapThrough();
    SettleFigures();
    TapThrough();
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
    LoadStages(StageReply(1));
    server->Expect(CmdCode::CompleteStage).ReplyWithoutBody(12);
    Play(ConstPlot::PLOT_MODE_MAIN, 2, 20003);
    SettleFigures();
    TapThrough();
    ASSERT_TRUE(host.RunUntilIo([] { return !Player().waitClick && !Player().printing; }));
    host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 1; });
    host.RunFrames(5);
    EXPECT_TRUE(StoryOpen());
    EXPECT_EQ(StageDataManager::Instance().StageId, 1);
    // A second end of the run while the first is out sends once.
    server->Expect(CmdCode::CompleteStage).Hold().ReplyWithoutBody(12);
    auto first = Logic().CompleteStage();
    auto second = Logic().CompleteStage();
    EXPECT_TRUE(second.IsCompleted());
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteStage) == 2; }));
    server->ReleaseHeld();
    AwaitIo(first);
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 2);
}

TEST_F(PlotLogicTest, ReplaysAndConsoleRunsOnlyCloseTheStoryWindow) {
    LoadStages(StageReply(7));
    CampaignRegister::RegisterPlotWindow();
    for (int32_t mode : {ConstPlot::PLOT_MODE_RECALL, ConstPlot::PLOT_MODE_TEST}) {
        SCOPED_TRACE(mode);
        StoryPlayerPort::Instance()->StartPlot(mode, mode == ConstPlot::PLOT_MODE_RECALL ? 2 : 0, 20003);
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>() && View(); }, 30));
        SettleFigures();
        TapThrough();
        host.RunFrames(3);
        EXPECT_FALSE(StoryOpen());
    }
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 0);
}

TEST_F(PlotLogicTest, APlotRewardClaimGoesOnWhateverTheResult) {
    for (int16_t code : {0, 7}) {
        SCOPED_TRACE(code);
        PlayTest(101);
        server->Expect(CmdCode::ReceivePlotReward).ReplyWithoutBody(code);
        auto claim = Logic().ReceivePlotReward(30 + code);
        AwaitIo(claim);
        EXPECT_EQ(StageDataManager::Instance().IsPlotRewardReceived(30 + code), code == 0);
        EXPECT_EQ(Player().plotProp->id, 102);
    }
}

TEST_F(PlotLogicTest, TheMainProcedureStartsTheFirstStoryUntilAStageIsPassed) {
    CampaignRegister::RegisterGuideData();
    const auto& firstStory = Hooks().guide.startFirstStoryIfDue;
    LoadStages(StageReply(0));
    EXPECT_TRUE(firstStory());
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>(); }, 30));
    EXPECT_EQ(Logic().plotMode, ConstPlot::PLOT_MODE_MAIN);
    EXPECT_EQ(Logic().plotParam, 1);

    Manager().CloseUI<UIPlot>();
    LoadStages(StageReply(1));
    EXPECT_FALSE(firstStory());
    host.RunFrames(2);
    EXPECT_EQ(Manager().GetUI<UIPlot>(), nullptr);
}

}  // namespace
