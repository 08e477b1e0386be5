// The campaign map of the sample account, pressed where it is drawn on the running client's
// composition: from the main screen to the current chapter's map, out to the main map of
// chapters and into a chapter again, its stage marker starting the stage's story, the story's
// end completing the stage and the marker walking on to the next stage; and a side commission's
// marker on the main map leading to its chapter, its window and, through its story, its
// acceptance; the story replay window reached from the map, replaying a passed stage; the
// chapter map panned by a drag within its edges; the top bar's energy refilling with time and
// its add button offering the purchase; the quest panel's name and claim; presses while the map
// pans on to the next stage, which land and end the pan; and the map after the last stage.

#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCommission.pb.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/EnergyBar.h"
#include "game/campaign/PlotLogic.h"
#include "game/campaign/PlotMap.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UICommission.h"
#include "game/campaign/UIMap.h"
#include "game/campaign/UIPlot.h"
#include "game/campaign/UIRecall.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropStage.h"
#include "engine/ui/EventSystem.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIMain.h"
#include "game/playerui/UIReward.h"
#include "game/shop/UIAddEnergy.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

using namespace game;

class CampaignMapWalkTest : public e2e::E2eSession {
protected:
    CampaignMapWalkTest() = default;
    explicit CampaignMapWalkTest(const std::function<void(nlohmann::json&)>& edit) : E2eSession("account.json", edit) {}

    UIMapCtrl* OpenMapFromTheMainScreen() {
        EXPECT_TRUE(BootToMainScreen());
        auto* main = ViewOf<UIMain>();
        EXPECT_NE(main, nullptr);
        if (!main) return nullptr;
        if (!Press(main->buttonMap)) return nullptr;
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
        ASSERT_TRUE(Press(button));
        Play(UIMap::SWITCH_MS + 100);
        ASSERT_FALSE(UIManager::Instance().IsBlocked()) << "the switch gave input back";
    }
    // The chapter map's stage marker, on `stage`, starts its story, which is pressed to its end;
    // once the stage is passed and its rewards are closed, the map begins its pan to the next.
    void PlayStage(UIMapCtrl& view, int32_t stage) {
        ASSERT_EQ(view.plotMap->mapPlayer->stageId, stage);
        const int completed = Count(CmdCode::CompleteStage);
        ASSERT_TRUE(Press(view.plotMap->mapPlayer->buttonStage));
        ASSERT_NE(UntilShown<UIPlot>(), nullptr);
        ASSERT_NO_FATAL_FAILURE(PressThroughTheStory());
        ASSERT_TRUE(Until([&] { return Count(CmdCode::CompleteStage) == completed + 1; }));
        ASSERT_TRUE(Until([stage] { return StageDataManager::Instance().StageId == stage; }));
        UIRewardCtrl* rewards = UntilShown<UIReward>();
        ASSERT_NE(rewards, nullptr);
        ASSERT_TRUE(Press(rewards->buttonClose));
    }
    // Taps the story on until it has ended, taking the first of any choices.
    void PressThroughTheStory() {
        for (int i = 0; i < 40 && ViewOf<UIPlot>(); ++i) {
            if (UIPlotCtrl* story = ViewOf<UIPlot>()) {
                if (DialogOption* choice = FirstChoice(*story))
                    ASSERT_TRUE(Press(choice->GetGameObject()));
                else
                    ASSERT_TRUE(Press(story->buttonNext));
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
    ASSERT_NO_FATAL_FAILURE(Switch(view->buttonBigMap));
    EXPECT_EQ(view->mapState->CurrentState(), 0);
    EXPECT_TRUE(view->bigMapParent->ActiveSelf());
    EXPECT_FALSE(view->mapParent->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->bigMap->commissionPlayers.Markers().size(), 2u);
    EXPECT_EQ(view->bigMap->bigMapPlayerTransform->LocalPosition().x, 280.0f);  // chapter 2's point

    // Back on the main map returns to the chapter map last shown.
    ASSERT_NO_FATAL_FAILURE(Switch(view->buttonBack));
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    ASSERT_NO_FATAL_FAILURE(Switch(view->buttonBigMap));

    // Chapter 2's icon opens its map; its marker starts stage 5's story.
    ChapterIcon* chapter2 = nullptr;
    for (ChapterIcon* icon : view->bigMap->GetGameObject().GetComponentsInChildren<ChapterIcon>())
        if (icon->chapter == 2) chapter2 = icon;
    ASSERT_NE(chapter2, nullptr);
    EXPECT_EQ(chapter2->unlockedState->CurrentState(), 1);
    ASSERT_NO_FATAL_FAILURE(Switch(chapter2->buttonChapter));
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    EXPECT_EQ(Map()->GetMapId(), 2);
    ASSERT_TRUE(Press(view->plotMap->mapPlayer->buttonStage));
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_MAIN);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 5);

    // The story's end completes stage 5; once the rewards are gone the marker walks to stage 6
    // on the same chapter map.
    ASSERT_NO_FATAL_FAILURE(PressThroughTheStory());
    ASSERT_TRUE(Until([this] { return Count(CmdCode::CompleteStage) == 1; }));
    ASSERT_TRUE(Until([] { return StageDataManager::Instance().StageId == 5; }));
    UIRewardCtrl* rewards = UntilShown<UIReward>();
    ASSERT_NE(rewards, nullptr);
    ASSERT_TRUE(Press(rewards->buttonClose));
    const PropStage* next = PropStage::Get(6);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Until([&] { return view->plotMap->mapPlayer->stageId == 6 && !UIManager::Instance().IsBlocked(); }, 30000));
    const engine::Vec3 at = view->plotMap->mapPlayerTransform->LocalPosition();
    EXPECT_NEAR(at.x, static_cast<float>(next->x), 0.5f);
    EXPECT_NEAR(at.y, static_cast<float>(next->y), 0.5f);
    EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-2");
    EXPECT_EQ(view->mapState->CurrentState(), 1);

    // Back on a chapter map closes the window.
    ASSERT_TRUE(Press(view->buttonBack));
    EXPECT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIMap>(); }));
}

// A press while the marker pans to the next stage is not lost: it goes to what it was on (the
// replay window's button opens it), and the pan ends there and then, the marker on the next
// stage and the map where the press found it; a press on the map itself ends the pan the same way.
TEST_F(CampaignMapWalkTest, APressWhileTheMapPansToTheNextStageLandsAndEndsThePanWhereTheMapStands) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    engine::Transform& map = view->plotMap->GetTransform();
    const auto* viewport = engine::RectOf(view->mapParent->GetGameObject());
    for (const int32_t stage : {5, 6}) {
        SCOPED_TRACE(stage);
        const PropStage* from = PropStage::Get(stage);
        const PropStage* to = PropStage::Get(stage + 1);
        ASSERT_TRUE(from && to && from->map == to->map);
        ASSERT_NO_FATAL_FAILURE(PlayStage(*view, stage));
        // The marker is on its way.
        engine::Transform& marker = *view->plotMap->mapPlayerTransform;
        ASSERT_TRUE(Until([&] { return Map()->Panning() && marker.LocalPosition().x > static_cast<float>(from->x) + 5; }, 30000));
        const engine::Vec3 pressedAt = map.LocalPosition();
        if (stage == 5) {
            ASSERT_TRUE(Press(view->buttonMemory));
            UIRecallCtrl* recall = UntilShown<UIRecall>();
            ASSERT_NE(recall, nullptr) << "the press opened the replay window";
            ASSERT_TRUE(Press(recall->buttonBack));
            ASSERT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIRecall>(); }));
        } else {
            // A point of the viewport that no marker covers: its lower left.
            const auto area = viewport->WorldRect();
            client.ui.Touch({area.x + area.width * 0.15f, area.y + area.height * 0.2f});
        }
        ASSERT_TRUE(Until([&] { return !Map()->Panning(); }));
        EXPECT_EQ(view->plotMap->mapPlayer->stageId, stage + 1);
        EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-" + std::to_string(to->number));
        EXPECT_NEAR(marker.LocalPosition().x, static_cast<float>(to->x), 0.5f);
        EXPECT_NEAR(marker.LocalPosition().y, static_cast<float>(to->y), 0.5f);
        EXPECT_FLOAT_EQ(view->plotMap->mapPlayer->textStageNo->Alpha(), 1) << "its title shown again";
        const engine::Vec3 ended = map.LocalPosition();
        EXPECT_NEAR(ended.x, pressedAt.x, 10);
        EXPECT_NEAR(ended.y, pressedAt.y, 10);
        Play(3000);
        EXPECT_EQ(map.LocalPosition().x, ended.x) << "the map stays where the press found it";
        EXPECT_EQ(map.LocalPosition().y, ended.y);
        EXPECT_FALSE(UIManager::Instance().IsBlocked());
    }
}

TEST_F(CampaignMapWalkTest, ACommissionMarkerLeadsToItsChapterAndItsWindowWhoseStoryAcceptsIt) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    // The commissions wait on chapter 1 while the window shows chapter 2.
    RedDotNode* badge = RedDotRoot::Instance().Path("BigMap/Commission");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->GetRedDotState());

    ASSERT_NO_FATAL_FAILURE(Switch(view->buttonBigMap));
    CommissionMapPlayer* onBigMap = view->bigMap->GetCommissionMapPlayer(2);
    ASSERT_NE(onBigMap, nullptr);
    ASSERT_NO_FATAL_FAILURE(Switch(onBigMap->buttonCommission));
    EXPECT_EQ(Map()->GetMapId(), 1);
    EXPECT_FALSE(badge->GetRedDotState()) << "no commission waits on another chapter now";

    // On chapter 1 the marker stands at the level's own place and opens the offered commission.
    CommissionMapPlayer* marker = view->plotMap->GetCommissionMapPlayer(2);
    ASSERT_NE(marker, nullptr);
    Play(100);
    ASSERT_TRUE(marker->inPosition);
    ASSERT_TRUE(Press(marker->buttonCommission));
    UICommissionCtrl* commission = UntilShown<UICommission>();
    ASSERT_NE(commission, nullptr);
    EXPECT_EQ(commission->commissionState->CurrentState(), 0);
    EXPECT_THAT(commission->textCommission->Text(), testing::StartsWith("切磋"));

    // Accepting starts the commission's story; its end sends the acceptance.
    ASSERT_TRUE(Press(commission->buttonAccept));
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_COMMISSION);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 2);
    ASSERT_NO_FATAL_FAILURE(PressThroughTheStory());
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
    ASSERT_TRUE(Press(view->buttonMemory));
    UIRecallCtrl* recall = UntilShown<UIRecall>();
    ASSERT_NE(recall, nullptr);
    ASSERT_TRUE(Until([&] { return !recall->stageList->VisibleCells().empty(); }));
    auto* first = dynamic_cast<RecallCell*>(recall->stageList->VisibleCells().front());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stageId, 1);
    ASSERT_TRUE(first->buttonGo->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(Press(first->buttonGo.Get()));
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_RECALL);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 1);
    ASSERT_NO_FATAL_FAILURE(PressThroughTheStory());
    EXPECT_EQ(Count(CmdCode::CompleteStage), 0);
    EXPECT_EQ(StageDataManager::Instance().StageId, 4);
    EXPECT_NE(UIManager::Instance().GetUI<UIRecall>(), nullptr) << "the replay returns to its window";
}

// The chapter map follows the finger and stops at its edges, where no gap shows in the
// viewport.
TEST_F(CampaignMapWalkTest, TheChapterMapPansUnderTheFingerWithinItsEdges) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    engine::Transform& map = view->plotMap->GetTransform();
    const engine::Vec3 before = map.LocalPosition();
    // A point of the viewport that no marker covers: its lower left.
    const auto* viewport = engine::RectOf(view->mapParent->GetGameObject());
    const auto area = viewport->WorldRect();
    const engine::Vec2 from{area.x + area.width * 0.15f, area.y + area.height * 0.2f};
    const engine::Vec3 a = view->mapParent->GetTransform().InverseTransformPoint({from.x, from.y, 0});
    const engine::Vec3 b = view->mapParent->GetTransform().InverseTransformPoint({from.x + 60, from.y + 40, 0});
    client.ui.Drag(from, {from.x + 60, from.y + 40}, 6);
    EXPECT_NEAR(map.LocalPosition().x - before.x, b.x - a.x, 0.5f);
    EXPECT_NEAR(map.LocalPosition().y - before.y, b.y - a.y, 0.5f);
    EXPECT_EQ(Map()->GetMapId(), 2) << "a drag opens nothing";

    // Far past the edges: the map stops where its clamp holds it, in the drag's direction.
    const engine::Vec2 far{from.x + area.width * 0.8f, from.y + area.height * 0.7f};
    const float sx = b.x > a.x ? 1e6f : -1e6f, sy = b.y > a.y ? 1e6f : -1e6f;
    client.ui.Drag(from, far, 10);
    const engine::Vec3 stop = Map()->ConstrainPlotMapPosition(sx, sy, 0);
    EXPECT_NEAR(map.LocalPosition().x, stop.x, 0.5f);
    EXPECT_NEAR(map.LocalPosition().y, stop.y, 0.5f);
    EXPECT_NE(stop.x, before.x);
    client.ui.Drag(far, from, 10);
    client.ui.Drag(far, from, 10);
    const engine::Vec3 other = Map()->ConstrainPlotMapPosition(-sx, -sy, 0);
    EXPECT_NEAR(map.LocalPosition().x, other.x, 0.5f);
    EXPECT_NEAR(map.LocalPosition().y, other.y, 0.5f);

    // While the map switches to the main map, a drag moves nothing.
    const engine::Vec3 held = map.LocalPosition();
    ASSERT_TRUE(Press(view->buttonBigMap));
    client.ui.Drag(from, {from.x + 60, from.y + 40}, 3);
    EXPECT_EQ(map.LocalPosition().x, held.x);
    EXPECT_EQ(map.LocalPosition().y, held.y);
}

// The top bar shows the energy over its cap, counts up as the recovery interval passes on
// the device clock, and its add button offers the purchase.
TEST_F(CampaignMapWalkTest, TheEnergyBarShowsAndRefillsOnTheMap) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    auto* bar = view->GetGameObject().GetComponentInChildren<EnergyBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetGameObject().ActiveInHierarchy());
    const int32_t energy = StageDataManager::Instance().Energy();
    const int32_t cap = StageDataManager::Instance().MaxEnergy();
    ASSERT_LT(energy, cap) << "the sample account has energy to regain";
    EXPECT_EQ(bar->textEnergy->Text(), std::to_string(energy) + "/" + std::to_string(cap));

    const int64_t interval = StageDataManager::Instance().EnergyUpdateInterval() * int64_t{1000};
    host.Clock().SetUtcMs(host.Clock().UtcNowMs() + interval);
    Play(1100);
    EXPECT_EQ(bar->textEnergy->Text(), std::to_string(energy + 1) + "/" + std::to_string(cap));

    ASSERT_TRUE(Press(bar->buttonAdd.Get()));
    EXPECT_NE(UntilShown<UIAddEnergy>(), nullptr);
}

// The bottom panel names the main quest; its claim shows only once the quest is completable.
TEST_F(CampaignMapWalkTest, TheMapsQuestPanelNamesTheMainQuestAndOffersItsClaimOnlyWhenDone) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->questObject->ActiveSelf());
    EXPECT_FALSE(view->textQuestName->Text().empty());
    EXPECT_EQ(view->textQuestName->Text(), ViewOf<UIMain>() ? ViewOf<UIMain>()->textQuestName->Text() : "");
    EXPECT_TRUE(view->buttonQuestGo->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view->buttonQuestComplete->GetGameObject().ActiveInHierarchy()) << "the quest is in progress";
}

// The veteran account with every stage but the last passed.
class LastStageMapTest : public CampaignMapWalkTest {
protected:
    LastStageMapTest()
        : CampaignMapWalkTest([](nlohmann::json& account) { account["replies"]["LoadStageData"]["stageId"] = 6; }) {}
};

// The veteran account a stage before the end of chapter 1.
class ChapterChangeMapTest : public CampaignMapWalkTest {
protected:
    ChapterChangeMapTest()
        : CampaignMapWalkTest([](nlohmann::json& account) { account["replies"]["LoadStageData"]["stageId"] = 3; }) {}
};

// The pan on to the next chapter (out to the main map, the marker's travel to the chapter's
// point, into its map) takes a press too: the press lands, and the pan ends on the new chapter's
// map as its switch would.
TEST_F(ChapterChangeMapTest, APressWhileTheMapGoesOnToTheNextChapterLandsAndEndsOnItsMap) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Map()->GetMapId(), 1);
    ASSERT_NO_FATAL_FAILURE(PlayStage(*view, 4));
    // On the main map, the marker travelling to chapter 2's point.
    engine::Transform& traveller = *view->bigMap->bigMapPlayerTransform;
    ASSERT_TRUE(Until(
        [&] {
            return Map()->Panning() && view->bigMapParent->ActiveSelf() && !view->mapParent->GetGameObject().ActiveSelf() &&
                   traveller.LocalPosition().x > -300;
        },
        30000));
    ASSERT_TRUE(Press(view->buttonMemory));
    ASSERT_NE(UntilShown<UIRecall>(), nullptr) << "the press opened the replay window";
    ASSERT_TRUE(Press(ViewOf<UIRecall>()->buttonBack));
    ASSERT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIRecall>(); }));
    ASSERT_TRUE(Until([&] { return !Map()->Panning(); }));
    EXPECT_EQ(Map()->GetMapId(), 2);
    EXPECT_EQ(view->mapState->CurrentState(), 1);
    EXPECT_FALSE(view->bigMapParent->ActiveSelf());
    EXPECT_TRUE(view->mapParent->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(view->mapParent->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(view->plotMap->mapPlayer->stageId, 5);
    EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-1");
    EXPECT_FALSE(UIManager::Instance().IsBlocked());
    // The chapter shown takes presses as any other: its marker starts stage 5.
    ASSERT_TRUE(Press(view->plotMap->mapPlayer->buttonStage));
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 5);
}

// After the last stage of the story its marker stays on it, shown passed, and the chapter's end
// says that the story goes on later; a chapter played through leads to the next one. The map
// opened with every stage passed shows the chapters, each of which shows its last stage.
TEST_F(LastStageMapTest, TheLastStagePassedStaysOnItsMapWithTheWayOnFromItsChapter) {
    UIMapCtrl* view = OpenMapFromTheMainScreen();
    ASSERT_NE(view, nullptr);
    PlotMapPlayer& marker = *view->plotMap->mapPlayer;
    ChapterEnd& end = *view->plotMap->chapterEnd;
    EXPECT_EQ(marker.stageId, 7);
    EXPECT_FALSE(marker.passedObj->ActiveSelf());
    EXPECT_FALSE(end.GetGameObject().ActiveSelf());
    ASSERT_NO_FATAL_FAILURE(PlayStage(*view, 7));
    ASSERT_TRUE(Until([] { return !UIManager::Instance().IsBlocked(); }));
    Play(1000);

    const PropStage* last = PropStage::Get(7);
    ASSERT_TRUE(view->plotMap->mapPlayerTransform->GetGameObject().ActiveInHierarchy()) << "the last stage stays on its map";
    EXPECT_EQ(marker.stageId, 7);
    EXPECT_EQ(marker.textStageNo->Text(), "2-3");
    EXPECT_TRUE(marker.passedObj->ActiveInHierarchy());
    EXPECT_NEAR(view->plotMap->mapPlayerTransform->LocalPosition().x, static_cast<float>(last->x), 0.5f);
    ASSERT_TRUE(end.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(end.textNext->Text(), "故事未完待续");
    EXPECT_EQ(end.nextState->CurrentState(), ChapterEnd::STATE_NONE);
    EXPECT_FALSE(end.buttonNext->IsInteractable());
    EXPECT_TRUE(engine::EventSystem::Current()->PressPoint(end.buttonNext->GetGameObject())) << "drawn in the viewport";

    // The passed stage's marker replays its story and completes nothing.
    ASSERT_TRUE(Press(marker.buttonStage));
    ASSERT_NE(UntilShown<UIPlot>(), nullptr);
    EXPECT_EQ(PlotLogic::Instance().plotMode, ConstPlot::PLOT_MODE_RECALL);
    EXPECT_EQ(PlotLogic::Instance().plotParam, 7);
    ASSERT_NO_FATAL_FAILURE(PressThroughTheStory());
    EXPECT_EQ(Count(CmdCode::CompleteStage), 1);

    // Chapter 1, played through: its last stage, and the way to chapter 2.
    ASSERT_NO_FATAL_FAILURE(Switch(view->buttonBigMap));
    ChapterIcon* chapter1 = nullptr;
    for (ChapterIcon* icon : view->bigMap->GetGameObject().GetComponentsInChildren<ChapterIcon>())
        if (icon->chapter == 1) chapter1 = icon;
    ASSERT_NE(chapter1, nullptr);
    ASSERT_NO_FATAL_FAILURE(Switch(chapter1->buttonChapter));
    EXPECT_EQ(Map()->GetMapId(), 1);
    EXPECT_EQ(marker.textStageNo->Text(), "1-4");
    EXPECT_TRUE(marker.passedObj->ActiveInHierarchy());
    ASSERT_TRUE(end.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(end.textNext->Text(), "下一章：远征");
    EXPECT_EQ(end.nextState->CurrentState(), ChapterEnd::STATE_OPEN);
    ASSERT_NO_FATAL_FAILURE(Switch(end.buttonNext));
    EXPECT_EQ(Map()->GetMapId(), 2);
    EXPECT_EQ(marker.textStageNo->Text(), "2-3");

    // Opened again with every stage passed, the map shows the chapters; chapter 2 its last stage.
    ASSERT_TRUE(Press(view->buttonBack));
    ASSERT_TRUE(Until([] { return !UIManager::Instance().GetUI<UIMap>(); }));
    auto* main = ViewOf<UIMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Press(main->buttonMap));
    view = UntilShown<UIMap>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mapState->CurrentState(), 0);
    ChapterIcon* chapter2 = nullptr;
    for (ChapterIcon* icon : view->bigMap->GetGameObject().GetComponentsInChildren<ChapterIcon>())
        if (icon->chapter == 2) chapter2 = icon;
    ASSERT_NE(chapter2, nullptr);
    ASSERT_NO_FATAL_FAILURE(Switch(chapter2->buttonChapter));
    EXPECT_TRUE(view->plotMap->mapPlayerTransform->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(view->plotMap->mapPlayer->textStageNo->Text(), "2-3");
    EXPECT_TRUE(view->plotMap->chapterEnd->GetGameObject().ActiveInHierarchy());
}

}  // namespace
