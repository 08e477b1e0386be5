// The tutorial director: conditions, the choice of the due guide, completion by condition,
// the step runner end to end on a small chained guide with window signals, the jump, the
// skip, and the overlay's hole, circle and blocking.

#include <algorithm>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"

#include "CmdGuide.pb.h"
#include "engine/core/Log.h"
#include "game/config/ConstGuide.h"
#include "game/net/NetManager.h"
#include "tests/game/campaign/CampaignTestSupport.h"
#include "tests/support/PortStandIns.h"
#include "tests/support/Require.h"

using namespace game;

namespace {

//  1  due while stage 1 is next; done once it is passed
//  5  due while stage 3 is next; chains to 6 from its third row
//  6  due once stage 5's price is paid
//  7  due with 5 but done by condition once stage 7's price is paid
//  8  chained from nowhere; its rows jump
//  9  a condition without meaning: never due
constexpr const char* kGuides =
    "id|name|triggerCond|triggerParam1|triggerParam2|completeCond|completeParam1|completeParam2|nextGuide|nextGuideStep\r\n"
    "1|g1|4|1|0|4|1|2|0|0\r\n"
    "5|g5|4|3|0|0|0|0|6|2\r\n"
    "6|g6|3|5|0|0|0|0|0|0\r\n"
    "7|g7|4|3|0|3|7|0|0|0\r\n"
    "8|g8|0|0|0|0|0|0|0|0\r\n"
    "9|g9|9|0|0|0|0|0|0|0\r\n"
    "11|g11|0|0|0|0|0|0|0|0\r\n";
constexpr const char* kSteps =
    "id|type|opData|param_0|param_1|param_2\r\n"
    "5|2|看这里|800|null|null\r\n"
    "5|15|UIMain,Home|null|null|null\r\n"
    "5|16|UIMain,Home|null|null|null\r\n"
    "5|17|UIBag|null|null|null\r\n"
    "5|13||null|null|null\r\n"
    "5|19|UIBag|null|null|null\r\n"
    "6|2|零|0|null|null\r\n"
    "6|2|一|0|null|null\r\n"
    "6|2|二|100|null|null\r\n"
    "6|21|UIBag|null|null|null\r\n"
    "6|14||null|null|null\r\n"
    "4|15|UIMain,Home|null|null|null\r\n"
    "4|15|UIBag,Anything|null|null|null\r\n"
    "4|16|UIMain,Nowhere|null|null|null\r\n"
    "4|30|UIMain,Nowhere|null|null|null\r\n"
    "4|13||null|null|null\r\n"
    "8|44||null|null|null\r\n"
    "8|2|跳过|0|null|null\r\n"
    "8|11||null|null|null\r\n"
    "8|12||null|null|null\r\n"
    "8|77||null|null|null\r\n"
    "11|46||null|null|null\r\n"
    "11|45||null|null|null\r\n"
    "11|14||null|null|null\r\n";

class GuideTest : public campaigntest::CampaignTest {
protected:
    void SetUp() override {
        tables.Put("PropGuide.txt", kGuides);
        tables.Put("PropGuideStep.txt", kSteps);
        ASSERT_NO_FATAL_FAILURE(CampaignTest::SetUp());
        // The director answers the windows' signals, as the start-up registers it.
        testsupport::StandIn<game::GuidePort>().checkNextStep = [](int32_t signal, const std::string& text) {
            GuideLogic::Instance().CheckNextStep(signal, text);
        };
    }
    GuideLogic& Director() { return GuideLogic::Instance(); }
    UIGuide* Overlay() { return Manager().GetUI<UIGuide>(); }
    bool OverlayLoaded() { return Manager().IsLoaded<UIGuide>(); }
    void ExpectCompletions(int count) {
        testsupport::Require(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteGuide) >= count; }), "too few guide completions");
        EXPECT_EQ(server->Count(CmdCode::CompleteGuide), count);
    }
};

TEST_F(GuideTest, ConditionsReadProgressFeaturesAndTheOtherModes) {
    auto reply = StageReply(2);
    reply.add_unlockedstages(5);
    ASSERT_NO_FATAL_FAILURE(LoadStages(reply));
    std::set<int32_t> unlocked = {1, 6};
    testsupport::StandIn<game::ExploreModesPort>().isUnlock = [&unlocked](int32_t id) { return unlocked.count(id) > 0; };
    auto& ports = testsupport::StandIn<game::GuideExplorePort>();
    ports.questState = [](int32_t quest) { return quest == 11   ? 1
                                                  : quest == 12 ? 2
                                                                : -1; };
    ports.formLessonId = [] { return 4; };
    ports.trialStageId = [] { return 10; };
    ports.missionStarted = [] { return true; };

    struct Case {
        int32_t cond, p1, p2;
        bool holds;
    };
    for (const Case& c : {
             Case{1, 11, 1, true},
             Case{1, 13, -1, true},
             Case{1, 11, 2, false},
             Case{2, 11, 0, true},
             Case{2, 12, 0, true},
             Case{2, 13, 0, false},
             Case{3, 5, 0, true},
             Case{3, 4, 0, false},
             Case{4, 2, 2, true},
             Case{4, 3, 0, true},
             Case{4, 5, 1, true},
             Case{4, 7, -1, true},
             Case{4, 3, 2, false},
             Case{5, 3, 1, true},
             Case{5, 4, 1, false},
             Case{5, 4, 0, true},
             Case{5, 3, 0, false},
             Case{5, 3, 7, false},
             Case{6, 6, 0, true},
             Case{6, 2, 0, false},
             Case{7, 10, 1, false},  // the trial feature (2) is locked
             Case{8, 1, 0, false},   // missions (3) are locked
             Case{0, 0, 0, false},
             Case{9, 0, 0, false},
             Case{42, 1, 1, false},
         }) {
        SCOPED_TRACE(testing::Message() << c.cond << " " << c.p1 << " " << c.p2);
        EXPECT_EQ(Director().IsCondition(c.cond, c.p1, c.p2), c.holds);
    }
    unlocked = {2, 3};
    EXPECT_TRUE(Director().IsCondition(7, 10, 1));
    EXPECT_TRUE(Director().IsCondition(7, 11, 0));
    EXPECT_TRUE(Director().IsCondition(8, 1, 0));
    EXPECT_FALSE(Director().IsCondition(8, 0, 0));
}

TEST_F(GuideTest, TheLowestDueGuideIsChosenAndAGuideDoneByConditionIsRecordedNotPlayed) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    GuideDataManager::Instance().CompleteGuide(1);
    EXPECT_EQ(Director().GetActivedGuide()->id, 5);

    // Guide 7 is done once stage 7's price is paid: asking sends its completion once; asked
    // again while that is out sends nothing; after a refusal the next check sends again.
    StageDataManager::Instance().unlockedStages.insert(7);
    server->Expect(CmdCode::CompleteGuide).ReplyWithoutBody(3);
    EXPECT_FALSE(Director().CanActive(7));
    EXPECT_FALSE(Director().CanActive(7));
    EXPECT_FALSE(Director().CanActive(7));
    ExpectCompletions(1);
    ASSERT_TRUE(host.RunUntilIo([] { return NetManager::Instance().PendingCalls() == 0; }));
    server->Expect(CmdCode::CompleteGuide).ReplyWithoutBody(0);
    EXPECT_FALSE(Director().CanActive(7));
    ExpectCompletions(2);
    ASSERT_TRUE(host.RunUntilIo([] { return GuideDataManager::Instance().IsGuideComplete(7); }));
    EXPECT_FALSE(Director().CanActive(7));
    host.RunFrames(3);
    EXPECT_EQ(server->Count(CmdCode::CompleteGuide), 2);

    // A push records guides too; a guide whose trigger means nothing is never due.
    Proto::CmdPushUpdateGuideRspMsg push;
    push.add_completedguides(5);
    server->Push(CmdCode::PushUpdateGuide, push);
    ASSERT_TRUE(host.RunUntilIo([] { return GuideDataManager::Instance().IsGuideComplete(5); }));
    EXPECT_EQ(Director().GetActivedGuide(), nullptr);
    EXPECT_FALSE(Director().CanActive(9));

    // Logout: nothing recorded and no guide running for the next account.
    Director().StartGuide(6);
    GuideDataManager::Instance().ClearData();
    EXPECT_FALSE(GuideDataManager::Instance().IsGuideComplete(5));
    EXPECT_FALSE(Director().inGuide);
    host.RunFrames(3);
    EXPECT_EQ(Director().guideStep, 0);  // the overlay's load did not run the old guide on
}

// Every guide is asked, not only those below the first due one: guide 7, done by its
// condition, is recorded while guide 5 is the one chosen.
TEST_F(GuideTest, ChoosingTheDueGuideRecordsAHigherGuideAlreadyDone) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    GuideDataManager::Instance().CompleteGuide(1);
    StageDataManager::Instance().unlockedStages.insert(7);
    server->Expect(CmdCode::CompleteGuide).ReplyWithoutBody(0);
    ASSERT_NE(Director().GetActivedGuide(), nullptr);
    EXPECT_EQ(Director().GetActivedGuide()->id, 5);
    ExpectCompletions(1);
    ASSERT_TRUE(host.RunUntilIo([] { return GuideDataManager::Instance().IsGuideComplete(7); }));
}

// Guide 11 gives back a block it never took, takes one and stops: it lifts nobody else's
// block, and a logout while it runs leaves no block of its own behind.
TEST_F(GuideTest, AGuidesInputBlockIsItsOwnAndGoesWithTheLogout) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    InputBlock story = Manager().BlockInteraction();
    Director().StartGuide(11);
    ASSERT_TRUE(host.RunUntil([&] { return Director().guideStep >= 2; }, 30));
    story.Release();
    EXPECT_TRUE(Manager().IsBlocked());  // the guide's own block holds
    GuideDataManager::Instance().ClearData();  // logout
    EXPECT_FALSE(Director().inGuide);
    EXPECT_FALSE(Manager().IsBlocked());
}

TEST_F(GuideTest, AGuideRunsStepByStepOnWindowSignalsAndChainsIntoTheNext) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    GuideDataManager::Instance().CompleteGuide(1);
    auto* main = OpenLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(OpenLoaded<uitest::stub::UIHeroList>(), nullptr);

    Director().CheckGuide(true);  // closes every window but the main screen
    EXPECT_EQ(Manager().GetUI<uitest::stub::UIHeroList>(), nullptr);
    EXPECT_TRUE(Director().inGuide);
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded() && Director().nextStepCond != 0; }, 30));
    UIGuideCtrl* view = Overlay()->Ctrl();
    EXPECT_TRUE(Shown(view->explain));
    EXPECT_EQ(view->dialogBubble->Text(), "看这里");
    EXPECT_EQ(view->explain->AnchoredPosition().y, 800);
    // The hole sits at the main screen's home part; touches pass only there.
    const UIRect home = main->GetMaskRect("Home");
    ASSERT_EQ(Overlay()->masks.size(), 1u);
    auto* filter = view->maskBlock->GetGameObject().GetComponent<engine::HoleRaycastFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->IsRaycastLocationValid({home.x, home.y}));
    EXPECT_TRUE(filter->IsRaycastLocationValid({home.x + home.width, home.y + home.height}));
    EXPECT_TRUE(Shown(view->circle));

    // Waiting for UIBag to open: another window opening does not resume, nor UIBag closing.
    EXPECT_EQ(Director().nextStepCond, ConstGuide::NEXT_STEP_UI_OPEN);
    ASSERT_NE(OpenLoaded<uitest::stub::UIExplore>(), nullptr);
    host.Step();  // a window reports its opening one frame after its load
    Director().CheckNextStep(ConstGuide::NEXT_STEP_UI_CLOSE, "UIBag");
    EXPECT_EQ(Director().nextStepCond, ConstGuide::NEXT_STEP_UI_OPEN);
    ASSERT_NE(OpenLoaded<uitest::stub::UIBag>(), nullptr);
    host.Step();
    EXPECT_EQ(Director().nextStepCond, 0);
    ASSERT_TRUE(Shown(view->buttonNext));
    ASSERT_TRUE(Press(view->buttonNext));
    EXPECT_FALSE(Shown(view->buttonNext));
    EXPECT_EQ(Director().nextStepCond, ConstGuide::NEXT_STEP_UI_CLOSE);

    // Guide 5 ends with UIBag's close; guide 6 is due, so the overlay stays and the chain
    // begins at 6's third row once 5's completion has been answered.
    StageDataManager::Instance().unlockedStages.insert(5);
    server->Expect(CmdCode::CompleteGuide).Hold().ReplyWithoutBody(0);
    Manager().CloseUI<uitest::stub::UIBag>();
    ASSERT_TRUE(host.RunUntilIo([&] { return server->Count(CmdCode::CompleteGuide) == 1; }));
    EXPECT_TRUE(OverlayLoaded());
    EXPECT_EQ(Director().guideId, 5);
    server->ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return Director().guideId == 6; }));
    EXPECT_EQ(view->dialogBubble->Text(), "二");  // rows 0 and 1 were not run
    EXPECT_EQ(view->explain->AnchoredPosition().y, 100);
    EXPECT_EQ(Director().guideStep, 5);  // the close-if went on (UIBag is shut); WORKING stopped
    EXPECT_TRUE(Director().inGuide);

    // A guide's check while one runs does nothing.
    Director().CheckGuide(false);
    EXPECT_EQ(Director().guideId, 6);

    // Running on past the last row ends the chain: overlay closed, completion sent.
    server->Expect(CmdCode::CompleteGuide).ReplyWithoutBody(0);
    Director().RunGuideStep();
    EXPECT_FALSE(Director().inGuide);
    host.RunFrames(2);
    EXPECT_EQ(Overlay(), nullptr);
    ExpectCompletions(2);
}

TEST_F(GuideTest, AJumpSkipsRowsUnrunAndAnUnknownRowStopsTheRunner) {
    engine::LogCapture log;
    Director().StartGuide(8);
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded() && Director().nextStepCond != 0; }, 30));
    EXPECT_EQ(Director().nextStepCond, ConstGuide::NEXT_STEP_BATTLE_ROUND);
    // The battle ended during a wait for a turn: on to the next wait for its end, unrun.
    Director().JumpToGuide(ConstGuide::GUIDE_STEP_WAIT_BATTLE_END);
    EXPECT_FALSE(Shown(Overlay()->Ctrl()->explain));
    EXPECT_EQ(Director().nextStepCond, ConstGuide::NEXT_STEP_BATTLE_END);
    Director().CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_END);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "unknown step type 77"), 1);
    EXPECT_TRUE(Director().inGuide);  // stopped, not ended
    EXPECT_EQ(Director().nextStepCond, 0);
}

TEST_F(GuideTest, SkippingCompletesTheGuideAndALaterSignalDoesNotResumeIt) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    GuideDataManager::Instance().CompleteGuide(1);
    Director().StartGuide(5);
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded() && Director().nextStepCond != 0; }, 30));
    EXPECT_FALSE(Shown(Overlay()->Ctrl()->skipGuide));  // the build switch is off
    server->Expect(CmdCode::CompleteGuide).ReplyWithoutBody(0);
    Director().SkipGuide();
    EXPECT_FALSE(Director().inGuide);
    ExpectCompletions(1);
    ASSERT_NE(OpenLoaded<uitest::stub::UIBag>(), nullptr);
    host.Step();
    EXPECT_FALSE(Director().inGuide);
    EXPECT_EQ(Overlay(), nullptr);
}

// The explanation moves off what the guide points at and off the text beside it, to the
// nearest place that covers neither; its lines take the narrowest width that adds none.
TEST_F(GuideTest, TheExplanationStandsClearOfWhatItPointsAtAndOfItsText) {
    auto* main = OpenLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    main->Ctrl()->textQuestName->SetText("遗迹守卫");
    Manager().OpenUI<UIGuide>();
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded(); }, 30));
    UIGuide* overlay = Overlay();
    UIGuideCtrl* view = overlay->Ctrl();
    const engine::Rect quest = engine::RectOf(*main->Ctrl()->textQuestName)->WorldRect();
    const engine::Rect go = main->Ctrl()->buttonQuestGo->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect();
    auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    };
    // The step's own place lies over the quest's name.
    overlay->ShowExplain("点击“前往”，去遗迹迎战守卫。", 0);
    const float over = (quest.y + quest.height / 2 - engine::RectOf(*view->explain)->WorldRect().Center().y) /
                       (engine::RectOf(*view->explain)->WorldRect().height / engine::RectOf(*view->explain)->Size().y);
    overlay->ShowExplain("点击“前往”，去遗迹迎战守卫。", over);
    ASSERT_TRUE(overlaps(view->bubble->WorldRect(), quest)) << "not pointing at anything, it keeps its place";
    overlay->CircleRect({go.Center().x, go.Center().y, go.width, go.height});
    const engine::Rect box = view->bubble->WorldRect();
    EXPECT_FALSE(overlaps(box, go));
    EXPECT_FALSE(overlaps(box, quest)) << "the quest's name beside the button stays readable";
    EXPECT_NE(view->explain->AnchoredPosition().y, over);

    // "…连成一线！" would leave "线！" alone at the full width: the lines come out even.
    overlay->ShowExplain("拖动珠子，让三个相同的珠子连成一线！", 0);
    const engine::Label& text = *view->dialogBubble;
    const float width = engine::RectOf(text)->Size().x;
    EXPECT_EQ(text.GetPreferredSize(width).y, text.GetPreferredSize(UIGuide::EXPLAIN_MAX_WIDTH).y) << "no line added";
    EXPECT_LT(width, UIGuide::EXPLAIN_MAX_WIDTH * 0.75f) << "two even lines, not a full one and a lone mark";
}

TEST_F(GuideTest, TheOverlayReplacesItsHoleScalesItsCircleAndReadsBeadCells) {
    Manager().OpenUI<UIGuide>();
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded(); }, 30));
    UIGuide* overlay = Overlay();
    UIGuideCtrl* view = overlay->Ctrl();
    auto* filter = view->maskBlock->GetGameObject().GetComponent<engine::HoleRaycastFilter>();

    overlay->MaskRect({300, 400, 100, 100});
    overlay->MaskRect({800, 1200, 100, 100});
    host.Step();
    EXPECT_EQ(overlay->masks.size(), 1u);
    EXPECT_TRUE(filter->IsRaycastLocationValid({300, 400}));  // the first hole is gone
    EXPECT_FALSE(filter->IsRaycastLocationValid({800, 1200}));
    EXPECT_TRUE(view->maskBlock->raycastTarget);
    EXPECT_TRUE(view->mask->ActiveSelf());
    // An unknown part gives an empty hole: nothing passes.
    overlay->MaskRect({});
    EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
    overlay->HideMask();
    EXPECT_FALSE(view->mask->ActiveSelf());

    overlay->CircleRect({500, 500, 185, 185});
    EXPECT_EQ(view->circle->LocalScale().x, 1);
    overlay->CircleRect({500, 500, 370, 92.5f});
    EXPECT_EQ(view->circle->LocalScale().x, 2);
    EXPECT_EQ(view->circle->LocalScale().y, 0.5f);
    EXPECT_EQ(view->circle->Position().x, 500);

    // The finger points at the circled part; down an area twice as tall as wide it slides,
    // from a quarter below its top to a quarter above its bottom, and again.
    ASSERT_NE(view->finger, nullptr);
    EXPECT_TRUE(view->finger->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE((engine::Rect{500 - 185, 500 - 46, 370, 92.5f}).Contains({view->finger->Position().x, view->finger->Position().y}));
    overlay->CircleRect({600, 1000, 400, 800});
    EXPECT_FLOAT_EQ(view->finger->Position().y, 1200);
    std::vector<float> heights;
    for (int frame = 0; frame < 100; ++frame) {
        host.Step(16);
        heights.push_back(view->finger->Position().y);
    }
    EXPECT_FLOAT_EQ(view->finger->Position().x, 600);
    EXPECT_GE(*std::min_element(heights.begin(), heights.end()), 800 - 1);
    EXPECT_LT(*std::min_element(heights.begin(), heights.end()), 850);  // down to the lower quarter
    EXPECT_GT(heights.back(), *std::min_element(heights.begin(), heights.end()));  // and from the top again
    overlay->HideCircle();
    EXPECT_FALSE(view->finger->GetGameObject().ActiveInHierarchy());

    // Bead cells: a path mask lets touches through to the board, a cell mask does not.
    overlay->MaskBeads("00,10");
    EXPECT_TRUE(view->maskBlock->raycastTarget);
    overlay->MaskBeadsPath("00,10");
    EXPECT_FALSE(view->maskBlock->raycastTarget);
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(UIGuide::ParseBeads("00,54,12"), (Cells{{0, 0}, {5, 4}, {1, 2}}));
    EXPECT_EQ(UIGuide::ParseBeads("0,65,07,ab,,123,31"), (Cells{{3, 1}}));
    EXPECT_TRUE(UIGuide::ParseBeads("").empty());
}

// A step pointing at a window that is not open, or at a part its window does not know, would
// cut an empty hole that takes every touch: it is skipped with a warning, the hole already cut
// stays, and the guide goes on.
TEST_F(GuideTest, AStepPointingAtNothingIsSkippedAndTheScreenStaysUsable) {
    ASSERT_NO_FATAL_FAILURE(LoadStages(StageReply(2)));
    auto* main = OpenLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    engine::LogCapture log;
    Director().StartGuide(4);
    ASSERT_TRUE(host.RunUntil([&] { return OverlayLoaded() && Director().guideStep == 5; }, 30));
    UIGuideCtrl* view = Overlay()->Ctrl();
    EXPECT_TRUE(Shown(view->buttonNext)) << "the runner reached the step after the skipped ones";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "points at nothing on the screen"), 3);
    ASSERT_EQ(Overlay()->masks.size(), 1u);
    const UIRect home = main->GetMaskRect("Home");
    EXPECT_EQ(Overlay()->masks.front()->SizeDelta(), (engine::Vec2{home.width, home.height}));
    EXPECT_FALSE(Shown(view->circle));
    EXPECT_FALSE(Shown(view->block));
    // The home part still takes a press.
    auto* filter = view->maskBlock->GetGameObject().GetComponent<engine::HoleRaycastFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_FALSE(filter->IsRaycastLocationValid({home.x, home.y}));
}

}  // namespace
