// The hero list, hero window, rank-up and reveal windows: what they show and what they send.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayer.pb.h"
#include "CmdSkill.pb.h"
#include "game/config/PropElement.h"
#include "game/config/PropSkill.h"
#include "game/hero/HeroCard.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UIHeroList.h"
#include "game/hero/UIHeroRankUp.h"
#include "game/hero/UINewHero.h"
#include "game/player/PlayerDataManager.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/PortStandIns.h"
#include "tests/support/NetWaits.h"

using namespace game;
using herotest::HeroData;
using herotest::Roster;
using herotest::TeamData;

namespace {

// Drives the hero windows through presses on what is drawn, then checks the texts and states shown
// and the requests the scripted server receives. Most tests first load a player and a three-hero
// roster, open the list and reach the hero window by pressing a cell, so the selection held in
// HeroLogic is made the way a player makes it. Replies are scripted before the press that sends
// the request, and the host is then run until the result shows. Calls to the guide port are
// collected in the fixture for the level-up tests.
class HeroWindowsTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        // The wrapper is needed because a fatal assertion inside a called function returns only
        // from that function; without it the setup would go on with no tables, connection or
        // window root.
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(InitUI());
        // Text 4 lists the Chinese numerals from zero, so position 1 is 一. With 402 and 403 it
        // gives the rank names expected later: 一星 for rank 1 and 一星一阶 for rank 2.
        messages->texts[4] = "零一二三四五六七八九十";
        messages->texts[402] = "{0}星";
        messages->texts[403] = "{0}阶";
        messages->texts[404] = "玩家等级{0}级解锁";
        messages->texts[405] = "收集：{0}/{1}";
        messages->texts[2302] = "需先激活{0}：{1}";
        messages->texts[2303] = "激活";
        // Records each report in call order. The lambda captures the fixture, so the port must not
        // be called after the fixture is gone.
        testsupport::StandIn<game::GuidePort>().checkNextStep = [this](int32_t condition, const std::string& text) {
            guide.emplace_back(condition, text);
        };
    }
    void LoadPlayer(int32_t level) {
        Proto::CmdLoadPlayerDataRspMsg reply;
        reply.mutable_player()->set_id(1);
        reply.mutable_player()->set_level(level);
        server.Expect(CmdCode::LoadPlayerData).Reply(0, reply);
        auto task = PlayerDataManager::Instance().LoadData();
        ASSERT_TRUE(Finish(task));
        ASSERT_TRUE(task.Result());
    }
    // 11: 1001 (fire, quality 3) level 10; 12: 1002 (water) level 20 (the cap); 13: 1003 (wind).
    void Join(int32_t heroExp, int32_t playerLevel) {
        ASSERT_NO_FATAL_FAILURE(LoadPlayer(playerLevel));
        // Only hero 12 stands in the battle team, which puts it first in the default order. The
        // last argument is the shared hero exp pool, the amount that level-ups draw on.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 10, 1, {}, 1), HeroData(12, 1002, 20), HeroData(13, 1003)},
                                         {TeamData(1, {12}, {{0, 12}})}, 1, heroExp)));
    }
    // The hero list, then a press on the hero's cell.
    [[nodiscard]] UIHeroInfo* OpenInfoOn(int64_t uid) {
        // A hero's position in HeroLogic's list serves as its cell index. A uid that is not in the
        // list presses nothing, and the result is null once the wait for the window runs out.
        auto* list = OpenLoaded<UIHeroList>();
        if (!list) return nullptr;
        auto& heroList = HeroLogic::Instance().heroList;
        for (size_t i = 0; i < heroList.size(); ++i)
            if (heroList[i]->hero->heroUid == uid && !Press(CellAt<HeroCell>(list->Ctrl()->heroList, static_cast<int32_t>(i))))
                return nullptr;
        return WaitLoaded<UIHeroInfo>();
    }
    // The shown strip cell of filter entry `index`.
    ElementFilterCell* StripCell(UIHeroList& list, int32_t index) {
        // The cell must be shown at the time of the call, otherwise the test fails, so callers let
        // the strip settle between presses.
        return CellAt<ElementFilterCell>(list.Ctrl()->elementFilterList, index);
    }
    std::vector<std::pair<int32_t, std::string>> guide;
};

TEST_F(HeroWindowsTest, TheListFiltersByElementAndCountsOwnedAgainstDeployed) {
    ASSERT_NO_FATAL_FAILURE(Join(0, 1));
    auto* list = OpenLoaded<UIHeroList>();
    ASSERT_NE(list, nullptr);
    auto& view = *list->Ctrl();
    EXPECT_EQ(view.heroList->ItemCount(), 3);
    // The count is owned heroes against the maximum; the same string is expected again under the
    // fire filter, because filtering does not change it.
    const std::string count = "收集：3/" + std::to_string(HeroLogic::GetHeroMaxCount());
    EXPECT_EQ(view.textHeroCount->Text(), count);
    EXPECT_EQ(view.textElement->Text(), "金兰");
    // The strip opens with its button; a fold while it moves is ignored.
    EXPECT_FALSE(view.elementFilterList->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(Press(view.buttonExpand));
    EXPECT_TRUE(list->moving);
    ASSERT_TRUE(Press(view.buttonFold));
    // The position is read only after the movement has ended; during it the side panel would still
    // be on its way to sideExpandX.
    ASSERT_TRUE(host.RunUntil([&] { return !list->moving; }, 40, 50));
    EXPECT_EQ(view.sideState->CurrentState(), 0);
    EXPECT_FLOAT_EQ(view.side->AnchoredPosition().x, UIHeroList::sideExpandX);
    // The entries are 0 (all), light, dark, fire ...: each press turns the wheel one entry on.
    for (int32_t entry = 1; entry <= 3; ++entry) {
        ASSERT_TRUE(Press(StripCell(*list, entry)));
        host.RunFrames(6, 100);
    }
    ASSERT_EQ(view.heroList->ItemCount(), 1);
    EXPECT_EQ(HeroLogic::Instance().heroList[0]->hero->heroUid, 11);
    // Strip positions are not element ids: entry 3 of the strip is fire, whose table id is 1.
    EXPECT_EQ(view.textElement->Text(), PropElement::Get(1)->name);
    EXPECT_EQ(view.textHeroCount->Text(), count);
    for (int32_t entry = 2; entry >= 0; --entry) {
        ASSERT_TRUE(Press(StripCell(*list, entry)));
        host.RunFrames(6, 100);
    }
    EXPECT_EQ(view.textElement->Text(), "金兰");
    EXPECT_EQ(view.heroList->ItemCount(), 3);

    // The tutorial's hero highlight brings that hero to the front and frames its cell.
    const UIRect rect = list->GetHeroMaskRect(1003);
    // GetHeroMaskRect is more than a query: it reorders HeroLogic's list. Hero 13 is not first by
    // itself, since 12 leads as the battle team's member.
    EXPECT_EQ(HeroLogic::Instance().heroList[0]->hero->heroUid, 13);
    const HeroCell* cell = list->FindCell(1003);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Index, 0);
    EXPECT_FLOAT_EQ(rect.width, engine::RectOf(*cell)->Size().x);
    // With vertical scrolling off, the framed cell stays under the rectangle that was just
    // returned.
    EXPECT_FALSE(view.heroList->scrollRect->vertical);

    // The team button closes the list and starts the team setup.
    bool teamSetup = false;
    testsupport::StandIn<game::HeroTeamPort>().openTeamSetting = [&] { teamSetup = true; };
    ASSERT_TRUE(Press(view.buttonTeam));
    // The port is called within the press itself, while the closed window is looked for only after
    // one more step.
    EXPECT_TRUE(teamSetup);
    host.Step();
    EXPECT_FALSE(IsOpen<UIHeroList>());
}

TEST_F(HeroWindowsTest, TheHeroWindowShowsTheCachedKeysAndTheLevelTabStates) {
    ASSERT_NO_FATAL_FAILURE(Join(5000, 1));
    auto* info = OpenInfoOn(11);
    ASSERT_NE(info, nullptr);
    const HeroSortData& keys = HeroLogic::Instance().selectedHero->GetSortData();
    // The expected texts are built from the selected entry's cached keys, so this checks that the
    // window agrees with the list rather than checking the numbers themselves.
    EXPECT_EQ(info->Ctrl()->textAttack->Text(), std::to_string(keys.attack));
    EXPECT_EQ(info->Ctrl()->textHeroStore->Text(), "评分 " + std::to_string(keys.score));
    EXPECT_EQ(info->Ctrl()->textTitle->Text(), "等级：10");
    // Row 11 needs player level 5: state 1 with text 404; the button stays.
    EXPECT_EQ(info->Ctrl()->levelUpState->CurrentState(), 1);
    EXPECT_EQ(info->Ctrl()->textStageLimit->Text(), "玩家等级5级解锁");
    EXPECT_TRUE(info->Ctrl()->buttonLevelUp->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->needExpState->CurrentState(), 0);

    // Level-up: the request, the server's level, the guide report.
    Proto::CmdLevelUpHeroRspMsg reply;
    reply.set_level(11);
    reply.set_heroexp(3800);
    // The player level limit shown above does not stop the press: the button is active, the
    // request goes out at player level 1, and the level in the reply is what the title shows.
    server.Expect(CmdCode::LevelUpHero).Reply(0, reply);
    ASSERT_TRUE(Press(info->Ctrl()->buttonLevelUp));
    ASSERT_TRUE(host.RunUntilIo([&] { return info->Ctrl()->textTitle->Text() == "等级：11"; }));
    EXPECT_THAT(guide, testing::Contains(std::pair<int32_t, std::string>{4, "UIHeroInfo,LevelUp"}));

    // The previous page (12, first in the default order as the battle team's) is at the cap:
    // state 2, no button.
    ASSERT_TRUE(Press(info->Ctrl()->buttonPrev));
    EXPECT_EQ(HeroLogic::Instance().selectedHero->hero->heroUid, 12);
    EXPECT_EQ(info->Ctrl()->levelUpState->CurrentState(), 2);
    EXPECT_FALSE(info->Ctrl()->buttonLevelUp->GetGameObject().ActiveSelf());
}

TEST_F(HeroWindowsTest, AShortPoolShowsError401AndStillReportsToTheGuide) {
    // Player level 5 meets the requirement of row 11, so the pool of 10 is the only thing that
    // stands in the way.
    ASSERT_NO_FATAL_FAILURE(Join(10, 5));
    auto* info = OpenInfoOn(11);
    ASSERT_TRUE(Press(info->Ctrl()->buttonLevelUp));
    // A few frames give a wrongly sent request time to arrive before the count is checked to be
    // zero.
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::LevelUpHero), 0);
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"401"}));
    EXPECT_THAT(guide, testing::Contains(std::pair<int32_t, std::string>{4, "UIHeroInfo,LevelUp"}));
}

TEST_F(HeroWindowsTest, RankUpGoesThroughTheConfirmWindowAndItsCompletionView) {
    ASSERT_NO_FATAL_FAILURE(Join(0, 1));
    // The stock equals the price, the smallest amount that should pass.
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 1, 10}}));  // quality 3 at rank 1 needs 10 of item 1
    testsupport::StandIn<game::ExploreModesPort>().isUnlock = [](int32_t) { return true; };
    auto* info = OpenInfoOn(11);
    ASSERT_TRUE(Press(info->Ctrl()->buttonRank));
    EXPECT_EQ(info->Ctrl()->rankUpState->CurrentState(), 0);
    EXPECT_EQ(info->Ctrl()->costCellRankUp->data.costParam, 1);
    EXPECT_EQ(info->Ctrl()->costCellRankUp->textNum->Text(), "10/10");
    ASSERT_TRUE(Press(info->Ctrl()->buttonRankUp));
    auto* rankUp = WaitLoaded<UIHeroRankUp>();
    ASSERT_NE(rankUp, nullptr);
    EXPECT_EQ(rankUp->Ctrl()->tabState->CurrentState(), 0);
    EXPECT_EQ(rankUp->Ctrl()->rankInfoCurrent->textRank->Text(), "一星");
    EXPECT_THAT(rankUp->Ctrl()->rankInfoCurrent->textAttack->Text(), testing::StartsWith("攻击: "));

    // Refused: the confirm view stays.
    server.Expect(CmdCode::RankUpHero).ReplyWithoutBody(604);
    ASSERT_TRUE(Press(rankUp->Ctrl()->buttonRankUp));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::RankUpHero) == 1; }));
    // The confirm view is already in state 0 before the press, so checking right after the request
    // arrived would pass without proving anything. The refusal must have been answered first.
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(rankUp->Ctrl()->tabState->CurrentState(), 0);
    EXPECT_FALSE(IsOpen<UIHeroRankUpAni>());

    Proto::CmdRankUpHeroRspMsg reply;
    reply.set_ranklv(2);
    server.Expect(CmdCode::RankUpHero).Reply(0, reply);
    ASSERT_TRUE(Press(rankUp->Ctrl()->buttonRankUp));
    // State 1 is the completion view; it appears only after the server accepted the new rank, and
    // the animation opens as a window of its own.
    ASSERT_TRUE(host.RunUntilIo([&] { return rankUp->Ctrl()->tabState->CurrentState() == 1; }));
    EXPECT_EQ(rankUp->Ctrl()->rankInfoComplete->textRank->Text(), "一星一阶");
    auto* ani = WaitLoaded<UIHeroRankUpAni>();
    ASSERT_NE(ani, nullptr);
    // The close button shows only after 1060 + 570 + 530 + 5 × 333 ms.
    EXPECT_FALSE(ani->Ctrl()->buttonClose->GetGameObject().ActiveSelf());
    int64_t elapsed = 0;
    // The delays add up to 1060 + 570 + 530 + 1665 = 3825 ms, the lower bound below. The 5000 ms
    // cap makes a button that never shows fail the test instead of hanging it, and the upper bound
    // of 4500 leaves room for frame steps.
    while (!ani->Ctrl()->buttonClose->GetGameObject().ActiveSelf() && elapsed < 5000) {
        host.Step(50);
        elapsed += 50;
    }
    EXPECT_GE(elapsed, 3825);
    EXPECT_LT(elapsed, 4500);
    EXPECT_TRUE(ani->Ctrl()->tip->ActiveSelf());
    EXPECT_TRUE(ani->Ctrl()->rankInfoNext->textRank->GetGameObject().ActiveSelf());
    for (engine::GameObject* line : ani->Ctrl()->attrs->Children()) EXPECT_TRUE(line->ActiveSelf());
    ASSERT_TRUE(Press(ani->Ctrl()->buttonClose));
    host.Step();
    EXPECT_FALSE(IsOpen<UIHeroRankUpAni>());
}

TEST_F(HeroWindowsTest, TheConstellationsStarsOpenTheSkillPopupWhichOffersActivationOnlyForTheNextSlot) {
    ASSERT_NO_FATAL_FAILURE(Join(0, 1));
    auto* info = OpenInfoOn(11);  // constellation 1: slot 0 unlocked
    // The constellation art arrives after the window itself has loaded, so it must be waited for
    // before its stars are used.
    ASSERT_TRUE(host.RunUntil([&] { return info->constellation.Get() != nullptr; }, 30));
    Constellation& art = *info->constellation;
    auto star = [&](int32_t slot) { return art.starList[static_cast<size_t>(slot)]; };
    ASSERT_NE(star(0), nullptr);
    // With constellation 1, slot 0 is active and slot 1 is the next to activate.
    EXPECT_EQ(star(0)->activateState->CurrentState(), 1);
    EXPECT_EQ(star(1)->activateState->CurrentState(), 0);
    ASSERT_TRUE(Press(star(0)->buttonStar));
    ASSERT_TRUE(info->Ctrl()->popupSkill->ActiveSelf());
    EXPECT_FALSE(info->Ctrl()->buttonPrevSkill->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->textSkillName->Text(), PropSkill::Get(11)->name);
    // The overlay copy of the chosen star sits on it; the others are hidden.
    FortunaStar* copy = info->falseStarList[0];
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->starObj->ActiveSelf());
    EXPECT_FALSE(info->falseStarList[1]->starObj->ActiveSelf());
    EXPECT_NEAR(copy->GetTransform().Position().x, star(0)->GetTransform().Position().x, 0.01f);
    // Level 1 of the leader skill has a price of two costs: one row of two cells.
    EXPECT_TRUE(info->Ctrl()->partLevelUpCost->ActiveSelf());
    // Cells per row equals the number of costs, which keeps the price on one line.
    EXPECT_EQ(info->Ctrl()->levelUpCostList->ItemCount(), 2);
    EXPECT_EQ(info->Ctrl()->levelUpCostList->GetCellsPerRow(), 2);

    ASSERT_TRUE(Press(info->Ctrl()->buttonNextSkill));
    EXPECT_EQ(info->selectedSkillIndex, 1);
    EXPECT_TRUE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->Ctrl()->textSkillTip->Text(), "激活");
    EXPECT_EQ(info->Ctrl()->activateCostList->ItemCount(), 1);
    ASSERT_TRUE(Press(info->Ctrl()->buttonNextSkill));
    ASSERT_TRUE(Press(info->Ctrl()->buttonNextSkill));
    // Two more presses lead from slot 1 to slot 3. Slot 1 is still inactive, so the tip names what
    // has to be activated first instead of offering the button.
    EXPECT_FALSE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());
    EXPECT_THAT(info->Ctrl()->textSkillTip->Text(), testing::StartsWith("需先激活"));
    for (int32_t i = 0; i < 3; ++i) ASSERT_TRUE(Press(info->Ctrl()->buttonNextSkill)) << i;
    // Three further presses go from 3 to 6, the last of the seven slots, where the next button
    // disappears just as the previous one did at slot 0.
    EXPECT_EQ(info->selectedSkillIndex, 6);
    EXPECT_FALSE(info->Ctrl()->buttonNextSkill->GetGameObject().ActiveSelf());

    // Activation needs one item of the hero's own id: the next slot's star, pressed where it
    // is drawn once the popup is closed.
    ASSERT_TRUE(Press(info->Ctrl()->buttonClosePopupSkill));
    ASSERT_TRUE(Press(star(1)->buttonStar));
    ASSERT_EQ(info->selectedSkillIndex, 1);
    ASSERT_TRUE(Press(info->Ctrl()->buttonActivateSkill));
    // Without the item the press ends in an error; no reply is scripted for it.
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"601"}));
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 1001, 1}}));
    server.Expect(CmdCode::ActivateSkill).Reply(0, Proto::CmdActivateSkillRspMsg());
    ASSERT_TRUE(Press(info->Ctrl()->buttonActivateSkill));
    // The scripted reply has no fields set, so the step from constellation 1 to 2 is made on the
    // client once the success code arrives.
    ASSERT_TRUE(host.RunUntilIo([&] { return store().FindHero(11)->constellation == 2; }));
    EXPECT_FALSE(info->Ctrl()->buttonActivateSkill->GetGameObject().ActiveSelf());  // refreshed on the event
    EXPECT_EQ(star(1)->activateState->CurrentState(), 1);
    ASSERT_TRUE(Press(info->Ctrl()->buttonClosePopupSkill));
    EXPECT_FALSE(info->Ctrl()->popupSkill->ActiveSelf());
}

TEST_F(HeroWindowsTest, TheRevealEndsOnlyAfterTheCloseButtonAndTheFigure) {
    // No roster is loaded: the reveal needs only the hero id. The returned task stands for the
    // whole reveal, from opening the window to its close.
    auto show = HeroLogic::Instance().ShowNewHero(1002);
    auto* reveal = WaitLoaded<UINewHero>();
    ASSERT_NE(reveal, nullptr);
    host.RunFrames(5);
    // The frames before this show that the reveal does not end by itself while the window is up.
    EXPECT_FALSE(show.IsCompleted());
    ASSERT_TRUE(Press(reveal->Ctrl()->buttonCloseNewHero));
    // Completion is awaited rather than expected at once, because the press alone does not end the
    // reveal if the figure is still outstanding.
    ASSERT_TRUE(host.RunUntil([&] { return show.IsCompleted(); }, 60));
    show.Result();
    EXPECT_FALSE(IsOpen<UINewHero>());
}

}  // namespace
