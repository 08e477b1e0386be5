// The campaign map of the sample account, pressed where it is drawn on the running client's
// composition: from the main screen to the current chapter's map, out to the main map of
// chapters and into a chapter again, its stage marker starting the stage's story, the story's
// end completing the stage and the marker walking on to the next stage; and a side commission's
// marker on the main map leading to its chapter, its window and, through its story, its
// acceptance; the story replay window reached from the map, replaying a passed stage.

#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCommission.pb.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UICommission.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIPlot.h"
#include "game/campaign/UIRecall.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropStage.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIMain.h"
#include "game/playerui/UIReward.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using namespace game;

class CampaignMapWalkTest : public e2e::E2eSession {
protected:
    UIMapCtrl* OpenMapFromTheMainScreen() {
        EXPECT_TRUE(BootToHome());
        auto* main = ViewOf<UIMain>();
        EXPECT_NE(main, nullptr);
        if (!main) return nullptr;
        Tap(main->buttonMap);
        return UntilShown<UIMap>();
    }
    static DialogOption* FirstChoice(UIPlotCtrl& story) {
        if (!story.optionCover->ActiveSelf()) return nullptr;
        for (engine::GameObject* child : story.optionList->GetGameObject().Children())
            if (auto* option = child->GetComponent<DialogOption>(); option && child->ActiveSelf()) return option;
        return nullptr;
    }
    UIMap* Map() { return UIManager::Instance().GetUI<UIMap>(); }
    // Presses a map button and waits out the zoom between the two layers.
    void Switch(const engine::Button* button) {
        Tap(button);
        Play(UIMap::SWITCH_MS + 100);
        ASSERT_FALSE(UIManager::Instance().IsBlocked()) << "the switch gave input back";
    }
    // Taps the story on until it has ended, taking the first of any choices.
    void TapThroughTheStory() {
        for (int i = 0; i < 40 && ViewOf<UIPlot>(); ++i) {
            if (UIPlotCtrl* story = ViewOf<UIPlot>()) {
                if (DialogOption* choice = FirstChoice(*story))
                    Tap(choice->GetGameObject());
                else
                    Tap(story->buttonNext);
            }
            Play(600);
        }
        ASSERT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIPlot>(); })) << "the story did not end";
    }
};

TEST_F(CampaignMapWalkTest, TheMapLeadsToAChapterWhoseStageMarkerStartsTheStoryAndWalksOnAfterIt) {
    // Stage 4 is passed and stage 5, the first of chapter 2, is paid for: the map opens there.
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    EXPECT_EQ(Map()->GetMapId(), 2);
    EXPECT_EQ(view->plotMap->mapPlayer->stageId, 5);
    EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-1");
    EXPECT_FALSE(view->bigMapParent->ActiveSelf());
    // The tutorial's parts: the current stage's marker and the back button, where they are drawn.
    const auto inside = [](const UIRect& part, engine::Vec2 at) {
        return std::fabs(at.x - part.x) <= part.width / 2 && std::fabs(at.y - part.y) <= part.height / 2;
    };
    const UIRect current = Map()->GetMaskRect("CurrentPlot");
    EXPECT_TRUE(inside(current, testsupport::UiDriver::Centre(view->plotMap->mapPlayer->buttonStage->GetGameObject())));
    const UIRect back = Map()->GetMaskRect("Back");
    const engine::Vec2 backAt = testsupport::UiDriver::Centre(view->buttonBack->GetGameObject());
    EXPECT_NEAR(back.x, backAt.x, 1);
    EXPECT_NEAR(back.y, backAt.y, 1);
    EXPECT_GT(back.width, 0);
    EXPECT_EQ(Map()->GetMaskRect("Elsewhere"), UIRect{});

    // Out to the main map, where chapter 1 holds the commissions and chapter 2 the marker.
    Switch(view->buttonBigMap);
    EXPECT_EQ(view->mapState->CurrentState(), 0);
    EXPECT_TRUE(view->bigMapParent->ActiveSelf());
    EXPECT_FALSE(view->mapParent->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->bigMap->commissionPlayers.Markers().size(), 2u);
    EXPECT_EQ(view->bigMap->bigMapPlayerTransform->LocalPosition().x, 280.0f);  // chapter 2's point

    // Back on the main map returns to the chapter map last shown.
    Switch(view->buttonBack);
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    Switch(view->buttonBigMap);

    // Chapter 2's icon opens its map; its marker starts stage 5's story.
    ChapterIcon* chapter2 = nullptr;
    for (ChapterIcon* icon : view->bigMap->GetGameObject().GetComponentsInChildren<ChapterIcon>())
        if (icon->chapter == 2) chapter2 = icon;
    ASSERT_NE(chapter2, nullptr);
    EXPECT_EQ(chapter2->unlockedState->CurrentState(), 1);
    Switch(chapter2->buttonChapter);
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    EXPECT_EQ(Map()->GetMapId(), 2);
    Tap(view->plotMap->mapPlayer->buttonStage);
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_MAIN);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 5);

    // The story's end completes stage 5; once the rewards are gone the marker walks to stage 6
    // on the same chapter map.
    TapThroughTheStory();
    ASSERT_TRUE(Until([this] { return Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(Until([] { return StageDataManager::Instance().StageId == 5; }));
    UIRewardCtrl* rewards = UntilShown<UIReward>();
    ASSERT_NE(rewards, nullptr);
    Tap(rewards->buttonClose);
    const PropStage* next = PropStage::Get(6);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Until([&] { return view->plotMap->mapPlayer->stageId == 6 && !UIManager::Instance().IsBlocked(); }, 30000));
    const engine::Vec3 at = view->plotMap->mapPlayerTransform->LocalPosition();
    EXPECT_NEAR(at.x, static_cast<float>(next->x), 0.5f);
    EXPECT_NEAR(at.y, static_cast<float>(next->y), 0.5f);
    EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-2");
    EXPECT_EQ(view->mapState->CurrentState(), 1);

    // Back on a chapter map closes the window.
    Tap(view->buttonBack);
    EXPECT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIMap>(); }));
}

TEST_F(CampaignMapWalkTest, ACommissionMarkerLeadsToItsChapterAndItsWindowWhoseStoryAcceptsIt) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    // The commissions wait on chapter 1 while the window shows chapter 2.
    RedDotNode* badge = RedDotRoot::Instance().Path("BigMap/Commission");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->GetRedDotState());

    Switch(view->buttonBigMap);
    CommissionMapPlayer* onBigMap = view->bigMap->GetCommissionMapPlayer(2);
    ASSERT_NE(onBigMap, nullptr);
    Switch(onBigMap->buttonCommission);
    EXPECT_EQ(Map()->GetMapId(), 1);
    EXPECT_FALSE(badge->GetRedDotState()) << "no commission waits on another chapter now";

    // On chapter 1 the marker stands at the level's own place and opens the offered commission.
    CommissionMapPlayer* marker = view->plotMap->GetCommissionMapPlayer(2);
    ASSERT_NE(marker, nullptr);
    Play(100);
    ASSERT_TRUE(marker->inPosition);
    Tap(marker->buttonCommission);
    UICommissionCtrl* commission = UntilShown<UICommission>();
    ASSERT_NE(commission, nullptr);
    EXPECT_EQ(commission->commissionState->CurrentState(), 0);
    EXPECT_THAT(commission->textCommission->Text(), testing::StartsWith("切磋"));

    // Accepting starts the commission's story; its end sends the acceptance.
    Tap(commission->buttonAccept);
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_COMMISSION);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 2);
    TapThroughTheStory();
    ASSERT_TRUE(Until([this] { return Count(CmdCode::AcceptCommission) == 1; }));
    Proto::CmdAcceptCommissionReqMsg accepted;
    const auto sent = Requests(CmdCode::AcceptCommission);
    ASSERT_TRUE(accepted.ParseFromArray(sent.front().body.data(), static_cast<int>(sent.front().body.size())));
    EXPECT_EQ(accepted.commissionid(), 2);
    ASSERT_TRUE(Until([] {
        const CommissionState* state = CommissionDataManager::Instance().Find(2);
        return state && state->state == ConstCommission::COMMISSION_STATE_RECEIVED;
    }));
}

// The map's story replay button opens the replay window on the first chapter; a passed
// stage's go replays its story, which completes nothing and leaves the progress alone.
TEST_F(CampaignMapWalkTest, TheMapsReplayWindowReplaysAPassedStagesStory) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    Tap(view->buttonMemory);
    UIRecallCtrl* recall = UntilShown<UIRecall>();
    ASSERT_NE(recall, nullptr);
    ASSERT_TRUE(Until([&] { return !recall->stageList->VisibleCells().empty(); }));
    auto* first = dynamic_cast<RecallCell*>(recall->stageList->VisibleCells().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stageId, 1);
    ASSERT_TRUE(first->buttonGo->GetGameObject().ActiveInHierarchy());
    Tap(first->buttonGo.Get());
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_RECALL);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 1);
    TapThroughTheStory();
    EXPECT_EQ(Count(CmdCode::CompleteStage), 0);
    EXPECT_EQ(StageDataManager::Instance().StageId, 4);
    EXPECT_NE(UIManager::Instance().GetUI<UIRecall>(), nullptr) << "the replay returns to its window";
}

}  // namespace
