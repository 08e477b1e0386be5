// The equip, information and picker windows: what they list and show, and what they send.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdEquip.pb.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/UIEquipEquip.h"
#include "game/config/ConstText.h"
#include "game/config/ConstAttr.h"
#include "game/hero/UIEquipInfo.h"
#include "game/hero/UIEquipSelect.h"
#include "game/hero/UIHeroInfo.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::HeroData;
using herotest::Inventory;
using herotest::Roster;

namespace {

// The windows take their subject from fields of EquipLogic, so every test starts with hero 11 and
// slot 1 chosen and changes those fields before it opens a window.
class EquipWindowsTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        // A fatal failure in a called function does not stop the caller. Without the wrapper, the
        // steps below would go on with a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(InitUI());
        // Hero 11 (1001, element 1) wears 101 in slot 1; 102 (slot 1, element 1) and 103 (slot
        // 1, worn by 12) and 104 (a material of slot 1) and 105 (slot 2) are held.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 1, 1, {{1, 101}}), HeroData(12, 1002, 1, 1, {{1, 103}})})));
        ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101, 1, 1, 11, 0, 0, {{1, 10, true}}),
                                             EquipData(102, 5101, 3, 2, 0, 1, 1, {{1, 10, false}}),
                                             EquipData(103, 5101, 1, 1, 12), EquipData(104, 5901),
                                             EquipData(105, 5102)})));
        // EquipLogic is a single shared instance, so the choice is set again for each test and
        // does not depend on what an earlier one left.
        logic().equipingHero = 11;
        logic().equipingSlot = 1;
    }
    EquipLogic& logic() { return EquipLogic::Instance(); }
    template <class Grid>
    EquipCell* Cell(Grid* grid, int32_t index) {
        return CellAt<EquipCell>(grid, index);
    }
    static std::vector<int64_t> Uids(const std::vector<std::shared_ptr<EquipItemData>>& list) {
        std::vector<int64_t> out;
        // Items show as their negative id, which lets one list of numbers describe pieces and
        // items together.
        for (const auto& e : list) out.push_back(e->item ? -e->itemId : e->equip->equipUid);
        return out;
    }
};

TEST_F(EquipWindowsTest, TheEquipWindowOffersFreeFittingPiecesAndPutsThePickOn) {
    auto* window = OpenLoaded<UIEquipEquip>();
    ASSERT_NE(window, nullptr);
    // Not the worn 101, not 103 (worn by another hero), not the material 104, not slot 2.
    EXPECT_EQ(Uids(window->equips), (std::vector<int64_t>{102}));
    // State 2 stands for a filled slot with nothing picked yet, and the button stays off until
    // there is a pick. The pick moves the state to 3.
    EXPECT_EQ(window->Ctrl()->equipedState->CurrentState(), 2);
    EXPECT_FALSE(window->Ctrl()->buttonEquip2->Interactable());
    EXPECT_EQ(window->Ctrl()->equipInfoPlaceOld->name, PropEquip::Get(5101)->name);

    ASSERT_TRUE(Press(Cell(window->Ctrl()->equipList, 0)));
    EXPECT_EQ(logic().selectedEquipUid, 102);
    EXPECT_EQ(Cell(window->Ctrl()->equipList, 0)->selectState->CurrentState(), 1);
    EXPECT_EQ(window->Ctrl()->equipedState->CurrentState(), 3);
    EXPECT_EQ(window->Ctrl()->attrState->CurrentState(), 0);
    EXPECT_TRUE(window->Ctrl()->buttonEquip2->Interactable());
    // The pick's effect on the hero, with every share (102's element matches the hero's).
    messages->texts[ConstText::TEXT_EQUIP_HERO_ATTR_AFTER] = "after:{0}";
    // The press above already filled the panels, before the text template was set, so they have to
    // be filled again.
    window->UpdatePanels();
    const int32_t attackBefore = HeroLogic::Instance().GetHeroAttribute(*store().FindHero(11)).GetAttrValue(ConstAttr::ATTR_ATTACK);
    EXPECT_TRUE(window->Ctrl()->textHeroGain->GetGameObject().ActiveSelf());
    // The text is copied now because the window closes once the request succeeds.
    const std::string shown = window->Ctrl()->textHeroGain->Text();

    server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg());
    ASSERT_TRUE(Press(window->Ctrl()->buttonEquip2));
    // The reply arrives through the network loop, so the test runs the host until the hero's map
    // shows the new piece.
    ASSERT_TRUE(host.RunUntilIo([&] { return store().FindHero(11)->equips.at(1) == 102; }));
    EXPECT_FALSE(IsOpen<UIEquipEquip>());
    EXPECT_EQ(equips().FindEquip(101)->equippedHeroUid, 0);
    const int32_t attackAfter = HeroLogic::Instance().GetHeroAttribute(*store().FindHero(11)).GetAttrValue(ConstAttr::ATTR_ATTACK);
    // The comparison below would prove little if both totals were equal. The equipment's base
    // attack goes from 100 + 10 with 101 to 141 + 11 with 102: 2 × 10.5 + 100 + 20 = 141, and the
    // element bonus is 10.575 rounded up. The inactive sub-stat of 102 adds nothing.
    ASSERT_NE(attackAfter, attackBefore);
    EXPECT_EQ(shown, "after:攻击 " + std::to_string(attackBefore) + "→" + std::to_string(attackAfter))
        << "what the window promised is what the hero got";
}

TEST_F(EquipWindowsTest, AnEmptySlotWithoutFreePiecesShowsNothingToEquip) {
    // Hero 11 wears nothing in slot 3 and no held piece belongs there, so both sides of the window
    // are empty.
    logic().equipingSlot = 3;
    auto* window = OpenLoaded<UIEquipEquip>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->equips.empty());
    EXPECT_EQ(window->Ctrl()->equipedState->CurrentState(), 0);
    EXPECT_FALSE(window->Ctrl()->buttonEquip->Interactable());
    ui.Touch(window->Ctrl()->buttonEquip->GetGameObject());  // not interactable: the tap sends nothing
    // The frames give a request the chance to go out; without them a count of 0 would say little.
    host.RunFrames(2);
    EXPECT_EQ(server.Count(CmdCode::EquipEquip), 0);
}

TEST_F(EquipWindowsTest, TheInfoWindowShowsAPieceOrAPreviewAndTakesItOff) {
    // From the hero's slot.
    logic().equipUid = 101;
    // With a piece uid set, the window shows the held piece and offers to take it off.
    auto* info = OpenLoaded<UIEquipInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Ctrl()->equipState->CurrentState(), 2);
    EXPECT_EQ(info->Ctrl()->attrState->CurrentState(), 1);
    server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg());
    ASSERT_TRUE(Press(info->Ctrl()->buttonUnequip2));
    ASSERT_TRUE(host.RunUntilIo([&] { return !store().FindHero(11)->equips.contains(1); }));
    EXPECT_FALSE(IsOpen<UIEquipInfo>());

    // A table preview: level 1, stars equal to the quality, no sub-stats.
    logic().equipUid = 0;
    // The table id is used because the piece uid is 0. The window then builds a piece of its own
    // that is not in the store.
    logic().equipId = 5103;
    info = OpenLoaded<UIEquipInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Ctrl()->equipState->CurrentState(), 3);
    EXPECT_EQ(info->Ctrl()->attrState->CurrentState(), 2);
    ASSERT_NE(info->shown, nullptr);
    EXPECT_EQ(info->shown->level, 1);
    // Row 5103 has quality 5, hence five stars.
    EXPECT_EQ(info->shown->star, 5);
}

TEST_F(EquipWindowsTest, TheHeroWindowsSlotOpensTheInfoOrTheEquipWindow) {
    HeroLogic::Instance().UpdateHeroList(0);
    HeroLogic::Instance().selectedHero = HeroLogic::Instance().heroList[0];
    auto* hero = OpenLoaded<UIHeroInfo>();
    ASSERT_NE(hero, nullptr);
    // The test does not rely on which hero the list puts first. Both wear a piece in slot 1 and
    // none in slot 4, so the steps below hold for either.
    const int64_t uid = HeroLogic::Instance().selectedHero->hero->heroUid;
    ASSERT_TRUE(Press(hero->Ctrl()->tabGroup->GetGameObject().FindChild("tabEquip")));
    // Slots are found by their id, so the order of the window's slot list does not matter. A
    // missing slot gives null.
    auto slot = [&](int32_t id) -> EquipSlot* {
        for (EquipSlot* s : hero->equipSlotList)
            if (s->slotId == id) return s;
        return nullptr;
    };
    ASSERT_NE(slot(1), nullptr);
    // The worn slot shows its piece; the empty one its place.
    EXPECT_EQ(slot(1)->slotState->CurrentState(), 1);
    EXPECT_EQ(slot(4)->slotState->CurrentState(), 0);
    ASSERT_TRUE(Press(slot(1)->buttonSlot));
    EXPECT_EQ(logic().equipingHero, uid);
    EXPECT_NE(logic().equipUid, 0);
    // The tap itself opened the window, so the test only waits for it to load.
    auto* info = WaitLoaded<UIEquipInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->buttonClose));
    // One step lets the closing take effect before the next slot is tapped.
    host.Step();
    ASSERT_TRUE(Press(slot(4)->buttonSlot));
    // An empty slot has to reset the uid left by the first tap, and that decides which window
    // opens.
    EXPECT_EQ(logic().equipUid, 0);
    ASSERT_NE(WaitLoaded<UIEquipEquip>(), nullptr);
}

TEST_F(EquipWindowsTest, ThePickerFollowsItsOpenersRules) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 91, 5}, {2, 10, 1}}));
    auto param = std::make_shared<UIEquipSelectParam>();
    param->mulSelect = true;
    param->materialItem = true;
    param->filter = [](const Equip& e) { return e.equippedHeroUid == 0; };
    int updates = 0;
    param->selectUpdateHandler = [&] { ++updates; };
    bool allowPick = false;
    // The handler allows a pick by calling go; returning without the call refuses it. It reads
    // allowPick by reference, so the test can switch the answer while the picker is open.
    param->selectHandler = [&](std::shared_ptr<Equip>, UIEquipSelectParam::Continue go) {
        if (allowPick) go();
    };
    std::vector<int64_t> confirmed;
    param->confirmHandler = [&](const std::vector<std::shared_ptr<Equip>>& picks) {
        for (const auto& p : picks) confirmed.push_back(p->equipUid);
    };
    auto* picker = OpenLoaded<UIEquipSelect>(param);
    ASSERT_NE(picker, nullptr);
    // The picker works on the opener's own list, not a copy, so the opener sees the picks as they
    // change.
    EXPECT_EQ(logic().equipSelList, param->selectedEquips);
    // The filter drops 101 and 103, which are worn, and item 91 follows the pieces.
    EXPECT_EQ(Uids(picker->equips), (std::vector<int64_t>{102, 104, 105, -91}));  // item 10 is no material

    auto cell = [&](int32_t index) { return CellAt<EquipSelectCell>(picker->Ctrl()->equipList, index); };
    ASSERT_TRUE(Press(cell(0)));  // refused by the handler
    EXPECT_TRUE(param->selectedEquips->empty());
    EXPECT_EQ(updates, 0);
    allowPick = true;
    ASSERT_TRUE(Press(cell(0)));
    ASSERT_TRUE(Press(cell(2)));
    EXPECT_EQ(picker->lastSelectedUid, 105);
    EXPECT_EQ(cell(2)->selectState->CurrentState(), 1);
    allowPick = false;
    ASSERT_TRUE(Press(cell(2)));  // taking back is never asked
    EXPECT_EQ(param->selectedEquips->size(), 1u);
    // Taking back the latest pick makes the one before it the last selected again.
    EXPECT_EQ(picker->lastSelectedUid, 102);
    EXPECT_EQ(cell(2)->selectState->CurrentState(), 0);

    // The material item: picked and owned counts, and its reduce button once one is picked.
    EXPECT_FALSE(cell(3)->buttonReduce->GetGameObject().ActiveSelf());
    // The handler would still refuse here, so these taps show that items are counted without
    // asking it.
    ASSERT_TRUE(Press(cell(3)));
    ASSERT_TRUE(Press(cell(3)));
    EXPECT_EQ(param->equipMaterialSelCount->at(91), 2);
    EXPECT_EQ(cell(3)->textItemNum->Text(), "2/5");
    ASSERT_TRUE(Press(cell(3)->buttonReduce));
    ASSERT_TRUE(Press(cell(3)->buttonReduce));
    // The second reduction removes the key instead of leaving a count of 0.
    EXPECT_FALSE(param->equipMaterialSelCount->contains(91));
    EXPECT_FALSE(cell(3)->buttonReduce->GetGameObject().ActiveSelf());
    // An absent key stays absent, and the change is still told.
    picker->OnItemReduce(3);
    EXPECT_FALSE(param->equipMaterialSelCount->contains(91));
    // The changes are two picks, one taken back, two item taps, two reductions and the direct
    // call: 2 + 1 + 2 + 2 + 1 = 8. The refused tap at the start is not among them.
    EXPECT_EQ(updates, 8);

    ASSERT_TRUE(Press(picker->Ctrl()->buttonSelect));
    // The confirm handler receives pieces only; chosen items stay readable in the parameter's
    // count map.
    EXPECT_EQ(confirmed, (std::vector<int64_t>{102}));
    host.Step();
    EXPECT_FALSE(IsOpen<UIEquipSelect>());
}

TEST_F(EquipWindowsTest, ASinglePickReplacesThePickAndIgnoresTheSamePiece) {
    // Left at its defaults, the parameter allows one pick, filters nothing and has no handler to
    // ask, so a tap takes effect at once.
    auto param = std::make_shared<UIEquipSelectParam>();
    int updates = 0;
    param->selectUpdateHandler = [&] { ++updates; };
    auto* picker = OpenLoaded<UIEquipSelect>(param);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->Ctrl()->buttonSelect->Interactable());
    auto cell = [&](int32_t index) { return CellAt<EquipSelectCell>(picker->Ctrl()->equipList, index); };
    ASSERT_TRUE(Press(cell(1)));
    ASSERT_TRUE(Press(cell(1)));
    // The second tap on the same row neither clears the pick nor reports a change.
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(Press(cell(2)));
    ASSERT_EQ(param->selectedEquips->size(), 1u);
    // The new piece takes the place of the old one, so the list still holds a single entry.
    EXPECT_EQ(param->selectedEquips->front()->equipUid, picker->equips[2]->equip->equipUid);
    EXPECT_TRUE(picker->Ctrl()->buttonSelect->Interactable());
    EXPECT_EQ(picker->Ctrl()->equipedState->CurrentState(), 1);
}

}  // namespace
