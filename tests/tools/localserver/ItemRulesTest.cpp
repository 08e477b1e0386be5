// The sandbox's rules of using items by their item table rows, of the choice items and of the
// home base's craft.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCraft.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdReward.pb.h"
#include "CmdStage.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// 86 gives 60 energy, 21 a piece of equipment pool 1, 20 a choice of rows, 10 is no consumable.
constexpr const char* kBag = R"({
    "LoadCurrencyData": {"gold": 100},
    "LoadStageData": {"energy": 50, "energyDifTime": "120000"},
    "LoadItemData": {"items": [{"itemUid": "1", "itemId": 86, "itemNum": 3}, {"itemUid": "2", "itemId": 21, "itemNum": 2},
                               {"itemUid": "3", "itemId": 20, "itemNum": 4}, {"itemUid": "4", "itemId": 10, "itemNum": 1},
                               {"itemUid": "5", "itemId": 11, "itemNum": 4}]},
    "LoadHeroData": {"heroExp": 10},
    "LoadEquipData": {}})";

// Uses, chooses and crafts from kBag, whose counts the expected numbers below start from. Refusals
// are checked for their code and for leaving the bag and pushes untouched.
class ItemRulesTest : public SandboxFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kBag)); }

    int32_t Energy() { return State<Proto::CmdLoadStageDataRspMsg>().energy(); }
    sandboxtest::Answer<Proto::CmdUseItemRspMsg> Use(int32_t itemId, int32_t num) {
        Proto::CmdUseItemReqMsg req;
        req.set_itemid(itemId);
        req.set_itemnum(num);
        return Send<Proto::CmdUseItemRspMsg>(CmdCode::UseItem, req);
    }
    // The type and param together pick the row of the choice item. For item 20, type 3 with param
    // 4 is the gold row and type 2 with param 0 gives hero experience.
    sandboxtest::Answer<Proto::CmdUseItemChooseRspMsg> Choose(int32_t itemId, int32_t num, int32_t type, int32_t param) {
        Proto::CmdUseItemChooseReqMsg req;
        req.set_itemid(itemId);
        req.set_itemnum(num);
        req.set_rewardtype(type);
        req.set_rewardparam(param);
        return Send<Proto::CmdUseItemChooseRspMsg>(CmdCode::UseItemChoose, req);
    }
    sandboxtest::Answer<Proto::CmdCraftStartRspMsg> Craft() { return Send<Proto::CmdCraftStartRspMsg>(CmdCode::CraftStart); }
};

TEST_F(ItemRulesTest, AnEnergyPotionGivesItsEnergyPerPotionWithoutARewardWindow) {
    const auto answer = Use(86, 2);
    ASSERT_EQ(answer.code, 0) << answer.note;
    // 50 held + 2 x 60 = 170.
    EXPECT_EQ(Energy(), 170) << "potions fill past the recovery's maximum";
    EXPECT_EQ(Items(86), 1);
    // The full list is compared, so the order counts, and a reward push would fail the test.
    EXPECT_THAT(answer.PushOrder(), ElementsAre(CmdCode::PushUpdateItem, CmdCode::PushEnergyUpdate));
    // The recovery timer keeps the bag's 120000; drinking a potion does not restart it.
    EXPECT_EQ(answer.Only<Proto::CmdPushEnergyUpdateRspMsg>(CmdCode::PushEnergyUpdate).energydiftime(), 120000);
}

TEST_F(ItemRulesTest, AnEquipmentBoxGivesPiecesOfItsPoolShownInTheRewardWindow) {
    const auto answer = Use(21, 2);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(Items(21), 0);
    // The bag starts without equipment, so entries 0 and 1 are the new pieces, in the order they
    // were given.
    const auto& pieces = State<Proto::CmdLoadEquipDataRspMsg>().equips();
    ASSERT_EQ(pieces.size(), 2);
    const auto shown = answer.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    // Pieces are not merged into one reward with a count, because each entry carries the uid of
    // its own piece.
    ASSERT_EQ(shown.rewards_size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The draw may land on any piece of the pool, so the test accepts each of them and looks
        // up the expected stars in the table by the id it got.
        EXPECT_THAT(pieces[i].equipid(), testing::AnyOf(5101, 5102, 5104)) << "pool 1";
        EXPECT_EQ(shown.rewards(i).extradata(), pieces[i].equipuid());
        const localserver::TableRow* row = sandbox->Tables()["PropEquip"].Find(pieces[i].equipid());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(pieces[i].star(), row->Int("quality")) << "a new piece starts at the stars of its quality";
    }
}

TEST_F(ItemRulesTest, AChoiceItemGivesTheChosenRowForEachItemUsed) {
    // Row 20: 5 000 gold each.
    const auto answer = Choose(20, 3, 3, 4);
    ASSERT_EQ(answer.code, 0) << answer.note;
    // 100 held + 3 x 5000 = 15100. Unlike equipment, the gold is shown as one reward of 15000.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 15100);
    EXPECT_EQ(Items(20), 1);
    const auto shown = answer.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward);
    ASSERT_EQ(shown.rewards_size(), 1);
    EXPECT_EQ(shown.rewards(0).rewardnum(), 15000);
    // The last item 20 goes on another row, taking the hero experience from 10 to 1010.
    ASSERT_EQ(Choose(20, 1, 2, 0).code, 0);
    EXPECT_EQ(State<Proto::CmdLoadHeroDataRspMsg>().heroexp(), 1010);
}

TEST_F(ItemRulesTest, AUseTheItemsRowsDoNotAllowIsRefusedWithItsError) {
    struct Case {
        const char* what;
        int32_t itemId, num;
        int16_t error;
    };
    const Case cases[] = {
        {"not a consumable", 10, 1, 605},
        {"a choice item used without a choice", 20, 1, 605},
        {"more than held", 86, 4, 601},
        {"a count of 0", 21, 0, 1},
        {"no such item", 7777, 1, 1},
    };
    for (const Case& c : cases) {
        const auto answer = Use(c.itemId, c.num);
        EXPECT_EQ(answer.code, c.error) << c.what << ": " << answer.note;
        EXPECT_TRUE(answer.pushes.empty()) << c.what;
    }
    // The mirror of the table's second case: a plain consumable cannot go through the choice
    // command, just as a choice item cannot be used without one.
    EXPECT_EQ(Choose(86, 1, 3, 4).code, 605) << "not a choice item";
    EXPECT_EQ(Choose(20, 1, 3, 1).code, 1) << "no such row";
    EXPECT_EQ(Choose(20, 5, 3, 4).code, 601);
    // None of the refused uses or choices took an item 20.
    EXPECT_EQ(Items(20), 4);

    // Equipment boxes stop at the most equipment a player may hold.
    for (int i = 0; i < 199; ++i) {
        auto* piece = State<Proto::CmdLoadEquipDataRspMsg>().add_equips();
        piece->set_equipuid(1000 + i);
        piece->set_equipid(5901);
    }
    // With 199 pieces held, two boxes would make 201, so the whole use is refused and not cut down
    // to one. A single box then fits exactly and brings the count to 200.
    EXPECT_EQ(Use(21, 2).code, 606);
    EXPECT_EQ(Use(21, 1).code, 0);
    EXPECT_EQ(State<Proto::CmdLoadEquipDataRspMsg>().equips_size(), 200);
}

TEST_F(ItemRulesTest, TheCraftTurnsFortyEnergyIntoAStoneTicket) {
    const auto answer = Craft();
    ASSERT_EQ(answer.code, 0) << answer.note;
    // 50 - 40 leaves 10 energy, and the ticket count goes from 4 to 5.
    EXPECT_EQ(Energy(), 10);
    EXPECT_EQ(Items(11), 5);
    EXPECT_THAT(answer.PushOrder(), ElementsAre(CmdCode::PushUpdateItem, CmdCode::PushEnergyUpdate));
    // Energy is short by now as well, so 13 shows that the ticket limit is judged first.
    EXPECT_EQ(Craft().code, 13) << "five tickets held";
    // Entry 4 is item 11, the fifth in kBag. Lowering it to 1 takes the ticket limit out of the
    // way, so the next refusal is for energy alone.
    State<Proto::CmdLoadItemDataRspMsg>().mutable_items(4)->set_itemnum(1);
    EXPECT_EQ(Craft().code, 701) << "10 energy";
    EXPECT_EQ(Items(11), 1);
}

}  // namespace
