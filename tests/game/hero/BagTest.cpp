// The bag's lists and filters, the item info window's use offer, the item requests and the
// choice window, driven through the windows.

#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConfigCommon.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropItem.h"
#include "game/config/PropItemAcquire.h"
#include "game/config/PropItemChoose.h"
#include "game/hero/ItemLogic.h"
#include "game/player/CostLogic.h"
#include "game/hero/UIBag.h"
#include "game/hero/UIItemInfo.h"
#include "game/hero/UIUseItemSelect.h"
#include "tests/game/hero/HeroTestSupport.h"
#include "tests/support/NetWaits.h"

using namespace game;
using herotest::EquipData;
using herotest::Inventory;

namespace {

class BagTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(HeroTest::SetUp());
        for (auto load : {&PropCurrency::Load, &PropItemAcquire::Load, &PropItemChoose::Load}) {
            auto task = load();
            task.Result();
        }
        ASSERT_NO_FATAL_FAILURE(InitUI());
        messages->texts[601] = "拥有：{0}";
        messages->texts[602] = "使用{0}个{1}，获得{2}×{3}";
        messages->texts[1101] = "获得{0}×{1}";
        ConfigCommon::MAX_EQUIP_COUNT = 3;
    }
    void TearDown() override { ConfigCommon::MAX_EQUIP_COUNT = 0; }
    std::vector<int64_t> ItemUids(const UIBag& bag) {
        std::vector<int64_t> uids;
        for (const Item& item : bag.items) uids.push_back(item.itemUid);
        return uids;
    }
    std::vector<int64_t> EquipUids(const UIBag& bag) {
        std::vector<int64_t> uids;
        for (const auto& e : bag.equips) uids.push_back(e->equip->equipUid);
        return uids;
    }
};

TEST_F(BagTest, ListsSortByQualityThenIdAndFiltersFollowTheTabs) {
    // 14 quality 5, 10 quality 4 (precious), 91 quality 1 (material), 86 quality 3 (consumable).
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 91, 3}, {2, 10, 1}, {3, 14, 2}, {4, 86, 5}, {5, 10, 4}}));
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101), EquipData(102, 5102, 1, 1, 11), EquipData(103, 5901)})));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{3, 2, 5, 4, 1}));  // two stacks of 10 are two cells
    EXPECT_EQ(EquipUids(*bag), (std::vector<int64_t>{102, 101, 103}));  // worn first, material last
    EXPECT_EQ(bag->Ctrl()->sideState->CurrentState(), 1);

    auto& view = *bag->Ctrl();
    // The first, fifth ... cells carry the beam; cells show name, count and quality.
    auto itemCell = [&](int32_t index) { return CellAt<ItemCell>(view.itemList, index); };
    EXPECT_EQ(itemCell(0)->beamState->CurrentState(), 1);
    EXPECT_EQ(itemCell(1)->beamState->CurrentState(), 0);
    EXPECT_EQ(itemCell(0)->textName->Text(), PropItem::Get(14)->name);
    EXPECT_EQ(itemCell(0)->textNum->Text(), "2");

    // The filter bar opens; the type strip turns from "all" to the consumables.
    ASSERT_TRUE(Press(view.buttonExpand));
    ASSERT_TRUE(host.RunUntil([&] { return !bag->moving; }, 40, 50));
    EXPECT_EQ(bag->FilterState(), EFCellState::Expand);
    for (int32_t entry = 1; entry <= 3; ++entry) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.itemTypeFilterList, entry)));
        host.RunFrames(6, 100);
    }
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{4}));

    // The tab wheel: the equipment tab stands beside the item tab; a press turns it to the front.
    auto tabCell = [&](int32_t index) { return CellAt<TabCell>(view.tabScrollView, index); };
    ASSERT_TRUE(Press(tabCell(0)));
    host.RunFrames(6, 100);
    EXPECT_EQ(view.tabState->CurrentState(), 1);
    EXPECT_EQ(view.textTitle->Text(), "装备");
    EXPECT_EQ(bag->selectedItemType, 0);  // leaving the item tab reset its filter
    EXPECT_TRUE(view.slotFilterList->GetGameObject().ActiveInHierarchy());
    for (int32_t entry = 1; entry <= 2; ++entry) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.slotFilterList, entry)));
        host.RunFrames(6, 100);
    }
    EXPECT_EQ(EquipUids(*bag), (std::vector<int64_t>{102}));
    // Back to the item tab: the slot filter is reset.
    ASSERT_TRUE(Press(tabCell(1)));
    host.RunFrames(6, 100);
    EXPECT_EQ(bag->selectedSlot, 0);
    EXPECT_EQ(view.tabState->CurrentState(), 0);
    EXPECT_EQ(view.textTitle->Text(), "道具");
    // The front tab folds the bar.
    ASSERT_TRUE(Press(tabCell(1)));
    ASSERT_TRUE(host.RunUntil([&] { return !bag->moving; }, 40, 50));
    EXPECT_EQ(bag->FilterState(), EFCellState::Fold);
    EXPECT_EQ(view.sideState->CurrentState(), 1);

    // A push refreshes the list.
    Proto::CmdPushUpdateItemRspMsg push;
    push.add_removeitems(3);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateItem, push));
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{2, 5, 4, 1}));

    // The filter bar: a fold while expanding does nothing.
    ASSERT_TRUE(Press(view.buttonExpand));
    EXPECT_TRUE(bag->moving);
    EXPECT_EQ(bag->FilterState(), EFCellState::Expanding);
    ASSERT_TRUE(Press(view.buttonFold));
    EXPECT_EQ(bag->FilterState(), EFCellState::Expanding);
    ASSERT_TRUE(host.RunUntil([&] { return !bag->moving; }, 40, 50));
    EXPECT_EQ(bag->FilterState(), EFCellState::Expand);
    EXPECT_FLOAT_EQ(view.side->AnchoredPosition().x, UIBag::sideExpandX);
}

// The bag's two pages are the tabs of a wheel: the selected tab stands in front at full size,
// the other on the arc beside it (the placement of the wheel's cells), and a press on it turns
// the wheel and shows its page. The tabs keep their order on the arc: the equipment tab, the
// first, always stands above the item tab.
TEST_F(BagTest, TheBagSwitchesItsPagesWithTheTabWheelOnItsArc) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 91, 3}}));
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101)})));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    auto& view = *bag->Ctrl();
    auto tabCell = [&](int32_t index) { return CellAt<TabCell>(view.tabScrollView, index); };
    // Where the wheel places the tab of `index` while `selected` stands in front.
    auto expectOnTheArc = [&](int32_t index, int32_t selected) {
        TabCell* cell = tabCell(index);
        ASSERT_NE(cell, nullptr) << index;
        const float position = 0.5f + (index - selected) * 0.25f;
        const float a = std::fabs(position - 0.5f);
        const float scale = a < 0.25f ? 1 - 0.8f * a : 0.8f;
        const float angle = (2 * position - 1) * -1.4f;
        const engine::Vec3 at = cell->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, 320 - 320 * std::cos(angle), 0.01f) << index;
        EXPECT_NEAR(at.y, 320 * std::sin(angle), 0.01f) << index;
        EXPECT_NEAR(cell->GetTransform().LocalScale().x, scale, 1e-4f) << index;
        EXPECT_NEAR(cell->textLabel->color.a, a < 0.25f ? 1 - 2 * a : 0.5f, 1e-4f) << index;
    };
    auto drawnY = [&](int32_t index) { return engine::RectOf(tabCell(index)->GetGameObject())->WorldRect().Center().y; };

    // It opens on the item page, its tab in front.
    EXPECT_EQ(tabCell(0)->textLabel->Text(), "装备");
    EXPECT_EQ(tabCell(1)->textLabel->Text(), "道具");
    expectOnTheArc(1, 1);
    expectOnTheArc(0, 1);
    EXPECT_GT(drawnY(0), drawnY(1));
    EXPECT_TRUE(view.itemList->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view.equipList->GetGameObject().ActiveInHierarchy());

    // The equipment tab pressed where it is drawn: the wheel turns it to the front in half a
    // second and the equipment page shows; the item tab now stands below on the arc.
    ASSERT_TRUE(Press(tabCell(0)));
    host.RunFrames(40);
    expectOnTheArc(0, 0);
    expectOnTheArc(1, 0);
    EXPECT_EQ(tabCell(0)->textLabel->Text(), "装备");
    EXPECT_GT(drawnY(0), drawnY(1));
    EXPECT_TRUE(view.equipList->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view.itemList->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(view.textTitle->Text(), "装备");

    // And back.
    ASSERT_TRUE(Press(tabCell(1)));
    host.RunFrames(40);
    expectOnTheArc(1, 1);
    expectOnTheArc(0, 1);
    EXPECT_TRUE(view.itemList->GetGameObject().ActiveInHierarchy());
}

// A stack of an item that the local table lacks (tables older than the server) is held and
// listed as a placeholder: last under "all", under no type filter, its count in the info.
TEST_F(BagTest, AStackOfAnItemTheTableLacksIsListedWithItsCount) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 91, 3}, {2, 424242, 7}, {3, 10, 1}}));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{3, 1, 2}));
    // The type strip turned to the consumables lists nothing; back at "all", its cell opens it.
    auto& view = *bag->Ctrl();
    ASSERT_TRUE(Press(view.buttonExpand));
    ASSERT_TRUE(host.RunUntil([&] { return !bag->moving; }, 40, 50));
    for (int32_t entry : {1, 2, 3}) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.itemTypeFilterList, entry)));
        host.RunFrames(6, 100);
    }
    EXPECT_TRUE(ItemUids(*bag).empty());
    for (int32_t entry : {2, 1, 0}) {
        ASSERT_TRUE(Press(CellAt<SlotFilterCell>(view.itemTypeFilterList, entry)));
        host.RunFrames(6, 100);
    }
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{3, 1, 2}));
    ASSERT_TRUE(Press(CellAt<ItemCell>(view.itemList, 2)));
    auto* info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Ctrl()->textNum->Text(), "拥有：7");
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);  // nothing to use it as
}

TEST_F(BagTest, AConsumableFromTheBagIsUsedAndTheInfoClosesOnSuccess) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 86, 5}, {2, 91, 2}}));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(Press(CellAt<ItemCell>(bag->Ctrl()->itemList, 0)));  // 86, the energy potion (multi-use)
    auto* info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(ItemLogic::Instance().fromBag);
    EXPECT_EQ(info->Ctrl()->textNum->Text(), "拥有：5");
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 2);
    EXPECT_EQ(info->UseLimit(), 5);
    ASSERT_TRUE(Press(info->Ctrl()->inputCount->buttonAdd.Get()));
    ASSERT_TRUE(Press(info->Ctrl()->inputCount->buttonAdd.Get()));
    EXPECT_EQ(info->Ctrl()->inputCount->Number(), 3);

    // Refused: the window stays.
    server.Expect(CmdCode::UseItem).ReplyWithoutBody(3);
    ASSERT_TRUE(Press(info->Ctrl()->buttonUse));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::UseItem) == 1; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_TRUE(IsOpen<UIItemInfo>());

    server.Expect(CmdCode::UseItem).Reply(0, Proto::CmdUseItemRspMsg());
    ASSERT_TRUE(Press(info->Ctrl()->buttonUse));
    ASSERT_TRUE(host.RunUntilIo([&] { return !IsOpen<UIItemInfo>(); }));
    const auto sent = LastBody<Proto::CmdUseItemReqMsg>(CmdCode::UseItem);
    EXPECT_EQ(sent.itemid(), 86);
    EXPECT_EQ(sent.itemnum(), 3);
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().text, "获得体力×60");

    // The same item shown from a reward cell offers no use.
    ItemLogic::Instance().ShowItemInfo(4, 86);
    info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(ItemLogic::Instance().fromBag);
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);
    EXPECT_EQ(info->acquires.size(), 1u);
    // A currency lists its own ways and never offers use.
    info->Close();
    ItemLogic::Instance().ShowInfoCost(CostInfo::ValueOf(1, 4, 10));
    info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ItemLogic::Instance().infoType, 3);
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);
}

TEST_F(BagTest, EquipmentItemsRespectTheInventoryLimit) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 21, 4}}));
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101), EquipData(102, 5102)})));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(Press(CellAt<ItemCell>(bag->Ctrl()->itemList, 0)));
    auto* info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->UseLimit(), 1);  // one piece of room left

    Proto::CmdPushUpdateEquipRspMsg push;
    *push.add_addequips() = EquipData(103, 5103);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateEquip, push));
    EXPECT_EQ(info->UseLimit(), 1);  // full: the limit stays 1
    ASSERT_TRUE(Press(info->Ctrl()->buttonUse));
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::UseItem), 0);
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"606"}));
}

TEST_F(BagTest, AChoiceItemOpensTheChoiceWindowWhichSendsTheChosenReward) {
    ASSERT_NO_FATAL_FAILURE(GiveItems({{1, 20, 2}}));
    ItemLogic::Instance().fromBag = true;
    ItemLogic::Instance().infoType = 4;
    ItemLogic::Instance().infoItemId = 20;
    auto* info = OpenLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(Press(info->Ctrl()->buttonUse));
    auto* select = WaitLoaded<UIUseItemSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(IsOpen<UIItemInfo>());
    EXPECT_EQ(select->itemId, 20);
    ASSERT_EQ(select->choices.size(), 3u);
    EXPECT_EQ(select->Ctrl()->selectState->CurrentState(), 0);

    // With nothing chosen OK is not offered.
    EXPECT_FALSE(select->Ctrl()->buttonOK->GetGameObject().ActiveInHierarchy());
    select->OnOKClick();
    host.RunFrames(2);
    EXPECT_EQ(server.Count(CmdCode::UseItemChoose), 0);

    auto cell = [&](int32_t index) { return CellAt<ItemChooseCell>(select->Ctrl()->itemChooseList, index); };
    ASSERT_TRUE(Press(cell(2)));  // item 10 × 1
    EXPECT_TRUE(cell(0)->maskObject->ActiveSelf());
    EXPECT_FALSE(cell(2)->maskObject->ActiveSelf());
    EXPECT_TRUE(cell(0)->numObject->ActiveSelf());  // 1000 coins
    EXPECT_FALSE(cell(2)->numObject->ActiveSelf());
    ASSERT_TRUE(Press(select->Ctrl()->buttonMax));
    EXPECT_EQ(select->Ctrl()->selectState->CurrentState(), 1);
    EXPECT_THAT(select->Ctrl()->textTip->Text(), testing::StartsWith("使用2个自选礼盒，获得"));
    EXPECT_THAT(select->Ctrl()->textTip->Text(), testing::EndsWith("×2"));
    server.Expect(CmdCode::UseItemChoose).Reply(0, Proto::CmdUseItemChooseRspMsg());
    ASSERT_TRUE(Press(select->Ctrl()->buttonOK));
    ASSERT_TRUE(host.RunUntilIo([&] { return !IsOpen<UIUseItemSelect>(); }));
    const auto sent = LastBody<Proto::CmdUseItemChooseReqMsg>(CmdCode::UseItemChoose);
    EXPECT_EQ(sent.itemid(), 20);
    EXPECT_EQ(sent.itemnum(), 2);
    EXPECT_EQ(sent.rewardtype(), 4);
    EXPECT_EQ(sent.rewardparam(), 10);
}

}  // namespace
