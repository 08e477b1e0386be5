// The bag's lists and filters, the item info window's use offer, the item requests and the
// choice window, driven through the windows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/config/ConfigCommon.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropItemAcquire.h"
#include "game/config/PropItemChoose.h"
#include "game/hero/ItemLogic.h"
#include "game/player/CostLogic.h"
#include "game/hero/UIBag.h"
#include "game/hero/UIItemInfo.h"
#include "game/hero/UIUseItemSelect.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::Inventory;

namespace {

class BagTest : public herotest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        for (auto load : {&PropCurrency::Load, &PropItemAcquire::Load, &PropItemChoose::Load}) {
            auto task = load();
            task.Result();
        }
        InitUI();
        messages->texts[601] = "拥有：{0}";
        messages->texts[602] = "使用{0}个{1}，获得{2}×{3}";
        messages->texts[1101] = "获得{0}×{1}";
        ConfigCommon::MAX_EQUIP_COUNT = 3;
    }
    void TearDown() override { ConfigCommon::MAX_EQUIP_COUNT = 0; }
    std::vector<int64_t> ItemUids(const UIBag& bag) {
        std::vector<int64_t> uids;
        for (const Item* item : bag.items) uids.push_back(item->itemUid);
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
    GiveItems({{1, 91, 3}, {2, 10, 1}, {3, 14, 2}, {4, 86, 5}, {5, 10, 4}});
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101), EquipData(102, 5102, 1, 1, 11), EquipData(103, 5901)})));
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{3, 2, 5, 4, 1}));  // two stacks of 10 are two cells
    EXPECT_EQ(EquipUids(*bag), (std::vector<int64_t>{102, 101, 103}));  // worn first, material last
    EXPECT_EQ(bag->Ctrl()->sideState->CurrentState(), 1);

    bag->OnItemTypeSelectChanged(3);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{4}));
    bag->OnSlotSelectChanged(2);
    EXPECT_EQ(EquipUids(*bag), (std::vector<int64_t>{102}));
    // Going to the item tab resets the slot filter; to the equipment tab the type filter.
    bag->OnTabSelectionChanged(1);
    EXPECT_EQ(bag->selectedSlot, 0);
    EXPECT_EQ(bag->Ctrl()->tabState->CurrentState(), 0);
    EXPECT_EQ(bag->Ctrl()->textTitle->Text(), "道具");
    bag->OnTabSelectionChanged(0);
    EXPECT_EQ(bag->selectedItemType, 0);
    EXPECT_EQ(bag->Ctrl()->tabState->CurrentState(), 1);

    // A push refreshes the list.
    Proto::CmdPushUpdateItemRspMsg push;
    push.add_removeitems(3);
    PushAndSee(CmdCode::PushUpdateItem, push);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{2, 5, 4, 1}));

    // The filter bar: a fold while expanding does nothing.
    bag->OnExpandClick();
    EXPECT_TRUE(bag->moving);
    EXPECT_EQ(bag->filterState, EFCellState::Expanding);
    bag->OnFoldClick();
    EXPECT_EQ(bag->filterState, EFCellState::Expanding);
    ASSERT_TRUE(host.RunUntil([&] { return !bag->moving; }, 120));
    EXPECT_EQ(bag->filterState, EFCellState::Expand);
    EXPECT_FLOAT_EQ(bag->Ctrl()->side->AnchoredPosition().x, UIBag::sideExpandX);
}

// A stack of an item that the local table lacks (tables older than the server) is held and
// listed as a placeholder: last under "all", under no type filter, its count in the info.
TEST_F(BagTest, AStackOfAnItemTheTableLacksIsListedWithItsCount) {
    GiveItems({{1, 91, 3}, {2, 424242, 7}, {3, 10, 1}});
    auto* bag = OpenLoaded<UIBag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(ItemUids(*bag), (std::vector<int64_t>{3, 1, 2}));
    bag->OnItemTypeSelectChanged(3);
    EXPECT_TRUE(ItemUids(*bag).empty());
    bag->OnItemTypeSelectChanged(0);
    bag->OnItemCellClicked(2);
    auto* info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Ctrl()->textNum->Text(), "拥有：7");
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);  // nothing to use it as
}

TEST_F(BagTest, AConsumableFromTheBagIsUsedAndTheInfoClosesOnSuccess) {
    GiveItems({{1, 86, 5}, {2, 91, 2}});
    auto* bag = OpenLoaded<UIBag>();
    bag->OnItemCellClicked(0);  // 86, the energy potion (multi-use)
    auto* info = WaitLoaded<UIItemInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(ItemLogic::Instance().fromBag);
    EXPECT_EQ(info->Ctrl()->textNum->Text(), "拥有：5");
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 2);
    EXPECT_EQ(info->UseLimit(), 5);
    info->Ctrl()->inputCount->SetNumber(3);

    // Refused: the window stays.
    server.Expect(CmdCode::UseItem).ReplyWithoutBody(3);
    info->OnUseClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::UseItem) == 1; }));
    host.RunFrames(3);
    EXPECT_TRUE(IsOpen<UIItemInfo>());

    server.Expect(CmdCode::UseItem).Reply(0, Proto::CmdUseItemRspMsg());
    info->OnUseClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return !IsOpen<UIItemInfo>(); }));
    const auto sent = LastBody<Proto::CmdUseItemReqMsg>(CmdCode::UseItem);
    EXPECT_EQ(sent.itemid(), 86);
    EXPECT_EQ(sent.itemnum(), 3);
    ASSERT_FALSE(messages->dialogs.empty());
    EXPECT_EQ(messages->dialogs.back().text, "获得体力×60");

    // The same item shown from a reward cell offers no use.
    ItemLogic::Instance().ShowItemInfo(4, 86);
    info = WaitLoaded<UIItemInfo>();
    EXPECT_FALSE(ItemLogic::Instance().fromBag);
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);
    EXPECT_EQ(info->acquires.size(), 1u);
    // A currency lists its own ways and never offers use.
    info->Close();
    ItemLogic::Instance().ShowInfoCost(CostInfo::ValueOf(1, 4, 10));
    info = WaitLoaded<UIItemInfo>();
    EXPECT_EQ(ItemLogic::Instance().infoType, 3);
    EXPECT_EQ(info->Ctrl()->useState->CurrentState(), 0);
}

TEST_F(BagTest, EquipmentItemsRespectTheInventoryLimit) {
    GiveItems({{1, 21, 4}});
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101), EquipData(102, 5102)})));
    auto* bag = OpenLoaded<UIBag>();
    bag->OnItemCellClicked(0);
    auto* info = WaitLoaded<UIItemInfo>();
    EXPECT_EQ(info->UseLimit(), 1);  // one piece of room left

    Proto::CmdPushUpdateEquipRspMsg push;
    *push.add_addequips() = EquipData(103, 5103);
    PushAndSee(CmdCode::PushUpdateEquip, push);
    EXPECT_EQ(info->UseLimit(), 1);  // full: the limit stays 1
    info->OnUseClick();
    host.RunFrames(3);
    EXPECT_EQ(server.Count(CmdCode::UseItem), 0);
    EXPECT_EQ(ShownErrors(), (std::vector<std::string>{"606"}));
}

TEST_F(BagTest, AChoiceItemOpensTheChoiceWindowWhichSendsTheChosenReward) {
    GiveItems({{1, 20, 2}});
    ItemLogic::Instance().fromBag = true;
    ItemLogic::Instance().infoType = 4;
    ItemLogic::Instance().infoItemId = 20;
    auto* info = OpenLoaded<UIItemInfo>();
    info->OnUseClick();
    auto* select = WaitLoaded<UIUseItemSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_FALSE(IsOpen<UIItemInfo>());
    EXPECT_EQ(select->itemId, 20);
    ASSERT_EQ(select->choices.size(), 3u);
    EXPECT_EQ(select->Ctrl()->selectState->CurrentState(), 0);

    // OK with nothing chosen sends nothing.
    select->OnOKClick();
    host.RunFrames(2);
    EXPECT_EQ(server.Count(CmdCode::UseItemChoose), 0);

    select->OnCellClicked(2);  // item 10 × 1
    select->OnMaxClick();
    EXPECT_EQ(select->Ctrl()->selectState->CurrentState(), 1);
    EXPECT_THAT(select->Ctrl()->textTip->Text(), testing::StartsWith("使用2个自选礼盒，获得"));
    EXPECT_THAT(select->Ctrl()->textTip->Text(), testing::EndsWith("×2"));
    server.Expect(CmdCode::UseItemChoose).Reply(0, Proto::CmdUseItemChooseRspMsg());
    select->OnOKClick();
    ASSERT_TRUE(host.RunUntilIo([&] { return !IsOpen<UIUseItemSelect>(); }));
    const auto sent = LastBody<Proto::CmdUseItemChooseReqMsg>(CmdCode::UseItemChoose);
    EXPECT_EQ(sent.itemid(), 20);
    EXPECT_EQ(sent.itemnum(), 2);
    EXPECT_EQ(sent.rewardtype(), 4);
    EXPECT_EQ(sent.rewardparam(), 10);
}

}  // namespace
