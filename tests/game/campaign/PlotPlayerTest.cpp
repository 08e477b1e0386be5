// The story player on the headless host, frame by frame: the typewriter and taps, the
// speakers' figures, automatic advance, skip, choices, narration pages, and script data that
// is broken (an unknown command, a missing node, a chain that never waits).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/UiDriver.h"

using namespace game;

namespace {

class PlotPlayerTest : public campaigntest::CampaignTest {
protected:
    void TearDown() override {
        Player().autoPlay = false;
        Player().skip = false;
    }
    std::string DialogText() { return View()->textDialog->Text(); }
    int ShownOptions() {
        int count = 0;
        for (engine::GameObject* child : View()->optionList->GetGameObject().Children())
            if (child->ActiveSelf() && child->GetComponent<DialogOption>()) ++count;
        return count;
    }
    DialogOption* Option(int index) {
        int at = 0;
        for (engine::GameObject* child : View()->optionList->GetGameObject().Children()) {
            auto* option = child->GetComponent<DialogOption>();
            if (child->ActiveSelf() && option && at++ == index) return option;
        }
        return nullptr;
    }
};

TEST_F(PlotPlayerTest, ALineTypesAtTwentyCharactersASecondATapCompletesItAndTheNextGoesOn) {
    ASSERT_NO_FATAL_FAILURE(PlayTest(100));
    EXPECT_EQ(Player().plotProp->id, 101);  // the scene node went on at once
    EXPECT_TRUE(Player().figureMoving);
    EXPECT_FALSE(Shown(View()->dialogBg));  // the line waits for the figure's slide
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    EXPECT_TRUE(Shown(View()->leftCharacter));
    EXPECT_FALSE(Shown(View()->rightCharacter));
    EXPECT_TRUE(Shown(View()->nameLeftBg));
    EXPECT_EQ(View()->textNameLeft->Text(), "赤焰");

    host.Step(100);
    const std::string partial = DialogText();
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(RichString(partial).Length(), 10);
    EXPECT_TRUE(Player().printing);
    EXPECT_FALSE(Shown(View()->imageClick));

    ASSERT_TRUE(PressNext());  // completes
    EXPECT_EQ(DialogText(), "一二三四五六七八九十");
    EXPECT_TRUE(Player().waitClick);
    EXPECT_TRUE(Shown(View()->imageClick));

    ASSERT_TRUE(PressNext());  // same speaker, same side: the figure stays and the line types at once
    EXPECT_EQ(Player().plotProp->id, 102);
    EXPECT_FALSE(Player().figureMoving);
    EXPECT_TRUE(Shown(View()->leftCharacter));
    ASSERT_TRUE(host.RunUntil([] { return !Player().printing; }, 10));
    EXPECT_EQ(DialogText(), "好");

    ASSERT_TRUE(PressNext());  // a new speaker on the right: the left figure slides out first
    EXPECT_TRUE(Player().figureMoving);
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    EXPECT_FALSE(Shown(View()->leftCharacter));
    EXPECT_TRUE(Shown(View()->rightCharacter));
    EXPECT_EQ(View()->textNameRight->Text(), "沧澜");
    EXPECT_TRUE(Shown(View()->nameRightBg));
    EXPECT_FALSE(Shown(View()->nameLeftBg));
    host.Step(50);  // one visible character: its markup comes with it
    EXPECT_EQ(DialogText(), "<b>走</b>");

    ASSERT_TRUE(PressThrough());  // the last node: the test run closes the window and opens the main screen
    EXPECT_FALSE(StoryOpen());
    EXPECT_NE(Manager().GetUI<UIMain>(), nullptr);
}

TEST_F(PlotPlayerTest, AutomaticAdvanceGoesOnOnlyAfterThreeQuartersOfASecond) {
    Player().autoPlay = true;
    ASSERT_NO_FATAL_FAILURE(PlayTest(101));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(host.RunUntil([] { return Player().waitClick; }, 60));
    host.RunFrames(15, 50);  // 0.75 s: not yet
    EXPECT_EQ(Player().plotProp->id, 101);
    host.RunFrames(1, 50);
    EXPECT_EQ(Player().plotProp->id, 102);

    ASSERT_TRUE(Press(View()->buttonManual));
    EXPECT_FALSE(Player().autoPlay);
    ASSERT_TRUE(host.RunUntil([] { return Player().waitClick; }, 60));
    host.RunFrames(40, 50);
    EXPECT_EQ(Player().plotProp->id, 102);  // manual: waits for a tap
}

// Each choice is drawn in a place of its own, so a press on one takes that one.
TEST_F(PlotPlayerTest, ChoicesWaitForATapAndThePressedChoiceLeadsOn) {
    testsupport::UiDriver driver(host);
    for (const auto& [pressed, next] : {std::pair{0, 503}, std::pair{1, 504}}) {
        ASSERT_NO_FATAL_FAILURE(PlayTest(500));
        ASSERT_NO_FATAL_FAILURE(SettleFigures());
        ASSERT_TRUE(PressThrough());
        ASSERT_EQ(ShownOptions(), 2);
        EXPECT_TRUE(Shown(View()->optionCover));
        EXPECT_EQ(Option(0)->textOption->Text(), "左");
        EXPECT_EQ(Option(1)->textOption->Text(), "右");
        host.Step(16);  // the choices' layout
        const engine::Vec2 first = testsupport::UiDriver::Centre(Option(0)->GetGameObject());
        const engine::Vec2 second = testsupport::UiDriver::Centre(Option(1)->GetGameObject());
        EXPECT_GT(first.y - second.y, 100) << "the first choice stands above the second";

        ASSERT_TRUE(driver.Press(Option(pressed)->GetGameObject()));
        EXPECT_EQ(ShownOptions(), 0);
        EXPECT_FALSE(Shown(View()->optionCover));
        EXPECT_EQ(Player().plotProp->id, next) << "choice " << pressed;
        Player().QuitPlot();
        ASSERT_TRUE(host.RunUntil([] { return !StoryOpen(); }, 30));
    }
}

TEST_F(PlotPlayerTest, AutoTakesASingleChoiceButNeverSeveral) {
    Player().autoPlay = true;
    ASSERT_NO_FATAL_FAILURE(PlayTest(505));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    EXPECT_EQ(ShownOptions(), 0);
    EXPECT_EQ(Player().plotProp->id, 503);

    ASSERT_NO_FATAL_FAILURE(PlayTest(500));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    EXPECT_EQ(ShownOptions(), 2);
    host.RunFrames(40, 50);
    EXPECT_EQ(ShownOptions(), 2);
}

TEST_F(PlotPlayerTest, SkipPassesLinesAndNarrationUntilALineWithSeveralChoices) {
    ASSERT_NO_FATAL_FAILURE(PlayTest(200));
    EXPECT_TRUE(Player().isAside);
    ASSERT_TRUE(Press(View()->buttonSkip));
    // Every narration node is passed: the run ends.
    EXPECT_FALSE(StoryOpen());
    EXPECT_FALSE(Player().skip);  // quitting clears it

    ASSERT_NO_FATAL_FAILURE(PlayTest(500));
    ASSERT_TRUE(Press(View()->buttonSkip));  // while the figure slides: only the flag is set
    EXPECT_TRUE(Player().skip);
    EXPECT_EQ(Player().plotProp->id, 500);
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    // The line before several choices is shown completed and its choices follow.
    EXPECT_EQ(DialogText(), "选");
    EXPECT_EQ(ShownOptions(), 2);
    ASSERT_TRUE(Press(Option(0)->buttonOption));
    // Skip is still on: the chosen branch's line passes and the run ends.
    EXPECT_FALSE(StoryOpen());
}

TEST_F(PlotPlayerTest, ANarrationPageIsSizedOnceAndEachTapTypesTheNextNodeBelow) {
    ASSERT_NO_FATAL_FAILURE(PlayTest(200));
    EXPECT_TRUE(Shown(View()->dark));
    EXPECT_EQ(Player().asideTextCount, 2);  // 201 and 202 belong to the page; 203 starts another
    const engine::Vec2 pageSize = engine::RectOf(*View()->textAside)->SizeDelta();
    ASSERT_TRUE(PressThrough());
    EXPECT_EQ(Player().plotProp->id, 201);
    EXPECT_EQ(Player().asideTextCount, 1);
    ASSERT_TRUE(host.RunUntil([] { return !Player().printing; }, 20));
    EXPECT_EQ(View()->textAside->Text(), "甲\n\n乙");
    EXPECT_EQ(engine::RectOf(*View()->textAside)->SizeDelta(), pageSize);
    EXPECT_FALSE(Shown(View()->imageClickAside));  // 201 has no continue mark

    ASSERT_TRUE(PressThrough());
    ASSERT_TRUE(host.RunUntil([] { return !Player().printing; }, 20));
    EXPECT_EQ(View()->textAside->Text(), "甲\n\n乙\n\n丙");
    EXPECT_TRUE(Shown(View()->imageClickAside));

    ASSERT_TRUE(PressThrough());  // a new page: cleared
    ASSERT_TRUE(host.RunUntil([] { return !Player().printing; }, 20));
    EXPECT_EQ(View()->textAside->Text(), "丁");
}

TEST_F(PlotPlayerTest, BrokenScriptDataIsLoggedAndPassedOverOrEndsTheRun) {
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(PlayTest(300));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());  // 301 has an unknown command: passed over to 302
    EXPECT_EQ(Player().plotProp->id, 302);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown command 99"), 1);
    ASSERT_TRUE(host.RunUntil([] { return !Player().printing; }, 20));
    EXPECT_EQ(DialogText(), "二");
    ASSERT_TRUE(PressThrough());  // 302 leads to a node that does not exist: the run ends
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no node 399"), 1);
    EXPECT_FALSE(StoryOpen());

    // Two nodes that go on at once and lead to each other: the chain is cut as the window loads.
    PlotLogic::Instance().StartPlot(ConstPlot::PLOT_MODE_TEST, 0, 400);
    ASSERT_TRUE(host.RunUntil([&] { return log.Count(engine::LogLevel::Error, "never waits") == 1; }, 30));
    host.RunFrames(2);
    EXPECT_FALSE(StoryOpen());
}

TEST_F(PlotPlayerTest, ThePlayerCharacterSpeaksUnderThePlayersNameOnceItIsSet) {
    ASSERT_NO_FATAL_FAILURE(PlayTest(600));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    EXPECT_EQ(View()->textNameRight->Text(), "主角");
    Player::Me()->name = "星野";
    ASSERT_NO_FATAL_FAILURE(PlayTest(600));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    EXPECT_EQ(View()->textNameRight->Text(), "星野");
}

TEST_F(PlotPlayerTest, TheBackButtonIsHiddenInTheFirstStageAndDuringAGuide) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    ASSERT_NO_FATAL_FAILURE(PlayTest(100));
    EXPECT_TRUE(Shown(View()->buttonBack));
    ASSERT_TRUE(Press(View()->buttonBack));
    EXPECT_FALSE(StoryOpen());

    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 1, 10001));
    EXPECT_FALSE(Shown(View()->buttonBack));
    Manager().CloseUI<UIPlot>();
    host.RunFrames(2);

    GuideLogic::Instance().inGuide = true;
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_RECALL, 2, 20001));
    EXPECT_FALSE(Shown(View()->buttonBack));
    GuideLogic::Instance().inGuide = false;
}

}  // namespace

namespace {

TEST_F(PlotPlayerTest, TheGuidedBattleNodeHandsOverToGuideOneAndTheBattleResumesTheStory) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(0)));
    // Not the first stage's start: no intro. The node acts as the window loads.
    PlotLogic::Instance().StartPlot(ConstPlot::PLOT_MODE_MAIN, 2, 10009);
    ASSERT_TRUE(host.RunUntil([] { return GuideLogic::Instance().inGuide; }, 30));
    host.RunFrames(2);
    EXPECT_FALSE(StoryOpen());
    EXPECT_TRUE(GuideLogic::Instance().inGuide);
    EXPECT_EQ(GuideLogic::Instance().guideId, 1);
    EXPECT_TRUE(Manager().IsBlocked());
    host.RunFrames(70, 16);  // 1000 ms of input block
    EXPECT_FALSE(Manager().IsBlocked());
    EXPECT_EQ(Player().plotProp->id, 10009);  // the battle node stays current

    Player().ContinuePlot();  // the guided battle was left
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIPlot>() && View(); }, 30));
    EXPECT_EQ(Player().plotProp->id, 10010);
    EXPECT_FALSE(Player().plotPlayStartAni);

    // Once guide 1 is done, or outside the campaign, the node is passed over.
    GuideDataManager::Instance().CompleteGuide(1);
    GuideLogic::Instance().inGuide = false;
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_MAIN, 2, 10009));
    EXPECT_EQ(Player().plotProp->id, 10010);
    EXPECT_FALSE(GuideLogic::Instance().inGuide);
}

TEST_F(PlotPlayerTest, AReplayPlaysTheChapterIntroAtAChaptersFirstStageAndTheOutroAtItsLast) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(7)));
    // Stage 1 opens chapter 1: the intro holds the script back for its waits.
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_RECALL, 1, 10010));
    EXPECT_TRUE(Shown(View()->plotAniObj));
    EXPECT_EQ(View()->textChapterName->Text(), "觉醒之始");
    EXPECT_EQ(Player().plotProp, nullptr);
    ASSERT_TRUE(host.RunUntil([] { return Player().plotProp != nullptr; }, 200));
    EXPECT_FALSE(Shown(View()->plotAniObj));
    EXPECT_EQ(Player().plotProp->id, 10010);

    // Stage 4 ends chapter 1: the outro plays before the window closes; nothing is sent.
    ASSERT_NO_FATAL_FAILURE(Play(ConstPlot::PLOT_MODE_RECALL, 4, 40002));
    ASSERT_NO_FATAL_FAILURE(SettleFigures());
    ASSERT_TRUE(PressThrough());
    EXPECT_TRUE(StoryOpen());
    EXPECT_TRUE(Shown(View()->plotAniObj));
    ASSERT_TRUE(host.RunUntil([] { return !StoryOpen(); }, 200));
    EXPECT_EQ(server->Count(CmdCode::CompleteStage), 0);
}

}  // namespace
