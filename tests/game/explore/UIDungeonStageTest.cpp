// The dungeon stage window and the entry popup: the ladder's rows from the record and the
// player's level, the stones of the week and a stone's own ladder, back from a stone's ladder,
// the challenge that opens the entry popup, and the popup's preview, conditions and go.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConfigCommon.h"
#include "game/config/ConstText.h"
#include "game/config/PropDungeon.h"
#include "game/config/PropDungeonStage.h"
#include "game/config/PropDungeonStone.h"
#include "game/config/PropEquipPool.h"
#include "game/config/PropFunctionality.h"
#include "game/config/PropItem.h"
#include "game/config/PropReward.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/DungeonLogic.h"
#include "game/explore/UIDungeonEnter.h"
#include "game/explore/UIDungeonStage.h"
#include "game/player/Player.h"
#include "game/config/ConstItem.h"
#include "game/player/ItemDataManager.h"
#include "game/core/TextUtils.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIWindowRegistry.h"
#include "tests/game/explore/ExploreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using testing::ElementsAre;

namespace {

using exploretest::ShownCells;

class UIDungeonStageTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // The stone kind (1701) opens at level 1; the equipment kind (1702) at level 20.
        tables.Put("PropFunctionality.txt",
                   "id|name|deployed|testOnly|needPlayerLevel|needChallengeStage\r\n"
                   "1701|g|1|0|1|0\r\n1702|h|1|0|20|0\r\n");
        // The feature text is put in place before the base set-up and the tables load after it.
        // The macro is needed because a fatal failure inside a called function only leaves that
        // function; without it the set-up would carry on after a failed base.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        ASSERT_TRUE(Await(PropFunctionality::Load()));
        ASSERT_TRUE(Await(PropDungeon::Load()));
        ASSERT_TRUE(Await(PropDungeonStage::Load()));
        ASSERT_TRUE(Await(PropDungeonStone::Load()));
        ASSERT_TRUE(Await(PropReward::Load()));
        ASSERT_TRUE(Await(PropEquipPool::Load()));
        ASSERT_TRUE(Await(ConfigCommon::Load()));
        auto& registry = UIWindowRegistry::Instance();
        registry.Register<UIDungeonStage>();
        registry.Register<UIDungeonEnter>();
        messages = exploretest::RecordingTexts::Install();
        ASSERT_TRUE(LoadPlayer("p", 6, 0));
        testsupport::StandIn<game::ExploreCampaignPort>().currentEnergy = [this] { return energy; };
        testsupport::StandIn<game::ExploreBattlePort>().startDungeonStage = [this] { ++starts; };
    }

    // The ladder of dungeon kind `type`, loaded; null (and the test failed) when it does not load.
    [[nodiscard]] UIDungeonStage* OpenStage(int32_t type) {
        // The kind is chosen before the window opens, because the window takes the ladder it shows
        // from DungeonLogic and is handed no kind itself.
        DungeonLogic::Instance().SelectDungeon(type);
        auto* window = OpenLoaded<UIDungeonStage>();
        if (window) host.RunFrames(2);
        return window;
    }
    // A null pointer counts as not shown, so a missing part fails an EXPECT_TRUE instead of
    // crashing the test. Only the object's own flag is read: a part under a hidden parent still
    // counts as shown.
    static bool Shown(const engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
    static bool Shown(const engine::GameObject* o) { return o && o->ActiveSelf(); }

    std::shared_ptr<exploretest::RecordingTexts> messages;
    // Enough for one entry at the cost of 20 that the first row shows, with 10 left over.
    int32_t energy = 30;
    int starts = 0;
};

TEST_F(UIDungeonStageTest, TheLadderRowsFollowTheRecordAndTheLevelAndAChallengeOpensTheEntry) {
    // The win is recorded before the window opens, so the first drawing of the ladder already
    // counts 1001 as passed and can open 1002.
    DungeonDataManager::Instance().RecordWonStage(1001);
    UIDungeonStage* window = OpenStage(1);
    ASSERT_NE(window, nullptr);
    UIDungeonStageCtrl* view = window->Ctrl();
    EXPECT_EQ(window->dungeonStageList, (std::vector<int32_t>{1001, 1002, 1003}));
    // State 0 is the ladder of stages; the stone test below sees state 1 for the list of stones.
    EXPECT_EQ(view->viewState->CurrentState(), 0);
    EXPECT_EQ(view->tabGroup->SelectedIndex(), 0);
    EXPECT_EQ(view->textTitle->Text(), "金币秘境");
    EXPECT_EQ(view->header->textTip->Text(), "当前体力：30");
    // Both tabs follow the feature table at level 6: the stone kind needs level 1 and is offered,
    // the equipment kind needs 20 and is hidden.
    EXPECT_TRUE(Shown(view->objTabStone));
    EXPECT_FALSE(Shown(view->objTabEquip));

    auto rows = ShownCells<DungeonStageCell>(*view->stageList);
    ASSERT_EQ(rows.size(), 3u);
    // One row's expected look: `stage` is 1 for an open stage and 0 for a locked one, `difficulty`
    // counts up along the ladder, and `max` is off only where the next stage is open. So row 0 has
    // no mark because 1002 is open, while row 1 has it because 1003 is still locked.
    struct Expected {
        int32_t stage, difficulty;
        bool max, tip;
        std::string tipText;
    };
    // 1002 is open (level 6 ≥ 5, 1001 passed) so 1001 shows no max mark; 1003 needs level 10.
    const Expected expected[] = {{1, 0, false, false, ""}, {1, 1, true, false, ""}, {0, 2, true, true, "角色等级10级开启"}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->stageState->CurrentState(), expected[i].stage);
        // The cost display takes the same state as the stage, so a locked row shows its cost as
        // locked too.
        EXPECT_EQ(rows[i]->costState->CurrentState(), expected[i].stage);
        EXPECT_EQ(rows[i]->difficultyState->CurrentState(), expected[i].difficulty);
        EXPECT_EQ(rows[i]->maxObj->ActiveSelf(), expected[i].max);
        EXPECT_EQ(Shown(rows[i]->textTip.Get()), expected[i].tip);
        // The text is compared only when the tip is visible; a hidden label may hold anything.
        if (expected[i].tip) EXPECT_EQ(rows[i]->textTip->Text(), expected[i].tipText);
    }
    EXPECT_EQ(rows[0]->textCost->Text(), "20");

    // The tutorial's highlight stops the grid; the challenge opens the popup and lets it scroll.
    EXPECT_NE(window->GetMaskRect("FirstRow"), UIRect{});
    // Asking for the mask is what stops the scrolling, so this check has to follow the query above
    // and come before the press that frees the grid again.
    EXPECT_FALSE(view->stageList->scrollRect->IsEnabled());
    EXPECT_EQ(window->GetMaskRect("Elsewhere"), UIRect{});
    // Pressed where it is drawn: nothing of the row (its reward preview) lies over it.
    ASSERT_TRUE(testsupport::UiDriver(host).Press(rows[1]->buttonChallenge.Get()));
    // The row hands its stage to the popup through DungeonLogic, so the id must be the pressed
    // row's 1002 and not the first row's 1001.
    EXPECT_EQ(DungeonLogic::Instance().dungeonStageId, 1002);
    EXPECT_TRUE(view->stageList->scrollRect->IsEnabled());
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UIDungeonEnter>(); }, 30));
}

TEST_F(UIDungeonStageTest, AStoneShowsItsLadderAndBackReturnsToTheStonesThenCloses) {
    UIDungeonStage* window = OpenStage(1);
    ASSERT_NE(window, nullptr);
    UIDungeonStageCtrl* view = window->Ctrl();
    // Tab index 2 selects kind 3, just as index 0 was selected for kind 1 in the ladder test: the
    // kind is the index plus one.
    view->tabGroup->SetSelectedIndex(2);  // the stone kind: its stones, no stone chosen
    EXPECT_EQ(DungeonLogic::Instance().dungeonType, 3);
    EXPECT_EQ(view->viewState->CurrentState(), 1);
    EXPECT_EQ(window->dungeonStoneList, (std::vector<int32_t>{301, 302, 303}));
    auto stones = ShownCells<DungeonStoneCell>(*view->stoneList);
    ASSERT_EQ(stones.size(), 3u);
    EXPECT_EQ(stones[0]->textTip->Text(), "每周一、三、五开放");
    EXPECT_EQ(stones[1]->elementState->CurrentState(), 1);

    ASSERT_TRUE(Press(stones[1]->buttonChallenge));
    // Choosing a stone stores it as the sub-type and turns the same window back to the ladder
    // view, now holding that stone's single stage 3021.
    EXPECT_EQ(DungeonLogic::Instance().dungeonSubType, 302);
    EXPECT_EQ(view->viewState->CurrentState(), 0);
    EXPECT_EQ(window->dungeonStageList, (std::vector<int32_t>{3021}));
    // Calling back() on an empty vector is undefined, so an absent report has to end the test
    // here.
    ASSERT_FALSE(guideReports.empty());
    EXPECT_EQ(guideReports.back(), std::make_pair(4, std::string("UIDungeonStage,SubStage")));

    // Back has two meanings. With a stone chosen it clears the sub-type and returns to the stones,
    // leaving the window open; with none chosen it closes the window. The two presses walk through
    // both in that order.
    ASSERT_TRUE(Press(view->buttonBack));
    EXPECT_EQ(DungeonLogic::Instance().dungeonSubType, 0);
    EXPECT_EQ(view->viewState->CurrentState(), 1);
    EXPECT_TRUE(Manager().GetUI<UIDungeonStage>());
    ASSERT_TRUE(Press(view->buttonBack));
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIDungeonStage>(); }, 30));
}

TEST_F(UIDungeonStageTest, AnEquipmentPoolPreviewsItsPiecesAndOtherGroupsTheirRows) {
    // Reward 341 starts with an equipment pool (pool 1); 301 is a plain group.
    std::vector<RewardPreviewInfo> pool = UIDungeonEnter::StageRewardPreview(341);
    ASSERT_FALSE(pool.empty());
    // The expected count comes from the pool table itself, so adding a piece to pool 1 does not
    // break the test: the preview must have one entry for each row of the pool.
    size_t poolRows = PropEquipPool::GetById(1).size();
    EXPECT_EQ(pool.size(), poolRows);
    for (const RewardPreviewInfo& info : pool) {
        EXPECT_EQ(info.rewardType, 6);
        EXPECT_EQ(info.rewardMinNum, -1);
    }
    std::vector<RewardPreviewInfo> plain = UIDungeonEnter::StageRewardPreview(301);
    // A plain group maps row for row onto its reward table, and the first entry keeps the type of
    // the first row.
    ASSERT_EQ(plain.size(), PropReward::GetById(301).size());
    EXPECT_EQ(plain.front().rewardType, PropReward::GetById(301).front()->rewardType);
    // An id with no reward rows gives an empty preview and no failure.
    EXPECT_TRUE(UIDungeonEnter::StageRewardPreview(999999).empty());
}

TEST_F(UIDungeonStageTest, TheEntryShowsItsConditionsAndGoClosesBeforeTheChecks) {
    testsupport::StandIn<game::ExploreBattlePort>().battleCondText = [](int32_t cond, int32_t param) {
        return std::to_string(cond) + "/" + std::to_string(param);
    };
    int32_t pieces = 100000;
    testsupport::StandIn<game::ExploreHeroPort>().equipCount = [&] { return pieces; };
    // The popup takes its stage from DungeonLogic, so the id must be set before it opens.
    DungeonLogic::Instance().dungeonStageId = 4001;
    auto* popup = OpenLoaded<UIDungeonEnter>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Ctrl()->textCondition0->Text(), "1/0");
    EXPECT_EQ(popup->Ctrl()->textCondition2->Text(), "3/10");
    EXPECT_NE(popup->GetCircleRect("Go").height, popup->GetMaskRect("Go").height);

    // The equipment store is full: refused, and the popup is gone all the same.
    ASSERT_TRUE(Press(popup->Ctrl()->buttonGo));
    EXPECT_THAT(messages->shown, ElementsAre("error 2102"));
    EXPECT_EQ(starts, 0);
    // The first popup must be gone before the next one is opened, or the second half could be
    // handed the closing window.
    ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIDungeonEnter>(); }, 30));

    // With room and the energy of an entry (no ticket) the battle starts.
    pieces = 0;
    popup = OpenLoaded<UIDungeonEnter>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Press(popup->Ctrl()->buttonGo));
    // No items were loaded in this test, so there is no ticket to ask about and the press itself
    // starts the battle, paid from the default 30 energy.
    EXPECT_EQ(starts, 1);
}

// With a stone ticket and the energy of an entry the player is asked which pays: OK the
// ticket, cancel the energy (each button named for what it pays with), and the dialog's close
// button enters nothing at all.
TEST_F(UIDungeonStageTest, TheTicketQuestionPaysAsAnsweredAndClosingItEntersNothing) {
    // Each start adds one entry naming how it is paid, read from `useItem` at the moment of the
    // start. The list therefore catches a wrong payment, a double start and a start that should
    // not have happened.
    std::vector<std::string> entries;
    testsupport::StandIn<game::ExploreBattlePort>().startDungeonStage = [&] {
        entries.push_back(DungeonLogic::Instance().useItem ? "ticket" : "energy");
    };
    int32_t energyAsked = 0;
    // Takes the place of the campaign's energy check: it notes the amount asked for and goes on
    // only when the player has it. Equality is enough, so 20 energy pays for an entry of 20.
    testsupport::StandIn<game::ExploreCampaignPort>().energyDo = [&](int32_t need, std::function<void()> start) {
        energyAsked = need;
        if (energy >= need) start();
    };
    ASSERT_TRUE(Await(PropItem::Load()));
    // The reply is scripted before LoadData sends its request. It gives the player exactly one
    // stone ticket, without which the question would not come up.
    server->Expect(CmdCode::LoadItemData)
        .Reply(0, playertest::ItemList({playertest::ItemData(900, ConstItem::ITEM_ID_STONE_TICKET, 1)}));
    auto items = ItemDataManager::Instance().LoadData();
    ASSERT_TRUE(host.RunUntilIo([&] { return items.IsCompleted(); }));
    // Exactly the price of one entry, so ticket and energy can both pay and the player has a real
    // choice.
    energy = 20;
    DungeonLogic::Instance().dungeonStageId = 1001;
    testsupport::UiDriver driver(host);

    const std::pair<const char*, std::vector<std::string>> answers[] = {
        {"buttonClose", {}}, {"buttonOK", {"ticket"}}, {"buttonCancel", {"energy"}}};
    for (const auto& [button, entered] : answers) {
        SCOPED_TRACE(button);
        entries.clear();
        auto* popup = OpenLoaded<UIDungeonEnter>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(driver.Press(popup->Ctrl()->buttonGo));
        auto* dialog = OpenLoaded<UIConfirm>();
        ASSERT_NE(dialog, nullptr);
        UIConfirmCtrl& view = *dialog->Ctrl();
        auto caption = [](engine::Button* b) { return b->GetGameObject().GetComponentInChildren<engine::Label>()->Text(); };
        EXPECT_EQ(caption(view.buttonOK), TextUtils::GetText(ConstText::TEXT_DUNGEON_USE_ITEM));
        EXPECT_EQ(caption(view.buttonCancel), TextUtils::GetText(ConstText::TEXT_DUNGEON_USE_ENERGY));
        engine::Button* pressed = std::string(button) == "buttonClose" ? view.buttonClose
                                  : std::string(button) == "buttonOK"  ? view.buttonOK
                                                                       : view.buttonCancel;
        ASSERT_TRUE(driver.Press(pressed));
        // The entries are compared only once the dialog has gone, so a start made while it closes
        // is counted as well.
        ASSERT_TRUE(host.RunUntil([] { return !Manager().GetUI<UIConfirm>(); }, 30));
        EXPECT_EQ(entries, entered);
    }
    EXPECT_EQ(energyAsked, 20);
}

}  // namespace
