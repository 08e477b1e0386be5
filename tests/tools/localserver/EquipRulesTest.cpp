// The sandbox's rules of the equipment: wearing, the level-up priced and reached as the
// enhancement window previews it, the star-up, the limit break, identify and refine, the lock.

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// 5101 (slot 1) costs 0.5 gold a point of food, is worth 150 as food and stars up from 3;
// 5102 (slot 2) stars up from 4; 5104 (slot 4); 5901 is a material piece worth 500.
constexpr const char* kArmoury = R"({
    "LoadCurrencyData": {"gold": 10000},
    "LoadItemData": {"items": [{"itemUid": "1", "itemId": 91, "itemNum": 10}, {"itemUid": "2", "itemId": 93, "itemNum": 2},
                               {"itemUid": "3", "itemId": 15, "itemNum": 1}, {"itemUid": "4", "itemId": 16, "itemNum": 2}]},
    "LoadHeroData": {"heroes": [{"heroUid": "31", "heroId": 1001, "equips": [{"slot": 1, "equipUid": "501"}]},
                                {"heroUid": "32", "heroId": 1002}]},
    "LoadEquipData": {"equips": [
        {"equipUid": "501", "equipId": 5101, "level": 1, "star": 3, "equippedHeroUid": "31"},
        {"equipUid": "502", "equipId": 5101, "level": 1, "star": 3},
        {"equipUid": "503", "equipId": 5102, "level": 1, "star": 3, "formType": 1, "formParam": 2},
        {"equipUid": "504", "equipId": 5901, "level": 1, "star": 1},
        {"equipUid": "505", "equipId": 5104, "level": 6, "exp": 40, "star": 3,
         "stats": [{"statId": 1, "value": 10}, {"statId": 3, "value": 8, "active": true},
                   {"statId": 4, "value": 80}, {"statId": 6, "value": 2}]},
        {"equipUid": "506", "equipId": 5101, "level": 1, "star": 3, "locked": true},
        {"equipUid": "507", "equipId": 5101, "level": 9, "exp": 1000, "star": 3},
        {"equipUid": "508", "equipId": 5104, "level": 20, "star": 3},
        {"equipUid": "509", "equipId": 5101, "level": 1, "star": 3}]}})";

// Each test gets its own sandbox loaded with kArmoury. Wear, Feed and OnStat go through the
// command path as a client would, while Piece, Worn and Gold read the stored load messages and
// Mutable and SetItems edit them in place. A test can therefore set up a state no command has
// produced and then check what the next command makes of it.
class EquipRulesTest : public SandboxFixture {
protected:
    // A fatal failure inside Start only leaves Start itself; the macro carries it on to SetUp, and
    // gtest then skips the test body instead of running it on a sandbox that never came up.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kArmoury)); }

    // Null means the piece is gone, which the tests use to prove that food or a copy was consumed.
    // The pointer goes into the stored list, so look the piece up again after a command that may
    // remove entries.
    const Proto::EquipData* Piece(int64_t uid) {
        for (const auto& piece : State<Proto::CmdLoadEquipDataRspMsg>().equips())
            if (piece.equipuid() == uid) return &piece;
        return nullptr;
    }
    // The write goes straight to the stored piece, with no command and no push. An unknown uid
    // throws, so a mistyped piece fails the test instead of editing nothing.
    Proto::EquipData& Mutable(int64_t uid) {
        for (auto& piece : *State<Proto::CmdLoadEquipDataRspMsg>().mutable_equips())
            if (piece.equipuid() == uid) return piece;
        throw std::runtime_error("no piece " + std::to_string(uid));
    }
    // The slots a hero wears, as slot and piece.
    std::vector<std::pair<int32_t, int64_t>> Worn(int64_t heroUid) {
        // Pairs come in the order of the hero's record. An unknown hero also gives an empty list,
        // so emptiness alone does not prove that the hero exists.
        std::vector<std::pair<int32_t, int64_t>> out;
        for (const auto& hero : State<Proto::CmdLoadHeroDataRspMsg>().heroes())
            if (hero.herouid() == heroUid)
                for (const auto& worn : hero.equips()) out.emplace_back(worn.slot(), worn.equipuid());
        return out;
    }
    // Sets the count of the first stack of the item, or adds a stack when there is none. The new
    // uid is 100 plus the item id, 116 for item 16, which stays clear of uids 1 to 4 in kArmoury.
    void SetItems(int32_t itemId, int32_t n) {
        auto& items = State<Proto::CmdLoadItemDataRspMsg>();
        for (auto& item : *items.mutable_items())
            if (item.itemid() == itemId) return item.set_itemnum(n);
        auto* item = items.add_items();
        item->set_itemuid(100 + itemId);
        item->set_itemid(itemId);
        item->set_itemnum(n);
    }
    int64_t Gold() { return State<Proto::CmdLoadCurrencyDataRspMsg>().gold(); }

    // A piece uid of 0 asks for the slot to be emptied.
    sandboxtest::Answer<Proto::CmdEquipEquipRspMsg> Wear(int64_t hero, int32_t slot, int64_t piece) {
        Proto::CmdEquipEquipReqMsg req;
        req.set_herouid(hero);
        req.set_slot(slot);
        req.set_equipuid(piece);
        return Send<Proto::CmdEquipEquipRspMsg>(CmdCode::EquipEquip, req);
    }
    // Pieces and items are sent exactly as given, duplicates and zero counts included, so that the
    // refusal cases reach the sandbox's own checks.
    sandboxtest::Answer<Proto::CmdUpLevelEquipRspMsg> Feed(int64_t piece, std::vector<int64_t> pieces,
                                                           std::vector<std::pair<int32_t, int32_t>> items) {
        Proto::CmdUpLevelEquipReqMsg req;
        req.set_equipuid(piece);
        for (int64_t uid : pieces) req.add_material(uid);
        for (const auto& [id, num] : items) {
            auto* item = req.add_itemmaterial();
            item->set_itemid(id);
            item->set_itemnum(num);
        }
        return Send<Proto::CmdUpLevelEquipRspMsg>(CmdCode::UpLevelEquip, req);
    }
    // Neither type can be deduced from the arguments, so callers name both. The comma between them
    // would split a gtest macro's arguments, which is why calls inside EXPECT_EQ and ASSERT_EQ
    // stand in extra parentheses. The index counts from 0, as stats() does.
    template <class Rsp, class Req>
    sandboxtest::Answer<Rsp> OnStat(int32_t cmd, int64_t piece, int32_t index) {
        Req req;
        req.set_equipuid(piece);
        req.set_index(index);
        return Send<Rsp>(cmd, req);
    }
};

// Who wears what is kept twice, in the hero's equips and in the piece's equippedherouid. Each
// change here is checked on both sides, since a change to one alone would leave them contradicting
// each other.
TEST_F(EquipRulesTest, APieceGoesOnComesOffAndMovesBetweenHeroesBothRecordsAgreeing) {
    auto answer = Wear(32, 1, 502);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_THAT(Worn(32), ElementsAre(std::pair<int32_t, int64_t>{1, 502}));
    EXPECT_EQ(Piece(502)->equippedherouid(), 32);
    const auto pushed = answer.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip);
    ASSERT_EQ(pushed.updateequips_size(), 1);
    EXPECT_EQ(pushed.updateequips(0).equippedherouid(), 32);

    // The piece another hero wears moves over; the one the slot held comes off.
    answer = Wear(32, 1, 501);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_THAT(Worn(32), ElementsAre(std::pair<int32_t, int64_t>{1, 501}));
    EXPECT_THAT(Worn(31), testing::IsEmpty());
    EXPECT_EQ(Piece(501)->equippedherouid(), 32);
    EXPECT_EQ(Piece(502)->equippedherouid(), 0);
    // Both pieces changed, 501 to a new wearer and 502 to none, so both have to be in the one
    // push.
    EXPECT_EQ(answer.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip).updateequips_size(), 2);

    ASSERT_EQ(Wear(32, 1, 0).code, 0);
    EXPECT_THAT(Worn(32), testing::IsEmpty());
    EXPECT_EQ(Piece(501)->equippedherouid(), 0);
    EXPECT_EQ(Wear(32, 1, 0).code, 0) << "an empty slot emptied again";

    // Bound to water: the water hero wears it, the fire hero cannot.
    EXPECT_EQ(Wear(31, 2, 503).code, 1);
    // This one is left on, so that the load at the end of the test has a worn piece to show.
    EXPECT_EQ(Wear(32, 2, 503).code, 0);

    struct Case {
        int64_t hero;
        int32_t slot;
        int64_t piece;
    };
    // In order: a slot 1 piece in slot 2, a material piece, an unknown hero, a slot 6 that is not
    // the piece's own, and an unknown piece.
    for (const Case& c : {Case{32, 2, 502}, Case{31, 1, 504}, Case{99, 1, 502}, Case{31, 6, 502}, Case{31, 1, 999}})
        EXPECT_EQ(Wear(c.hero, c.slot, c.piece).code, 1) << c.hero << "/" << c.slot << "/" << c.piece;

    // Index 2 is piece 503, third in kArmoury; nothing in this test removes a piece, so the
    // positions still hold.
    const auto load = Send<Proto::CmdLoadEquipDataRspMsg>(CmdCode::LoadEquipData);
    EXPECT_EQ(load.reply.equips(2).equippedherouid(), 32) << "the next load agrees";
}

// The three feeds share one sandbox, so the later sums start from what the earlier ones left:
// 10,000 gold, then 9,500, then 9,125.
TEST_F(EquipRulesTest, ALevelUpTakesTheFoodAndGoldTheWindowPricesAndReachesTheLevelItPreviews) {
    // Two 500-point stones: 1 000 experience for 500 gold; from level 6 with 40 the 960 of level 7
    // is passed and 80 go towards level 8.
    auto answer = Feed(505, {}, {{93, 2}});
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().level(), 7);
    EXPECT_EQ(answer.reply.equip().exp(), 80);
    EXPECT_EQ(answer.reply.addexp(), 1000);
    EXPECT_EQ(answer.reply.addexptotal(), 1000);
    EXPECT_EQ(answer.reply.uplevelsucces(), 1) << "the grade that counts the experience once";
    EXPECT_EQ(Gold(), 9500);
    EXPECT_EQ(Items(93), 0);
    // ElementsAre fixes both the order and the set: currency, items, equipment, and no other push.
    EXPECT_THAT(answer.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushUpdateItem, CmdCode::PushUpdateEquip));
    // Both stones of the stack were used, so the stack is reported as removed.
    EXPECT_EQ(answer.Only<Proto::CmdPushUpdateItemRspMsg>(CmdCode::PushUpdateItem).removeitems_size(), 1);

    // A material piece (500), a level-1 piece (150) and one 100-point stone take level 9 with
    // 1 000 past the 1 710 of level 10, for 375 gold; level 10 brings a sub-stat.
    answer = Feed(507, {504, 502}, {{91, 1}});
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().level(), 10);
    // The food is 500 + 150 + 100 = 750. With the 1,000 already in the bar that makes 1,750, and
    // 1,710 for level 10 leaves 40. The price is 750 times 0.5, or 375.
    EXPECT_EQ(answer.reply.equip().exp(), 40);
    ASSERT_EQ(answer.reply.equip().stats_size(), 1);
    EXPECT_FALSE(answer.reply.equip().stats(0).active()) << "a new sub-stat waits to be identified";
    EXPECT_THAT(answer.reply.removeequips(), ElementsAre(504, 502));
    EXPECT_EQ(Gold(), 9500 - 375);
    EXPECT_EQ(Piece(504), nullptr);
    EXPECT_EQ(Piece(502), nullptr);
    // The reply lists the eaten pieces in the order they were fed; for the push any order will do.
    EXPECT_THAT(answer.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip).removeequips(),
                UnorderedElementsAre(504, 502));

    // Food past the cap of a piece never broken stops at level 20 with the bar full: from level
    // 19 with 5 000, 7 000 pass the 5 510 of level 20 and fill the 6 000 of level 21.
    Mutable(509).set_level(19);
    Mutable(509).set_exp(5000);
    // The feed above used one of the ten stones; 100 cover the 70 sent next and leave some over,
    // so the refusal after it cannot come from a shortage.
    SetItems(91, 100);
    answer = Feed(509, {}, {{91, 70}});
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().level(), 20);
    // 5,000 + 7,000 less 5,510 would leave 6,490; the bar stops at 6,000 and the other 490 are
    // lost.
    EXPECT_EQ(answer.reply.equip().exp(), 6000);
    EXPECT_EQ(Feed(509, {}, {{91, 1}}).code, 13) << "nothing more goes in at the cap";
    // Nine pieces at the start, less 504 and 502.
    EXPECT_EQ(Send<Proto::CmdLoadEquipDataRspMsg>(CmdCode::LoadEquipData).reply.equips_size(), 7) << "the next load agrees";
}

TEST_F(EquipRulesTest, ALevelUpThatCannotBeFedOrPaidIsRefusedAndSpendsNothing) {
    // In these tests 601 answers too few items, 804 too little gold, 13 a piece whose state rules
    // the step out, and 1 a request that is wrong in itself.
    struct Case {
        const char* what;
        int64_t piece;
        std::vector<int64_t> pieces;
        std::vector<std::pair<int32_t, int32_t>> items;
        int16_t error;
    };
    // The limit of eight counts entries, not units: four pieces and five kinds of item make nine,
    // while 70 stones of one kind pass in the test above. Piece 508 stands at level 20 with an
    // empty bar and is still at its cap, so the level decides and not the bar.
    const Case cases[] = {
        {"nothing", 505, {}, {}, 1},
        {"too many stones", 505, {}, {{93, 3}}, 601},
        {"a worn piece", 505, {501}, {}, 1},
        {"a locked piece", 505, {506}, {}, 1},
        {"itself", 505, {505}, {}, 1},
        {"one piece twice", 505, {502, 502}, {}, 1},
        {"no such piece", 505, {999}, {}, 1},
        {"an item that is no food", 505, {}, {{15, 1}}, 1},
        {"a count of 0", 505, {}, {{91, 0}}, 1},
        {"more than eight", 505, {502, 504, 507, 509}, {{91, 1}, {93, 1}, {92, 1}, {94, 1}, {95, 1}}, 1},
        {"at its cap", 508, {}, {{91, 1}}, 13},
        {"a material piece", 504, {}, {{91, 1}}, 1},
    };
    // All cases run on the same sandbox without a reset, so each one relies on the refusals before
    // it having spent nothing.
    for (const Case& c : cases) {
        const auto answer = Feed(c.piece, c.pieces, c.items);
        EXPECT_EQ(answer.code, c.error) << c.what << ": " << answer.note;
        EXPECT_TRUE(answer.pushes.empty()) << c.what;
    }
    // One gold short of the 500 that two 500-point stones cost. The stones themselves are there,
    // so only the gold can refuse this.
    State<Proto::CmdLoadCurrencyDataRspMsg>().set_gold(499);
    EXPECT_EQ(Feed(505, {}, {{93, 2}}).code, 804);
    EXPECT_EQ(Items(93), 2);
    EXPECT_EQ(Piece(505)->level(), 6);
    EXPECT_NE(Piece(502), nullptr);
}

TEST_F(EquipRulesTest, AStarUpPaysItsStarRowAndBringsASubStatUpToStarFour) {
    auto upStar = [this](int64_t uid) {
        Proto::CmdUpStarEquipReqMsg req;
        req.set_equipuid(uid);
        return Send<Proto::CmdUpStarEquipRspMsg>(CmdCode::UpStarEquip, req);
    };
    // 5101 from star 3: 6 000 gold and three refine stones.
    EXPECT_EQ(upStar(502).code, 601);
    // Only two of the three refine stones are in stock, and the refusal must leave the gold alone
    // too.
    EXPECT_EQ(Gold(), 10000);
    SetItems(16, 3);
    auto answer = upStar(502);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().star(), 4);
    EXPECT_EQ(answer.reply.equip().stats_size(), 1);
    EXPECT_EQ(Gold(), 4000);
    EXPECT_EQ(Items(16), 0);
    // From star 4: 10 000 gold.
    EXPECT_EQ(upStar(502).code, 804);
    // Only the gold is topped up. Item 16 stands at 0, so the step from star 4 must succeed
    // without any.
    State<Proto::CmdLoadCurrencyDataRspMsg>().set_gold(10000);
    answer = upStar(502);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().star(), 5);
    EXPECT_EQ(answer.reply.equip().stats_size(), 1) << "the last star brings no sub-stat";
    // The last step took all 10,000 gold, yet the answer is 13 and not 804: the star cap is
    // reported ahead of the empty purse.
    EXPECT_EQ(upStar(502).code, 13);
    EXPECT_EQ(upStar(503).code, 13) << "5102 has no star-up from star 3";
    EXPECT_EQ(upStar(504).code, 1) << "a material piece";

    // With four sub-stats a star raises one of them to its next value instead.
    Mutable(505).set_star(3);
    SetItems(16, 3);
    State<Proto::CmdLoadCurrencyDataRspMsg>().set_gold(6000);
    answer = upStar(505);
    ASSERT_EQ(answer.code, 0) << answer.note;
    ASSERT_EQ(answer.reply.equip().stats_size(), 4);
    // Which sub-stat rises is left open, so each may show its old or its next value, such as 8 or
    // 16 for the second, and the count then demands exactly one raise.
    int raised = 0;
    const int before[] = {10, 8, 80, 2}, next[] = {20, 16, 160, 4};
    for (int i = 0; i < 4; ++i) {
        const int32_t value = answer.reply.equip().stats(i).value();
        EXPECT_TRUE(value == before[i] || value == next[i]) << i;
        raised += value == next[i];
    }
    EXPECT_EQ(raised, 1);
}

TEST_F(EquipRulesTest, ALimitBreakSpendsACopyAndRaisesTheCap) {
    auto breakWith = [this](int64_t uid, int64_t copy) {
        Proto::CmdBreakLimitEquipReqMsg req;
        req.set_equipuid(uid);
        req.set_material(copy);
        return Send<Proto::CmdBreakLimitEquipRspMsg>(CmdCode::BreakLimitEquip, req);
    };
    // The copy's 150 experience takes level 1 past the 110 of level 2.
    const auto answer = breakWith(502, 509);
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.reply.equip().breaktimes(), 1);
    EXPECT_EQ(answer.reply.equip().level(), 2);
    // 150 less the 110 of level 2 leaves 40 in the bar.
    EXPECT_EQ(answer.reply.equip().exp(), 40);
    EXPECT_EQ(Piece(509), nullptr);
    EXPECT_THAT(answer.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip).removeequips(), ElementsAre(509));

    // Piece 505 is a 5104, while 502 is a 5101.
    EXPECT_EQ(breakWith(502, 505).code, 1) << "another equipment";
    EXPECT_EQ(breakWith(502, 506).code, 1) << "a locked copy";
    EXPECT_EQ(breakWith(502, 501).code, 1) << "a worn copy";
    Mutable(507).set_star(4);
    EXPECT_EQ(breakWith(502, 507).code, 1) << "a copy of more stars";
    // With its stars put back, 507 is a valid copy again, so the next refusal can only come from
    // the break count.
    Mutable(507).set_star(3);
    Mutable(502).set_breaktimes(7);
    EXPECT_EQ(breakWith(502, 507).code, 13);
    EXPECT_NE(Piece(507), nullptr);
}

TEST_F(EquipRulesTest, SubStatsAreIdentifiedRefinedKeptOrDroppedForTheirStones) {
    using Identify = Proto::CmdIdentifyEquipReqMsg;
    using Identified = Proto::CmdIdentifyEquipRspMsg;
    using Refine = Proto::CmdRefineEquipReqMsg;
    using Refined = Proto::CmdRefineEquipRspMsg;
    using Save = Proto::CmdRefineEquipSaveReqMsg;
    using Saved = Proto::CmdRefineEquipSaveRspMsg;
    using Reset = Proto::CmdRefineEquipResetReqMsg;
    using Dropped = Proto::CmdRefineEquipResetRspMsg;

    // Stat 0 starts inactive and the armoury holds a single item 15, which this call uses up.
    EXPECT_EQ((OnStat<Identified, Identify>(CmdCode::IdentifyEquip, 505, 0).code), 0);
    EXPECT_TRUE(Piece(505)->stats(0).active());
    EXPECT_EQ(Items(15), 0);
    EXPECT_EQ((OnStat<Identified, Identify>(CmdCode::IdentifyEquip, 505, 0).code), 1) << "identified already";
    // Stat 2 could be identified, but no stone is left. Index 4 lies past the four stats and
    // answers 1 rather than 601, so the index is judged before the stock.
    EXPECT_EQ((OnStat<Identified, Identify>(CmdCode::IdentifyEquip, 505, 2).code), 601);
    EXPECT_EQ((OnStat<Identified, Identify>(CmdCode::IdentifyEquip, 505, 4).code), 1);

    // Stat 2 is still unidentified because its attempt above was refused. Stat 1 is active from
    // the start but has no candidate yet, so there is nothing to drop or to save.
    EXPECT_EQ((OnStat<Refined, Refine>(CmdCode::RefineEquip, 505, 2).code), 13) << "not identified";
    EXPECT_EQ((OnStat<Dropped, Reset>(CmdCode::RefineEquipReset, 505, 1).code), 13) << "nothing waits";
    EXPECT_EQ((OnStat<Saved, Save>(CmdCode::RefineEquipSave, 505, 1).code), 13);

    // The candidate arrives with the piece's push and is one of its row's values.
    const auto refined = OnStat<Refined, Refine>(CmdCode::RefineEquip, 505, 1);
    ASSERT_EQ(refined.code, 0) << refined.note;
    const auto pushed = refined.Only<Proto::CmdPushUpdateEquipRspMsg>(CmdCode::PushUpdateEquip);
    ASSERT_EQ(pushed.updateequips_size(), 1);
    // A candidate sits in restatid and revalue, beside the statid and value in force. The
    // reference points into pushed, a local copy, so it still holds the candidate after the save
    // clears the stored one.
    const Proto::EquipStatData& candidate = pushed.updateequips(0).stats(1);
    const localserver::TableRow* row = sandbox->Tables()["PropEquipStat"].Find(candidate.restatid());
    ASSERT_NE(row, nullptr);
    // The outcome of a refine is not fixed, so the value is checked against the filled columns of
    // the candidate's own row.
    std::vector<int32_t> values;
    for (const char* column : {"value_0", "value_1", "value_2", "value_3"})
        if (!row->Str(column).empty()) values.push_back(row->Int(column));
    EXPECT_THAT(values, testing::Contains(candidate.revalue()));
    EXPECT_EQ(Items(16), 1);

    ASSERT_EQ((OnStat<Saved, Save>(CmdCode::RefineEquipSave, 505, 1).code), 0);
    EXPECT_EQ(Piece(505)->stats(1).statid(), candidate.restatid());
    EXPECT_EQ(Piece(505)->stats(1).value(), candidate.revalue());
    // Saving moves the candidate into statid and value; a restatid of 0 means that none is
    // waiting.
    EXPECT_EQ(Piece(505)->stats(1).restatid(), 0);

    ASSERT_EQ((OnStat<Refined, Refine>(CmdCode::RefineEquip, 505, 1).code), 0);
    // Copied by value, because the reset that follows changes the stored stat.
    const Proto::EquipStatData kept = Piece(505)->stats(1);
    ASSERT_EQ((OnStat<Dropped, Reset>(CmdCode::RefineEquipReset, 505, 1).code), 0);
    EXPECT_EQ(Piece(505)->stats(1).statid(), kept.statid());
    EXPECT_EQ(Piece(505)->stats(1).restatid(), 0);
    // Two stones paid for two refines; the save and the reset between them took none, or the
    // second refine would have failed.
    EXPECT_EQ((OnStat<Refined, Refine>(CmdCode::RefineEquip, 505, 1).code), 601) << "the stones are spent";

    Proto::CmdLockEquipReqMsg lock;
    lock.set_equipuid(505);
    lock.set_locked(true);
    EXPECT_EQ(Send<Proto::CmdLockEquipRspMsg>(CmdCode::LockEquip, lock).code, 0);
    EXPECT_TRUE(Piece(505)->locked());
    // Piece 505 is unworn and is not the piece being fed, so the lock just set is what refuses it.
    EXPECT_EQ(Feed(507, {505}, {}).code, 1) << "a locked piece is no food";
    lock.set_equipuid(999);
    EXPECT_EQ(Send<Proto::CmdLockEquipRspMsg>(CmdCode::LockEquip, lock).code, 1);
}

}  // namespace
