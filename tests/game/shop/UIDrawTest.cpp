// The gacha window: the carousel and its counters, the price checks, the draw request and its
// reply, the reveal driven frame by frame (intro, swipe or skip, single and ten reveals), the
// result and the draw history.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdDraw.pb.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Engine.h"
#include "game/config/ConstText.h"
#include "game/config/PropDraw.h"
#include "game/core/TimeUtils.h"
#include "game/player/RewardLogic.h"
#include "game/shop/DrawDataManager.h"
#include "game/shop/DrawHeroPort.h"
#include "game/shop/UIBuyDrawItem.h"
#include "game/shop/UIDraw.h"
#include "game/shop/UIDrawLog.h"
#include "game/ui/StandInArtMaker.h"
#include "tests/game/shop/ShopWindowTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;
using shoptest::DrawStateData;

namespace {

// isequip stays unset, which makes the result a hero. beads is the number of beads a hero met
// before turned into; a new hero has 0.
Proto::DrawData Hero(int32_t heroId, bool isNew = false, int32_t beads = 0) {
    Proto::DrawData d;
    d.set_heroid(heroId);
    d.set_newhero(isNew);
    d.set_fortunabead(beads);
    return d;
}

// The equip flag decides that equipid is read; heroid stays unset.
Proto::DrawData Equip(int32_t equipId) {
    Proto::DrawData d;
    d.set_isequip(true);
    d.set_equipid(equipId);
    return d;
}

// Results keep their order, so card i of the reveal shows results[i]. The draw state is always
// that of type 1, with sr and up as its new counters.
Proto::CmdDrawHeroRspMsg DrawReply(std::vector<Proto::DrawData> results, int32_t sr = 11, int32_t up = 1) {
    Proto::CmdDrawHeroRspMsg msg;
    for (auto& r : results) *msg.add_drawresult() = r;
    // One reward per reply, however many results it holds: a popup's reward count therefore tells
    // how many draws went into it, not how many cards.
    auto* reward = msg.add_rewards();
    reward->set_rewardtype(4);
    reward->set_rewardparam(10);
    reward->set_rewardnum(1);
    *msg.mutable_drawstate() = DrawStateData(1, sr, up);
    msg.set_drawcount(33);
    return msg;
}

// Takes the place of the new-hero window and notes which heroes it was asked to show. Its task
// ends at once, so the reveal that calls it is not held up.
class RecordingNewHero : public DrawHeroPort {
public:
    std::vector<int32_t> shown;
    engine::Task<void> ShowNewHero(int32_t heroId) override {
        shown.push_back(heroId);
        co_return;
    }
    void AddConstellation(int32_t, int32_t) override {}
};

// A draw test loads the draw state and the tickets, opens the window, sets the server's reply and
// presses a draw button. The reveal then goes through the phases of DrawCardState: AniBeforeClock,
// ClockWait until a swipe, AniAfterClock and Done, and the back button returns it to None. A skip
// press shortens the phase it is made in, and one made before the clock also passes over the
// swipe.
class UIDrawTest : public shoptest::ShopWindowTest {
protected:
    UIDrawTest() {
        // Both placeholders are kept in the template so that a check sees which arguments were
        // given: "t902(80,{1})" means that only the first was.
        for (int32_t id : {902, 907, 908, 909, 910}) messages->texts[id] = "t" + std::to_string(id) + "({0},{1})";
        // Guide steps of other windows are dropped, so the recorded list can be compared exactly.
        testsupport::StandIn<game::GuidePort>().checkNextStep = [this](int32_t, const std::string& text) {
            if (text.rfind("UIDraw,", 0) == 0) guide.push_back(text);
        };
        // newHeroes is initialised where it is declared, before this body runs, so the port
        // registered is not null.
        DrawHeroPort::Register(newHeroes);
    }
    // The time scale belongs to the engine, not to the window: a test that stops in the middle of
    // a skip would otherwise speed up the next one.
    ~UIDrawTest() override { engine::Engine::Get().SetTimeScale(1); }

    // Gives the view's figures clips of known lengths, so that the reveal takes frames.
    void GiveClips(UIDrawCtrl& view) {
        // The clips have no timelines and only take time: 0.3 s is about 19 frames of 16 ms, long
        // enough for a test to catch each phase.
        std::vector<engine::SkeletonClip> clips;
        for (const char* name : {"animation_1", "animation_2", "animation_3", "gacha", "danchou1", "danchou2", "danchou3",
                                 "danchou4", "shilian1", "shilian2", "sandian"})
            clips.emplace_back(name, 0.3f, std::vector<engine::SkeletonTimeline>{});
        auto data = std::make_shared<engine::SkeletonData>("draw", std::move(clips));
        // The figures share one skeleton that holds the clip names of them all, so whichever clip
        // a figure is told to play is found.
        for (auto* figure : {view.drawAni_Background, view.drawAni_Clock, view.drawAni_DrawTenSR, view.drawAni_DrawTen,
                             view.drawAni_OneTemplateN, view.drawAni_OneTemplateR, view.drawAni_OneTemplateSR,
                             view.drawAni_SRLightTemplate})
            figure->SetSkeletonData(data);
    }
    // Returns null when the window did not load. The clips are handed over before any draw starts,
    // since a reveal plays what its figures have at that time.
    UIDraw* Open() {
        auto* window = OpenLoaded<UIDraw>();
        if (!window) return nullptr;
        GiveClips(*window->Ctrl());
        return window;
    }
    // Steps 16 ms frames until the phase is reached (bounded).
    void RunUntilState(UIDraw& window, DrawCardState state, int maxFrames = 400) {
        // 400 frames are 6.4 s of play. Waits that start at a draw press pass 2000, because the
        // server's reply has to come before the first phase. On failure the phase it was stuck in
        // is printed as a number.
        ASSERT_TRUE(host.RunUntil([&] { return window.state == state; }, maxFrames)) << static_cast<int>(window.state);
    }
    // Taps the skip button once it is drawn (it is away for a frame between the phases).
    // False (and the test fails) when it is not drawn in time or cannot be pressed.
    [[nodiscard]] bool PressSkip(UIDraw& window) {
        auto& skip = window.Ctrl()->drawAni_ButtonSkip->GetGameObject();
        // Active in the hierarchy, not just by itself: a button under a hidden parent does not
        // count as drawn.
        if (!host.RunUntil([&] { return skip.ActiveInHierarchy(); }, 10)) {
            ADD_FAILURE() << "the skip button was not drawn";
            return false;
        }
        return driver.Press(skip);
    }
    // A drag over the clock, `dy` screen units up (negative: down).
    void Swipe(UIDraw& window, float dy = -300) {
        // The drag starts on the clock's own control. The default goes down, the way the clock
        // takes; a positive dy makes the refused upward swipe.
        const engine::Vec2 from = testsupport::UiDriver::Centre(window.Ctrl()->circleControl->GetGameObject());
        driver.Drag(from, {from.x, from.y + dy}, 6);
    }
    // Taps the carousel's cell of draw type `type`.
    [[nodiscard]] bool PressPool(UIDraw& window, int32_t type) {
        // Cells are matched by the type they show, not by their index, and only those in view are
        // searched. The cast relies on the carousel holding nothing but DrawPoolCell.
        for (auto* cell : window.Ctrl()->drawList->VisibleCells())
            if (static_cast<DrawPoolCell*>(cell)->shownType == type) return Press(cell);
        ADD_FAILURE() << "no cell of draw type " << type;
        return false;
    }

    std::vector<std::string> guide;
    std::shared_ptr<RecordingNewHero> newHeroes = std::make_shared<RecordingNewHero>();
};

// 0 loads no activity pool, 3001 loads one. Type 3 is on offer only in the second case, and the
// window then opens on it.
TEST_F(UIDrawTest, TheCarouselHoldsTheTypesOnOfferAndOpensOnTheActivityPoolWhenOneRuns) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    auto* window = Open();
    EXPECT_THAT(window->drawList, ElementsAre(1, 2));
    EXPECT_EQ(window->currentDraw, 1);
    // Closed before the second load, so that the next Open builds the carousel and picks its first
    // type anew.
    window->Close();

    ASSERT_NO_FATAL_FAILURE(LoadDraw(3001, 1));
    window = Open();
    EXPECT_THAT(window->drawList, ElementsAre(1, 2, 3));
    EXPECT_EQ(window->currentDraw, 3);
    auto& view = *window->Ctrl();
    EXPECT_TRUE(view.up->ActiveSelf());
    EXPECT_EQ(view.textDrawCountUp->Text(), "t909(曦光,{1})");  // the featured hero's name
    EXPECT_TRUE(view.refreshTimeRoot->ActiveSelf());

    // The activity pool ends on the server: type 3 leaves the carousel, type 1 is selected.
    Proto::CmdLoadDrawDataRspMsg reply;
    *reply.add_drawstates() = DrawStateData(1, 10, 1);
    *reply.add_drawstates() = DrawStateData(3, 0, 0);
    // The reply still has a state for type 3, so a state alone does not keep a type on offer:
    // without a running activity pool it leaves the list.
    server.Expect(CmdCode::LoadDrawData).Reply(0, reply);
    // The window stays open through the refresh and has to drop its selected type by itself.
    Run(DrawDataManager::Instance().DayRefresh());
    EXPECT_THAT(window->drawList, ElementsAre(1, 2));
    EXPECT_EQ(window->currentDraw, 1);
    EXPECT_FALSE(view.refreshTimeRoot->ActiveSelf());
}

TEST_F(UIDrawTest, TheCountersFollowTheSelectedTypeAndTheOwnedHeroes) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    auto* window = Open();
    auto& view = *window->Ctrl();
    EXPECT_EQ(view.textDrawCount->Text(), "t902(80,{1})");  // 90 − 10
    EXPECT_EQ(view.textDayDrawCount->Text(), "t910(5,2000)");
    EXPECT_TRUE(view.drawCountUp->ActiveSelf());
    EXPECT_EQ(view.textDrawCountUp->Text(), "t908(2,{1})");  // 3 − 1
    // Being in the map is what counts as owned, even with constellation 0. The loop covers the six
    // heroes of the pool, 1001 to 1006.
    for (int32_t id = 1001; id <= 1006; ++id) heroStore->constellationByHeroId[id] = 0;
    // The store was changed directly, with no message to the window, so the update is called by
    // hand.
    window->UpdateDrawCount();
    EXPECT_FALSE(view.drawCountUp->ActiveSelf()) << "every hero of the pool is owned";

    // Friendship draws have neither a guaranteed card nor a daily limit to show, so the three
    // counters go.
    ASSERT_TRUE(PressPool(*window, 2));  // friendship
    EXPECT_EQ(window->currentDraw, 2);
    EXPECT_FALSE(view.drawCount->ActiveSelf());
    EXPECT_FALSE(view.drawCountUp->ActiveSelf());
    EXPECT_FALSE(view.textDayDrawCount->GetGameObject().ActiveSelf());
    // Index 1 is the ten draw: 10 × 200 friend points = 2000. draw_2 is the result screen's pair
    // of buttons and has to show the same price.
    EXPECT_EQ(view.draw[1].textNum->Text(), "2000");
    EXPECT_EQ(view.draw_2[1].textNumR->Text(), "2000");
}

TEST_F(UIDrawTest, AnEndedActivityPoolCountsDownToZeroNotBelow) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(3001));
    host.Clock().SetUtcMs(TimeUtils::GetTime(PropDraw::Get(3001)->endTime) + 86'400'000);  // a day after the pool's end
    auto* window = Open();
    // The template is set after the window opened, so UpdateTime has to run again to use it. The
    // time left would be minus one day and is shown as zero.
    messages->texts[907] = "剩余{0}";
    window->UpdateTime();
    EXPECT_EQ(window->Ctrl()->textRefreshTime->Text(), "剩余00:00:00");
}

TEST_F(UIDrawTest, PriceChecksComeBeforeAnyRequest) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    // No coin and 100 friend points; with the 9 tickets of the next line, both the ten draw and a
    // friendship draw are out of reach.
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(0, 100));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 9)}));
    auto* window = Open();
    ASSERT_TRUE(Press(window->Ctrl()->draw[1].button));  // ten with 9 tickets: the ticket offer
    // The offer is a window of its own that needs some frames to load. It is cancelled next, so
    // that it does not lie over the carousel.
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyDrawItem>(); }, 30));
    ASSERT_TRUE(Press(Manager().GetUI<UIBuyDrawItem>()->Ctrl()->buttonCancel));

    ASSERT_TRUE(PressPool(*window, 2));
    EXPECT_EQ(window->currentDraw, 2);
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));  // 200 friend points needed, 100 held
    EXPECT_THAT(ShownErrors(), ElementsAre("802"));
    // A few frames let a request go out if one was made, so the zero below is not just a matter of
    // timing.
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 0);

    // Past the ticket offer with tickets still short, the coin decides.
    ASSERT_TRUE(PressPool(*window, 1));
    // Draw is called directly, past the button and its ticket offer. 9 tickets are one short of
    // ten and there is no coin to cover it, so 801 joins the 802 shown before.
    ASSERT_TRUE(Run(window->Draw(10)));
    EXPECT_THAT(ShownErrors(), ElementsAre("802", "801"));
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 0);
}

// In a guide, a draw that cannot start ends the guide, so that its mask leaves the offer or the
// error it would cover to the player; a draw that starts keeps it.
TEST_F(UIDrawTest, AGuidedDrawThatCannotStartEndsTheGuide) {
    int skipped = 0;
    // The guide is made to look active for the whole test, and skipGuide only counts its calls.
    // The count goes up by one for each draw that cannot start: ticket offer, friend points, then
    // coin.
    testsupport::StandIn<game::GuidePort>().inGuide = [] { return true; };
    testsupport::StandIn<game::GuidePort>().skipGuide = [&] { ++skipped; };
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetCurrencies(0, 100));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 9)}));
    auto* window = Open();
    ASSERT_TRUE(Press(window->Ctrl()->draw[1].button));  // ten with 9 tickets: the ticket offer
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIBuyDrawItem>(); }, 30));
    EXPECT_EQ(skipped, 1);
    ASSERT_TRUE(Press(Manager().GetUI<UIBuyDrawItem>()->Ctrl()->buttonCancel));

    ASSERT_TRUE(PressPool(*window, 2));
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));  // 200 friend points needed, 100 held
    EXPECT_EQ(skipped, 2);

    ASSERT_TRUE(PressPool(*window, 1));
    ASSERT_TRUE(Run(window->Draw(10)));  // tickets and coin short
    EXPECT_EQ(skipped, 3);
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 0);

    // The same window now makes a draw it can pay for. The count stays at 3 and the guide gets its
    // DrawStart step, the only one in the list, since the refused draws sent none.
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1003, true)}, 12, 2));
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));  // one of the 9 tickets: drawn
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    EXPECT_EQ(skipped, 3);
    EXPECT_THAT(guide, ElementsAre("UIDraw,DrawStart"));
}

TEST_F(UIDrawTest, ASingleDrawRevealsFrameByFrameAndItsResultOpensTheRewardPopup) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 5)}));
    auto* window = Open();
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1003, true)}, 12, 2));
    // The position is taken before the press, because the reveal lies over the button afterwards
    // and the second tap has to hit the same point of the screen.
    const engine::Vec2 drawAt = testsupport::UiDriver::Centre(window->Ctrl()->draw[0].button->GetGameObject());
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));
    driver.Touch(drawAt);  // a double tap, over the reveal that now covers it: one request
    host.RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    auto sent = Sent<Proto::CmdDrawHeroReqMsg>(CmdCode::DrawHero);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].poolid(), 1);
    EXPECT_EQ(sent[0].num(), 1);
    // 12 and 33 come from the reply, whose draw state and count replace those loaded at the start.
    EXPECT_EQ(DrawDataManager::Instance().FindState(1)->srCount, 12);
    EXPECT_EQ(DrawDataManager::Instance().drawCount, 33);
    EXPECT_TRUE(window->Ctrl()->cardDrawing->ActiveSelf());
    EXPECT_THAT(guide, ElementsAre("UIDraw,DrawStart"));

    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::ClockWait));
    // 30 frames are 0.48 s, longer than a 0.3 s clip, so the phase is really waiting and not just
    // playing to its end.
    host.RunFrames(30);
    EXPECT_EQ(window->state, DrawCardState::ClockWait) << "the clock waits for the swipe";
    Swipe(*window, 300);  // upwards: nothing
    EXPECT_EQ(window->state, DrawCardState::ClockWait);
    Swipe(*window);
    EXPECT_NE(window->state, DrawCardState::ClockWait);
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done));
    // Even a new hero gets no mark on a single card; the new-hero window, recorded by the port,
    // announces it.
    ASSERT_EQ(window->cards.size(), 1u);
    EXPECT_TRUE(window->cards[0]->flipped);
    EXPECT_FALSE(window->cards[0]->newMark->ActiveSelf()) << "a single draw marks no card";
    EXPECT_TRUE(window->cards[0]->ani) << "an R card keeps its effect";
    EXPECT_THAT(newHeroes->shown, ElementsAre(1003));
    // The guide hears of the start, the swipe and the end once each and in this order; a tutorial
    // step may wait on any of them.
    EXPECT_THAT(guide, ElementsAre("UIDraw,DrawStart", "UIDraw,Swipe", "UIDraw,DrawEnd"));

    ASSERT_TRUE(Press(window->Ctrl()->buttonBackDrawing));
    EXPECT_EQ(window->state, DrawCardState::None);
    EXPECT_TRUE(window->cards.empty());
    auto& queue = RewardLogic::Instance();
    // The popup may still be in the queue or be on screen already, depending on how far the frames
    // have run, so either will do.
    const bool queued = !queue.uiQueue.empty() || queue.rewardShowing;
    EXPECT_TRUE(queued);
}

// The clock the player is told to hold and pull down is drawn while the swipe is awaited (the
// window's own art, not the test's clips).
TEST_F(UIDrawTest, TheClockToPullDownIsDrawnWhileTheSwipeIsAwaited) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 5)}));
    // The art is installed before the window opens, and OpenLoaded is used in place of Open,
    // because GiveClips would put the test's clips over it.
    StandInArtMaker::Install(host.Assets());
    auto* window = OpenLoaded<UIDraw>();
    ASSERT_NE(window, nullptr);
    auto& clock = *window->Ctrl()->drawAni_Clock;
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1003, true)}));
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    host.RunFrames(2);
    // Two frames in, the phase has not moved on: the intro takes the length of a clip found in the
    // window's own art.
    EXPECT_EQ(window->state, DrawCardState::AniBeforeClock) << "the intro plays the clock's own clip";
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::ClockWait));
    EXPECT_TRUE(clock.GetGameObject().ActiveInHierarchy());
    auto* face = clock.GetGameObject().FindChild("picture");
    ASSERT_NE(face, nullptr);
    auto* picture = face->GetComponent<engine::Image>();
    ASSERT_TRUE(picture && picture->GetSprite() && picture->GetSprite()->standIn);
    EXPECT_EQ(picture->GetSprite()->standIn->says, "draw clock");
    Swipe(*window);
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done));
    EXPECT_FALSE(clock.GetGameObject().ActiveInHierarchy()) << "the clock goes once pulled";
}

TEST_F(UIDrawTest, ASkippedTenDrawTurnsEveryCardAndLeavesTheTimeScaleAtOne) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 10)}));
    auto* window = Open();
    std::vector<Proto::DrawData> results;
    // Nine N heroes and one piece of equipment that counts as SR, placed last so that it is card
    // 9.
    for (int i = 0; i < 9; ++i) results.push_back(Hero(1005));
    results.push_back(Equip(5103));  // quality 5: the SR burst
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply(results));
    ASSERT_TRUE(Press(window->Ctrl()->draw[1].button));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    ASSERT_TRUE(PressSkip(*window));
    // Skipping does not jump to the end; it runs the engine faster, so the phases still pass in
    // order.
    EXPECT_EQ(engine::Engine::Get().TimeScale(), UIDraw::SKIP_TIME_SCALE);
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniAfterClock));
    // The skip ends with its phase: the flag is cleared and the scale is back at 1 when the second
    // half begins. It also took the reveal past the clock without a swipe.
    EXPECT_FALSE(window->skipAnimation) << "the reveal can be skipped on its own";
    EXPECT_EQ(engine::Engine::Get().TimeScale(), 1);
    ASSERT_TRUE(PressSkip(*window));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done, 200));
    EXPECT_EQ(engine::Engine::Get().TimeScale(), 1);
    ASSERT_EQ(window->cards.size(), 10u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_TRUE(window->cards[i]->flipped) << i;
        // An N card gives its effect back after turning, so ani is null while the card itself
        // stays; R and SR cards keep theirs on the result screen.
        EXPECT_FALSE(window->cards[i]->ani) << "an N card's effect went back to its pool";
    }
    EXPECT_TRUE(window->cards[9]->ani);
    EXPECT_TRUE(window->cards[9]->ani2) << "an SR card adds its light";
    EXPECT_TRUE(window->HasSR());
    // HasSR reads drawDatas at each call. With the equipment, the last result, taken away, nine N
    // heroes are left.
    window->drawDatas.pop_back();
    EXPECT_FALSE(window->HasSR()) << "N heroes alone";
}

// A new hero revealed under a skip gets its window, though its art may not have loaded yet.
TEST_F(UIDrawTest, ANewHeroRevealedUnderASkipStillGetsItsWindow) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 10)}));
    auto* window = Open();
    std::vector<Proto::DrawData> results;
    for (int i = 0; i < 9; ++i) results.push_back(Hero(1005));
    // The new hero is the last card, so its turn comes while the second skip is still running.
    results.push_back(Hero(1003, true));
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply(results));
    ASSERT_TRUE(driver.Press(window->Ctrl()->draw[1].button->GetGameObject()));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    ASSERT_TRUE(PressSkip(*window));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniAfterClock));
    ASSERT_TRUE(PressSkip(*window));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done, 200));
    // Only the new hero is shown; the nine results before it are not marked new and ask for no
    // window.
    EXPECT_THAT(newHeroes->shown, ElementsAre(1003));
}

// A draw from the result screen keeps the rewards of the draw before: the popup shown when
// the drawing view closes holds both.
TEST_F(UIDrawTest, ADrawFromTheResultScreenKeepsTheRewardsOfTheOneBefore) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 5)}));
    auto* window = Open();
    // The second draw is pressed on the result screen's own draw buttons.
    for (auto* button : {window->Ctrl()->draw[0].button, window->Ctrl()->draw_2[0].button}) {
        // The reply is set once per round. Between the rounds the drawing view is not closed, and
        // the second button belongs to the result screen that the first draw left open.
        server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1005)}));
        ASSERT_TRUE(Press(button));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
        ASSERT_TRUE(PressSkip(*window));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniAfterClock));
        ASSERT_TRUE(PressSkip(*window));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done, 400));
    }
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 2);
    ASSERT_TRUE(driver.Press(window->Ctrl()->buttonBackDrawing->GetGameObject()));
    auto& queue = RewardLogic::Instance();
    // One popup for both draws, with two rewards in it, as each reply brings exactly one. A reveal
    // that dropped the earlier rewards would leave 1.
    ASSERT_EQ(queue.uiQueue.size(), 1u);
    EXPECT_EQ(queue.uiQueue.front().popup.rewards.size(), 2u);
}

// The popup after the draw explains what met heroes turned into only when a hero drawn was
// met before, naming the beads they became: a new hero's own bead needs no such words.
TEST_F(UIDrawTest, TheRewardPopupSaysMetHeroesTurnedIntoBeadsOnlyWhenOneWasMet) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 5)}));
    auto* window = Open();
    struct Case {
        bool newHero;
        const char* tip;
    };
    // The template has no placeholders: the bead's name and number are added after it, so 3 beads
    // give "t92003青岚之珠×3".
    messages->texts[ConstText::TEXT_DRAW_MET_HEROES_TIP] = "t92003";
    // The same hero is drawn twice, first as new without beads, then as met before with 3.
    for (const Case c : {Case{true, ""}, Case{false, "t92003青岚之珠×3"}}) {
        server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1003, c.newHero, c.newHero ? 0 : 3)}));
        ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
        ASSERT_TRUE(PressSkip(*window));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniAfterClock));
        ASSERT_TRUE(PressSkip(*window));
        ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::Done, 400));
        ASSERT_TRUE(driver.Press(window->Ctrl()->buttonBackDrawing->GetGameObject()));
        auto& queue = RewardLogic::Instance();
        ASSERT_EQ(queue.uiQueue.size(), 1u) << c.newHero;
        EXPECT_EQ(queue.uiQueue.front().popup.tip, c.tip) << c.newHero;
        // Emptied so that the next round's size of 1 counts its own popup only.
        queue.uiQueue.clear();
        host.RunFrames(3);
    }
}

TEST_F(UIDrawTest, AChangedActivityPoolStopsTheDrawAndRebuildsTheCarousel) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(3001));
    // The activity pool takes ticket item 14, not the 10 of the other draws. There are enough of
    // them, so the price is not what stops this draw.
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 14, 5)}));
    auto* window = Open();
    Proto::CmdLoadActivityPoolRspMsg pool;
    server.Expect(CmdCode::LoadActivityPool).Reply(0, pool);  // no activity pool any more
    // A draw on the activity pool asks for the running pool first. The empty reply differs from
    // the 3001 the window was opened with, so error 901 is shown and no draw request goes out.
    ASSERT_TRUE(Run(window->Draw(1)));
    EXPECT_THAT(ShownErrors(), ElementsAre("901"));
    EXPECT_EQ(server.Count(CmdCode::DrawHero), 0);
    EXPECT_THAT(window->drawList, ElementsAre(1, 2));
}

TEST_F(UIDrawTest, ClosingDuringASkipPutsTheTimeScaleBack) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 5)}));
    auto* window = Open();
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1005)}));
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
    ASSERT_TRUE(PressSkip(*window));
    // Closed while the skip still has the engine running fast. No later phase will come to put the
    // scale back, so closing has to do it.
    window->Close();
    host.RunFrames(5);
    EXPECT_EQ(engine::Engine::Get().TimeScale(), 1);
}

TEST_F(UIDrawTest, TheHistoryPagesWithinTheRepliesPageCountAndShowsOneLinePerResult) {
    // Log times are printed in the host's time zone; with UTC they read as they are written below.
    host.SetTimeZone("UTC");
    // 903 words an SR line and 905 an N line. {0} is the time, and the rest makes up the name and
    // what follows it.
    messages->texts[903] = "{0} SR {1}{2}{3}";
    messages->texts[905] = "{0} N {1}{2}{3}";
    Proto::CmdLoadDrawLogRspMsg page1;
    auto* log = page1.add_drawlogs();
    log->set_time(coretest::Utc(2026, 12, 1, 8, 30, 5));
    log->set_ishero(true);
    log->set_id(1005);
    log = page1.add_drawlogs();
    log->set_time(coretest::Utc(2026, 12, 1, 8, 30, 5));
    // ishero stays unset, which makes this id a piece of equipment. It shares its time with the
    // hero above, and both still get a line.
    log->set_id(5101);  // equipment of quality 3
    page1.set_page(1);
    page1.set_totalpage(2);
    server.Expect(CmdCode::LoadDrawLog).Reply(0, page1);
    auto* window = OpenLoaded<UIDrawLog>(std::make_shared<UIDrawLogParam>(1));
    ASSERT_NE(window, nullptr);
    // The window opens before its first page has arrived, so the page count is waited for before
    // the text is read.
    ASSERT_TRUE(host.RunUntilIo([&] { return window->totalPage == 2; }));
    const std::string text = window->Ctrl()->textLogs->Text();
    EXPECT_NE(text.find("2026-12-01 08:30:05 N 夜影金兰"), std::string::npos) << text;
    EXPECT_NE(text.find("N 赤鳞护符装备"), std::string::npos) << text;

    // There is no page before 1, so the press sends nothing. The count of 2 at the end would show
    // an extra request.
    ASSERT_TRUE(Press(window->Ctrl()->buttonLeft));  // page 1: nothing
    Proto::CmdLoadDrawLogRspMsg page2;
    page2.set_page(2);
    page2.set_totalpage(2);
    server.Expect(CmdCode::LoadDrawLog).Reply(0, page2);
    ASSERT_TRUE(Press(window->Ctrl()->buttonRight));
    ASSERT_TRUE(host.RunUntilIo([&] { return window->page == 2; }));
    // Page 2 has no entries, and the lines of page 1 must not stay on it.
    EXPECT_EQ(window->Ctrl()->textLogs->Text(), "");
    ASSERT_TRUE(Press(window->Ctrl()->buttonRight));  // last page: nothing
    host.RunFrames(3);
    // One request from opening and one from the single page turn that was possible. The second
    // asks for page 2 and keeps the draw type 1 given to the window.
    EXPECT_EQ(server.Count(CmdCode::LoadDrawLog), 2);
    auto sent = Sent<Proto::CmdLoadDrawLogReqMsg>(CmdCode::LoadDrawLog);
    EXPECT_EQ(sent[1].page(), 2);
    EXPECT_EQ(sent[1].drawtype(), 1);
}

TEST_F(UIDrawTest, TheTutorialFindsTheDrawButtonTheResultsCloseAndBack) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    auto* window = Open();
    const UIRect draw1 = window->GetMaskRect("Draw1");
    EXPECT_GT(draw1.width, 0);
    EXPECT_GT(draw1.height, 0);
    // The circle starts from the same rectangle as the mask and is 50 taller.
    const UIRect circle = window->GetCircleRect("Draw1");
    EXPECT_EQ(circle.x, draw1.x);
    EXPECT_EQ(circle.height, draw1.height + 50);
    // "OK" and "Back" have a size although no draw has been made and their results are not on
    // screen.
    EXPECT_GT(window->GetMaskRect("OK").width, 0);
    EXPECT_GT(window->GetMaskRect("Back").width, 0);
    // A name the window does not know gives an empty rectangle.
    EXPECT_EQ(window->GetMaskRect("Other"), UIRect{});
}

TEST_F(UIDrawTest, ATapOnTheSingleDrawButtonSendsTheDraw) {
    ASSERT_NO_FATAL_FAILURE(LoadDraw(0));
    // Exactly one ticket, the least that pays for a single draw: the tap must send the request and
    // not open the ticket offer.
    ASSERT_NO_FATAL_FAILURE(SetItems({shoptest::ItemData(1, 10, 1)}));
    auto* window = Open();
    server.Expect(CmdCode::DrawHero).Reply(0, DrawReply({Hero(1005)}));
    ASSERT_TRUE(Press(window->Ctrl()->draw[0].button));
    ASSERT_NO_FATAL_FAILURE(SeeRequests(CmdCode::DrawHero, 1));
    // Runs on until the reveal starts, which shows that the reply was taken as well as the request
    // sent.
    ASSERT_NO_FATAL_FAILURE(RunUntilState(*window, DrawCardState::AniBeforeClock, 2000));
}

}  // namespace
