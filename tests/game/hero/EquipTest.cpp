// The equipment store and its push, the equipment formulas, slot fit, the hero's equipment
// share, and the equipment requests against the scripted server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdEquip.pb.h"
#include "game/config/ConstEquip.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroLogic.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;
using herotest::EquipData;
using herotest::HeroData;
using herotest::Inventory;
using herotest::Roster;
using testing::ElementsAre;

namespace {

// Sample equipment: 5101 slot 1 quality 3 attack (100, +10.5 a level, +20 a star), 5102 slot
// 2 quality 4, 5103 slot 3 quality 5, 5901 a material of slot 1 (500 experience).
class EquipTest : public herotest::HeroTest {
protected:
    // Hero 11 (1001, element 1) wears piece 101 in slot 1; 102 (slot 1, element 1 bound) and
    // 103 (slot 2) lie in the bag; hero 12 (1002, element 2) wears 104 in slot 2.
    void Join() {
        // A failed ASSERT here only leaves Join, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001, 1, 1, {{1, 101}}), HeroData(12, 1002, 1, 1, {{2, 104}})},
                                         {herotest::TeamData(1, {11}, {{0, 11}})}, 1)));
        // Who wears what is stated twice, in the roster's slot maps and in the pieces' wearer
        // field, and the two must agree: 101 with hero 11, 104 with hero 12.
        ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(101, 5101, 1, 1, 11), EquipData(102, 5101, 5, 2, 0, 1, 1),
                                             EquipData(103, 5102), EquipData(104, 5102, 1, 1, 12)})));
        // Tests compare the whole list of event names, so they start from an empty list whatever
        // the two loads raised.
        spy.Clear();
    }
    Hero& hero(int64_t uid) { return *store().FindHero(uid); }
    // The result is dereferenced unchecked, so the uid must be held. FindEquip returns null for a
    // piece not held, and checks for absence call it directly. A reference taken here belongs to
    // the object of that moment; after a piece is added again under its uid, fetch it anew.
    Equip& piece(int64_t uid) { return *equips().FindEquip(uid); }
    EquipLogic& logic() { return EquipLogic::Instance(); }
};

// One store passes through a first load, a reload, a push and a clear. Each stage builds on the
// pieces the stage before left behind, so the order of the blocks matters.
TEST_F(EquipTest, LoadReloadAndPushKeepTheStoreInStep) {
    EXPECT_TRUE(equips().Equips().empty());
    // Four records give two pieces. The later record of uid 1 replaces the earlier one, hence the
    // id 5102 below, and the record with the id 424242 leaves no piece.
    ASSERT_TRUE(LoadEquips(0, Inventory({EquipData(1, 5101), EquipData(1, 5102, 3), EquipData(2, 424242),
                                         EquipData(3, 5103, 1, 1, 0, 0, 0, {}, 0)})));
    EXPECT_EQ(equips().Equips().size(), 2u);
    EXPECT_EQ(piece(1).equipId, 5102);
    // A piece without sub-stats still has a list, an empty one, so code that walks or extends the
    // list needs no null check for it.
    EXPECT_NE(piece(3).stats, nullptr);
    EXPECT_TRUE(piece(3).stats->empty());
    // The first load is silent, unlike the reload below, which announces itself once however many
    // pieces it touches.
    EXPECT_TRUE(spy.Names().empty());

    // Holding the shared pointer lets the test tell a patched object from a new one with the same
    // uid. The reload patches in place: kept is still the stored object and shows level 4. Piece 3
    // is not in the reload's list and is dropped.
    auto kept = equips().FindEquipShared(1);
    ASSERT_TRUE(LoadEquipsReload({EquipData(1, 5102, 4), EquipData(5, 5101, 1, 1, 11)}));
    EXPECT_EQ(equips().FindEquipShared(1), kept);
    EXPECT_EQ(kept->level, 4);
    EXPECT_EQ(equips().FindEquip(3), nullptr);
    EXPECT_THAT(spy.Names(), ElementsAre("OnEquipChanged"));
    spy.Clear();

    // One worn and one unworn update: one OnHeroChanged, then the push's OnEquipChanged. An
    // update of a piece not held is skipped; the rest applies. A re-added uid is a new object.
    Proto::CmdPushUpdateEquipRspMsg push;
    *push.add_addequips() = EquipData(1, 5103);
    *push.add_updateequips() = EquipData(5, 5101, 2, 1, 11);
    *push.add_updateequips() = EquipData(77, 5101);
    *push.add_updateequips() = EquipData(9, 5101);
    // Uid 424 is not held, so this removal has nothing to take out and must not disturb the rest
    // of the push.
    push.add_removeequips(424);
    ASSERT_NO_FATAL_FAILURE(PushAndSee(CmdCode::PushUpdateEquip, push, 2));
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnEquipChanged"));
    // The add replaced the object although uid 1 was already held. Whoever keeps a pointer across
    // such a push, as kept does here, still sees the old piece and has to look it up again.
    EXPECT_NE(equips().FindEquipShared(1), kept);
    EXPECT_EQ(piece(5).level, 2);
    EXPECT_EQ(equips().FindEquip(77), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "piece 77 that is not held"), 1);

    equips().ClearData();
    EXPECT_TRUE(equips().Equips().empty());
}

TEST_F(EquipTest, MainAttributeBonusesAndLevelCaps) {
    // Level and star both count from 1, so level 5 and star 3 mean four level steps and two star
    // steps: 100 + 4 × 10.3 + 2 × 20 = 181.2, rounded up to 182.
    EXPECT_EQ(EquipLogic::GetEquipAttrValue(100, 10.3, 20, 5, 3), 182);
    const PropEquip& q5 = *PropEquip::Get(5103);  // personal 2000
    const PropEquip& q4 = *PropEquip::Get(5102);  // element 1000
    // The flag picks the formula and with it the table row. The personal value 2000 is a fifth:
    // 182 gives 36.4, rounded up to 37, and 150 gives exactly 30. A main value of 0 yields no
    // bonus.
    struct Case {
        int32_t main, expected;
        bool personal;
    } cases[] = {{182, 37, true}, {150, 30, true}, {1270, 128, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.personal ? EquipLogic::GetEquipPersonalAdditon(q5, c.main) : EquipLogic::GetEquipElementAdditon(q4, c.main),
                  c.expected)
            << c.main;
    // The first break lifts the cap by 20 levels, the listed later ones fit steps of 10: 40 after
    // one break, 50 after two, 60 after three and 100 after seven.
    const std::pair<int32_t, int32_t> caps[] = {{0, 20}, {1, 40}, {2, 50}, {3, 60}, {7, 100}};
    for (const auto& [bt, cap] : caps) EXPECT_EQ(Equip::GetMaxLevel(bt), cap) << bt;
}

TEST_F(EquipTest, FoodExperienceAndSubStatThresholds) {
    // Builds a bare piece with just the three fields these formulas are tried on; it belongs to no
    // store.
    auto make = [](int32_t equipId, int32_t level, int32_t exp) {
        Equip e;
        e.equipId = equipId;
        e.level = level;
        e.exp = exp;
        return e;
    };
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5101, 1, 10)), 158);  // 150 + floor(8)
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5101, 1, 9)), 157);   // 150 + floor(7.2)
    // A material is worth its fixed 500: neither level 30 nor the 999 experience adds anything.
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5901, 30, 999)), 500);
    // From level 50 the current experience counts in full, below it at 80 %.
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5101, 50, 100)) - EquipLogic::GetEquipMaterialExp(make(5101, 50, 0)), 100);
    // Subtracting the same piece without current experience cancels the base and the level part,
    // so what is left is the share of the 100 alone.
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5101, 49, 100)) - EquipLogic::GetEquipMaterialExp(make(5101, 49, 0)), 80);
    // Levels 2 and 3 taken in: floor((110 + 240) × 0.8) = 280.
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(make(5101, 3, 0)), 150 + 280);

    auto food = std::vector<std::shared_ptr<Equip>>{std::make_shared<Equip>(make(5101, 1, 10)),
                                                    std::make_shared<Equip>(make(5901, 1, 0))};
    const std::map<int32_t, int32_t> items{{91, 2}, {93, 1}};
    // The pieces give 158 and 500, two of item 91 give 200 and one of item 93 gives 500, together
    // 1358. The base sum below leaves out experience already fed into a piece, so it is lower by
    // 8.
    EXPECT_EQ(EquipLogic::GetEquipMaterialExp(food, items), 158 + 500 + 200 + 500);
    EXPECT_EQ(EquipLogic::GetEquipMaterialBaseExp(food, items), 150 + 500 + 200 + 500);

    // A threshold counts when the level reaches it from below: 9 to 10 gives one, 10 to 10 none.
    // The whole way from 0 to 100 crosses five, 15 to 35 crosses two, and 50 to 60 adds none.
    const std::tuple<int32_t, int32_t, int32_t> counts[] = {{9, 10, 1}, {10, 10, 0}, {0, 100, 5}, {15, 35, 2}, {50, 60, 0}};
    for (const auto& [from, to, n] : counts) EXPECT_EQ(EquipLogic::GetStatAddCountWithLevel(from, to), n) << from << "-" << to;
}

TEST_F(EquipTest, LevelUpPreviewStopsAtTheCap) {
    // The arguments are the level, the experience held, the experience added and the level cap.
    // The result is the level reached, the experience left there and whether the piece is full. At
    // level 100 there is no next row to fill, so even the 5 already held becomes 0.
    EXPECT_EQ(EquipLogic::PreviewEquipLevelUp(100, 5, 99999, 100), (EquipLevelPreview{100, 0, true}));
    // What is held and what is added count together: 10 + 50 = 60 stays below the 110 that level 2
    // needs, so the level does not move.
    EXPECT_EQ(EquipLogic::PreviewEquipLevelUp(1, 10, 50, 20), (EquipLevelPreview{1, 60, false}));
    // 110 to level 2, 240 to level 3, 40 left towards 390.
    EXPECT_EQ(EquipLogic::PreviewEquipLevelUp(1, 0, 390, 20), (EquipLevelPreview{3, 40, false}));
    // At a cap of 2 the surplus is cut to the next row's need and the piece is full.
    EXPECT_EQ(EquipLogic::PreviewEquipLevelUp(1, 0, 5000, 2), (EquipLevelPreview{2, 240, true}));
    // Being at the cap is not enough to be full. The row has to be filled too, and 239 is one
    // short of 240.
    EXPECT_EQ(EquipLogic::PreviewEquipLevelUp(2, 0, 239, 2), (EquipLevelPreview{2, 239, false}));
}

TEST_F(EquipTest, TheAutomaticFoodPickSparesWhatTheFoodRulesKeep) {
    // Piece 101 (5101, quality 3) is levelled. Sample pieces: 5101 quality 3 (150 experience),
    // 5102 quality 4, 5103 quality 5, 5901 a material (500); items 91 (100) and 93 (500).
    auto make = [](int64_t uid, int32_t equipId, auto... setup) {
        auto e = std::make_shared<Equip>();
        e->equipUid = uid;
        e->equipId = equipId;
        // Level 1 and star 1 are the untouched state. The setups passed in run after these lines
        // and so can override them.
        e->level = 1;
        e->star = 1;
        (setup(*e), ...);
        return e;
    };
    // The inner lambda captures by value because it runs inside make, after this call has returned
    // and its parameters are gone.
    auto level = [](int32_t l, int32_t exp = 0) { return [=](Equip& e) { e.level = l; e.exp = exp; }; };
    auto worn = [](Equip& e) { e.equippedHeroUid = 11; };
    auto locked = [](Equip& e) { e.locked = true; };
    auto bound = [](Equip& e) { e.formType = ConstEquip::EQUIP_FORM_ELEMENT; };
    auto starred = [](Equip& e) { e.star = 4; };
    auto broken = [](Equip& e) { e.breakTimes = 1; };
    // Level 100 is the cap after seven breaks, so this piece has no room for experience and the
    // pick must end before it looks for food.
    auto capped = [](Equip& e) { e.level = 100; e.breakTimes = 7; };
    using Pieces = std::vector<std::shared_ptr<Equip>>;
    using Items = std::map<int32_t, int32_t>;
    const auto spared = make(102, 5101);
    const auto material = make(104, 5901);
    const auto better = make(105, 5102);
    // One piece more than the eight places, so a full pick has to leave uid 209 out.
    Pieces nine;
    for (int64_t uid = 201; uid <= 209; ++uid) nine.push_back(make(uid, 5101));

    // The food field is the choice before the call. The last two fields are the whole choice
    // afterwards, including what was chosen before, not just what the call added.
    struct Case {
        const char* name;
        std::shared_ptr<Equip> piece;
        Pieces owned;
        Items held;
        EquipFood food;
        AutoFoodPick pick;
        std::vector<int64_t> pieces;
        Items items;
    };
    // Both cases that stop on a filled level use level 20, the cap of an unbroken piece. From 5900
    // the 150 of piece 102 makes 6050, which fills it, so 104 and the items stay unused. From 5800
    // the same piece makes only 5950, and one item 91 worth 100 brings it to 6050; the other two
    // are left. In the case with an earlier choice, one of two items 91 is already taken, so a
    // single one is added and the count ends at 2.
    const Case cases[] = {
        {"spares the worn, locked, bound, touched and the top quality; not materials first, by quality",
         make(101, 5101),
         {make(101, 5101), material, better, spared, make(103, 5103), make(106, 5101, worn), make(107, 5101, locked),
          make(108, 5101, bound), make(109, 5101, level(2)), make(110, 5101, starred), make(111, 5101, broken)},
         // clang-format off
         {{91, 2}, {93, 1}}, {}, AutoFoodPick::Added, {102, 105, 104}, {{91, 2}, {93, 1}}},
        {"what is chosen stays; only what is left is added", make(101, 5101), {spared, material}, {{91, 2}},
         {{spared}, {{91, 1}}}, AutoFoodPick::Added, {102, 104}, {{91, 2}}},
        {"the places fill with pieces before any item", make(101, 5101), nine, {{91, 5}}, {},
         AutoFoodPick::Added, {201, 202, 203, 204, 205, 206, 207, 208}, {}},
        {"a piece that fills the level stops the pick", make(101, 5101, level(20, 5900)), {spared, material},
         {{91, 3}}, {}, AutoFoodPick::Added, {102}, {}},
        {"an item that fills the level stops the pick", make(101, 5101, level(20, 5800)), {spared}, {{91, 3}}, {},
         AutoFoodPick::Added, {102}, {{91, 1}}},
        {"every place taken", make(101, 5101), {spared}, {{91, 1}},
         {Pieces(nine.begin(), nine.begin() + 8), {}}, AutoFoodPick::PlacesFull,
         {201, 202, 203, 204, 205, 206, 207, 208}, {}},
         // clang-format on
        {"the piece cannot take more", make(101, 5101, capped), {spared}, {{91, 1}}, {}, AutoFoodPick::ExpFull, {}, {}},
        {"nothing to spare", make(101, 5101), {make(101, 5101), make(106, 5101, worn)}, {{91, 0}}, {}, AutoFoodPick::NothingToAdd, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is ordered by uid, so the order in which a case lists its pieces has no effect.
        // Material 104 comes before 105 here, yet it is expected last, which shows that the pick
        // does its own ordering.
        std::map<int64_t, std::shared_ptr<Equip>> owned;
        for (const auto& e : c.owned) owned[e->equipUid] = e;
        // PickAutoFood extends the choice in place, so it works on a copy and the case stays as
        // written.
        EquipFood food = c.food;
        // An id the case does not list counts as zero held, the same as one listed with 0.
        const auto held = [&c](int32_t id) {
            auto it = c.held.find(id);
            return it == c.held.end() ? 0 : it->second;
        };
        EXPECT_EQ(EquipLogic::PickAutoFood(*c.piece, food, owned, held), c.pick);
        std::vector<int64_t> uids;
        for (const auto& e : food.pieces) uids.push_back(e->equipUid);
        // The comparison includes the order: pieces chosen earlier stay in front and new ones
        // follow in the order of the pick.
        EXPECT_EQ(uids, c.pieces);
        EXPECT_EQ(food.items, c.items);
    }
}

TEST_F(EquipTest, SlotFitAndTheEquipmentShareOfAttributes) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // 102 is bound to element 1: it fits hero 11 (element 1) but not hero 12; 104 is worn by 12.
    EXPECT_TRUE(EquipLogic::IsEquipFitForSlot(piece(102), 1, hero(11)));
    // The slot is right here and only the element stands in the way; in the next check the element
    // matches and the slot is wrong.
    EXPECT_FALSE(EquipLogic::IsEquipFitForSlot(piece(102), 1, hero(12)));
    EXPECT_FALSE(EquipLogic::IsEquipFitForSlot(piece(102), 2, hero(11)));
    // Being worn by the asking hero does not rule a piece out, while 104 below fails only because
    // another hero wears it.
    EXPECT_TRUE(EquipLogic::IsEquipFitForSlot(piece(101), 1, hero(11)));
    EXPECT_FALSE(EquipLogic::IsEquipFitForSlot(piece(104), 2, hero(11)));
    // Free piece 103 answers for slot 2. No held piece belongs to slot 3, so the search there
    // finds nothing.
    EXPECT_TRUE(logic().HasEquipFitForSlot(2, hero(11)));
    EXPECT_FALSE(logic().HasEquipFitForSlot(3, hero(11)));
    // The slot matches and nobody wears it, so being a material is the one reason left for the
    // refusal.
    Equip material;
    material.equipId = 5901;
    EXPECT_FALSE(EquipLogic::IsEquipFitForSlot(material, 1, hero(11)));

    // Hero 11 wears 101 (main 100, no form) and now the element piece 102 in slot 3 of its map
    // with an active attack multiplier and an inactive flat attack.
    ObjAttribute own;
    // This gives the hero's own values without equipment, which is why the full total at the end
    // can be checked as this base plus 275.
    HeroLogic::Instance().ApplyAttribute(own, hero(11));
    auto& p102 = piece(102);
    // The fields are the stat id, the value, the active flag and the offered id and value. The
    // first entry must reach the multipliers as 300; the second is inactive, so its 10 must be
    // missing from the attack sum.
    p102.stats->push_back({2, 300, true, 0, 0});
    p102.stats->push_back({1, 10, false, 0, 0});
    // Only the hero's map changes; the piece's own wearer field stays 0 and its table slot is 1.
    // The share is summed from the map, so 102 counts all the same.
    hero(11).equips[3] = 102;
    ObjAttribute share;
    logic().ApplyAttribute(share, hero(11));
    // 102 at level 5 star 2: ceil(4 × 10.5 + 100 + 20) = 162, element bonus ceil(162 × 0.0750) = 13.
    EXPECT_EQ(share.baseAttr[ConstAttr::ATTR_ATTACK], 100 + 162 + 13);
    EXPECT_EQ(share.mulAttr[ConstAttr::ATTR_ATTACK], 300);
    const ObjAttribute full = HeroLogic::Instance().GetHeroAttribute(hero(11));
    EXPECT_EQ(full.baseAttr[ConstAttr::ATTR_ATTACK], own.baseAttr[ConstAttr::ATTR_ATTACK] + 275);
}

TEST_F(EquipTest, EquipMovesTheWearerOnlyAfterSuccess) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Refused: nothing changes.
    server.Expect(CmdCode::EquipEquip).ReplyWithoutBody(7);
    // The arguments are the hero, the slot and the piece. A reply with a non-zero code must leave
    // the hero's map, the piece's wearer and the event list as they were.
    auto refused = logic().EquipEquip(11, 1, 102);
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_EQ(hero(11).equips.at(1), 101);
    EXPECT_EQ(piece(101).equippedHeroUid, 11);
    EXPECT_TRUE(spy.Names().empty());

    // Into an occupied slot: the old piece loses its wearer.
    server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg());
    auto swap = logic().EquipEquip(11, 1, 102);
    ASSERT_NO_FATAL_FAILURE(Run(swap));
    // A swap touches three places that have to stay in step: the hero's map, the old piece's
    // wearer and the new piece's wearer.
    EXPECT_EQ(hero(11).equips.at(1), 102);
    EXPECT_EQ(piece(101).equippedHeroUid, 0);
    EXPECT_EQ(piece(102).equippedHeroUid, 11);
    EXPECT_THAT(spy.Names(), ElementsAre("OnHeroChanged", "OnEquipChanged"));
    Proto::CmdEquipEquipReqMsg sent;
    // The last request received is the swap just run, so it has to be read before the next one is
    // sent.
    const auto body = server.Received().back().body;
    ASSERT_TRUE(sent.ParseFromString(std::string(body.begin(), body.end())));
    EXPECT_EQ(sent.herouid(), 11);
    EXPECT_EQ(sent.slot(), 1);
    EXPECT_EQ(sent.equipuid(), 102);

    // Taking it off; then again on the empty slot only the events fire.
    for (int i = 0; i < 2; ++i) {
        server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg());
        // Piece 0 asks for the slot to be emptied. The second round finds no old piece to release
        // and must cope with that.
        auto off = logic().EquipEquip(11, 1, 0);
        ASSERT_NO_FATAL_FAILURE(Run(off));
    }
    // The entry is erased, not kept with the value 0, so code can treat a key in the map as a worn
    // piece.
    EXPECT_FALSE(hero(11).equips.contains(1));
    EXPECT_EQ(piece(102).equippedHeroUid, 0);
}

TEST_F(EquipTest, EquipAllPicksTheBestFittingPieceAndSkipsSlotsAlreadyBest) {
    ASSERT_NO_FATAL_FAILURE(Join());
    auto item = std::make_shared<HeroItemData>(store().FindHeroShared(11));
    // EquipAll takes no hero; it works on the selected one, so this has to be set before the call.
    HeroLogic::Instance().selectedHero = item;
    // Slot 1: 102 (element-bound to the hero) beats the worn 101; slot 2: 103 is the only fit.
    server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg()).Times(2);
    // Two slots change and each needs its own request, hence the two scripted replies.
    auto all = logic().EquipAll();
    ASSERT_NO_FATAL_FAILURE(Run(all));
    EXPECT_EQ(logic().equipingHero, 11);
    EXPECT_EQ(hero(11).equips, (std::map<int32_t, int64_t>{{1, 102}, {2, 103}}));
    // The count runs over the whole test: it stays at 2 after the idle repeat and reaches 4 once
    // both slots have been emptied.
    EXPECT_EQ(server.Count(CmdCode::EquipEquip), 2);
    // Again: every slot holds its best piece, nothing is sent.
    auto again = logic().EquipAll();
    ASSERT_NO_FATAL_FAILURE(Run(again));
    EXPECT_EQ(server.Count(CmdCode::EquipEquip), 2);

    server.Expect(CmdCode::EquipEquip).Reply(0, Proto::CmdEquipEquipRspMsg()).Times(2);
    auto none = logic().UnequipAll();
    ASSERT_NO_FATAL_FAILURE(Run(none));
    EXPECT_TRUE(hero(11).equips.empty());
    EXPECT_EQ(server.Count(CmdCode::EquipEquip), 4);
}

TEST_F(EquipTest, EnhancementRequestsPatchOnSuccessAndSpendOncePerTap) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Level-up: a double tap sends once; the reply's record and consumed pieces apply.
    Proto::CmdUpLevelEquipRspMsg levelUp;
    *levelUp.mutable_equip() = EquipData(101, 5101, 3, 1, 11);
    levelUp.add_removeequips(103);
    levelUp.set_uplevelsucces(1);
    server.Expect(CmdCode::UpLevelEquip).Reply(0, levelUp);
    // Both calls are made before either is run, like two taps while the first request is still
    // open. The second must finish without sending, and the server count below proves it.
    auto first = logic().UpLevelEquip(101, {equips().FindEquipShared(103)}, {{91, 2}});
    auto second = logic().UpLevelEquip(101, {equips().FindEquipShared(103)}, {{91, 2}});
    ASSERT_NO_FATAL_FAILURE(Run(first));
    ASSERT_NO_FATAL_FAILURE(Run(second));
    EXPECT_EQ(server.Count(CmdCode::UpLevelEquip), 1);
    Proto::CmdUpLevelEquipReqMsg sent;
    const auto body = server.Received().back().body;
    ASSERT_TRUE(sent.ParseFromString(std::string(body.begin(), body.end())));
    EXPECT_THAT(sent.material(), ElementsAre(103));
    ASSERT_EQ(sent.itemmaterial_size(), 1);
    EXPECT_EQ(sent.itemmaterial(0).itemnum(), 2);
    // Level 3 comes from the record in the reply, not from a calculation with the food that was
    // sent.
    EXPECT_EQ(piece(101).level, 3);
    EXPECT_EQ(equips().FindEquip(103), nullptr);
    // Piece 101 is worn, so its hero is announced too. The order is the reverse of the one after
    // putting a piece on, where OnHeroChanged comes first.
    EXPECT_THAT(spy.Names(), ElementsAre("OnEquipChanged", "OnHeroChanged"));
    spy.Clear();

    // A refused level-up keeps the materials.
    server.Expect(CmdCode::UpLevelEquip).ReplyWithoutBody(9);
    auto refused = logic().UpLevelEquip(102, {equips().FindEquipShared(104)}, {});
    ASSERT_NO_FATAL_FAILURE(Run(refused));
    EXPECT_NE(equips().FindEquip(104), nullptr);
    EXPECT_TRUE(spy.Names().empty());

    // Lock fires only OnEquipChanged even for a worn piece; a refine changes nothing.
    server.Expect(CmdCode::LockEquip).Reply(0, Proto::CmdLockEquipRspMsg());
    // The reply carries no record, so the new lock state is taken from the argument.
    auto lock = logic().LockEquip(101, true);
    ASSERT_NO_FATAL_FAILURE(Run(lock));
    EXPECT_TRUE(piece(101).locked);
    EXPECT_THAT(spy.Names(), ElementsAre("OnEquipChanged"));
    spy.Clear();
    server.Expect(CmdCode::RefineEquip).Reply(0, Proto::CmdRefineEquipRspMsg());
    auto refine = logic().RefineEquip(101, 0);
    ASSERT_NO_FATAL_FAILURE(Run(refine));
    EXPECT_TRUE(spy.Names().empty());
}

TEST_F(EquipTest, SubStatRequestsCheckTheIndexAndPatchTheStat) {
    ASSERT_TRUE(LoadRoster(0, Roster({HeroData(11, 1001)})));
    auto data = EquipData(201, 5101, 1, 1, 0, 0, 0, {{1, 10, false}, {3, 8, true}});
    // These two fields hold a replacement offered for stat 3 with value 8. It has no effect on the
    // stat until it is saved.
    data.mutable_stats(1)->set_restatid(4);
    data.mutable_stats(1)->set_revalue(80);
    ASSERT_TRUE(LoadEquips(0, Inventory({data})));
    spy.Clear();

    server.Expect(CmdCode::IdentifyEquip).Reply(0, Proto::CmdIdentifyEquipRspMsg());
    auto identify = logic().IdentifyEquip(201, 0);
    ASSERT_NO_FATAL_FAILURE(Run(identify));
    EXPECT_TRUE((*piece(201).stats)[0].active);
    EXPECT_THAT(spy.Names(), ElementsAre("OnEquipChanged"));  // not worn

    server.Expect(CmdCode::RefineEquipSave).Reply(0, Proto::CmdRefineEquipSaveRspMsg());
    auto save = logic().RefineEquipSave(201, 1);
    ASSERT_NO_FATAL_FAILURE(Run(save));
    const EquipStat& saved = (*piece(201).stats)[1];
    // Saving moves the offer (4, 80) over the old (3, 8) and then clears the offer to 0.
    EXPECT_EQ(saved.statId, 4);
    EXPECT_EQ(saved.value, 80);
    EXPECT_EQ(saved.reStatId, 0);
    EXPECT_EQ(saved.reValue, 0);

    // An index the piece does not have is logged and patches nothing.
    server.Expect(CmdCode::IdentifyEquip).Reply(0, Proto::CmdIdentifyEquipRspMsg());
    // The scripted reply is a success, so the error has to come from the client's own index check:
    // the piece has two sub-stats, 0 and 1.
    auto wrong = logic().IdentifyEquip(201, 5);
    ASSERT_NO_FATAL_FAILURE(Run(wrong));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no sub-stat 5"), 1);
}

TEST(EquipSorterTest, OrdersPutTheirFlagsFirstAndEndOnTheUid) {
    auto entry = [](int64_t uid, int32_t quality, bool material = false, bool worn = false, int32_t level = 1,
                    int32_t star = 1) {
        // Quality and the flags are set on the entry itself, with no table lookup, so the sorter
        // can be tried without a store or a server.
        auto e = std::make_shared<EquipItemData>();
        e->equip = std::make_shared<Equip>();
        e->equip->equipUid = uid;
        e->equip->level = level;
        e->equip->star = star;
        e->quality = quality;
        e->material = material;
        e->equiped = worn;
        return e;
    };
    auto uids = [](const std::vector<EquipSorter::Entry>& list) {
        std::vector<int64_t> out;
        // Items carry no piece, so they appear as their negative id and cannot be mistaken for a
        // uid.
        for (const auto& e : list) out.push_back(e->equip ? e->equip->equipUid : -e->itemId);
        return out;
    };
    // Worn before quality; materials last; equal pieces by uid.
    std::vector<EquipSorter::Entry> list{entry(5, 5), entry(4, 1, true, true), entry(3, 1, false, true), entry(2, 5),
                                         entry(1, 3, false, false, 9)};
    // Piece 4 is worn but also a material, and that outweighs being worn. Piece 1 has level 9 but
    // only quality 3, so it follows 2 and 5, which tie on quality 5 and fall back to the uid.
    EquipSorter::SortByType(list, EquipSortType::SORT_BY_DEFAULT);
    EXPECT_EQ(uids(list), (std::vector<int64_t>{3, 2, 5, 1, 4}));

    // Equip order: personal match before element match before quality.
    auto personal = entry(10, 1);
    personal->matchHero = true;
    auto element = entry(11, 5);
    element->matchElement = true;
    std::vector<EquipSorter::Entry> equipList{element, entry(12, 5, false, false, 1, 5), personal};
    // Piece 10 leads in spite of quality 1, and the five stars of piece 12 do not make up for its
    // lack of any match.
    EquipSorter::SortByType(equipList, EquipSortType::SORT_BY_EQUIP);
    EXPECT_EQ(uids(equipList), (std::vector<int64_t>{10, 11, 12}));

    // Food order: items first by id, unlocked before locked, then the grade.
    auto item = [](int32_t itemId) {
        auto e = std::make_shared<EquipItemData>();
        e->item = true;
        e->itemId = itemId;
        return e;
    };
    auto locked = entry(20, 1);
    locked->equip->locked = true;
    std::vector<EquipSorter::Entry> food{locked, entry(21, 5), entry(22, 1, false, false, 2), item(93), entry(23, 2),
                                         item(91)};
    // Piece 23 goes before 22 despite its higher quality, because 22 has already been levelled.
    // Piece 20 has the lowest quality, yet its lock puts it behind even the quality 5 piece.
    EquipSorter::SortByType(food, EquipSortType::SORT_BY_UPLEVEL_MATERIAL);
    EXPECT_EQ(uids(food), (std::vector<int64_t>{-91, -93, 23, 22, 21, 20}));

    // Grades: untouched 1, one break 3, quality 5 untouched 3.
    auto broken = entry(30, 2);
    broken->equip->breakTimes = 1;
    // Star 2 on a quality 2 piece still counts as untouched.
    EXPECT_EQ(EquipSorter::GetUpLevelMaterialGrade(*entry(31, 2, false, false, 1, 2)), 1);
    EXPECT_EQ(EquipSorter::GetUpLevelMaterialGrade(*broken), 3);
    EXPECT_EQ(EquipSorter::GetUpLevelMaterialGrade(*entry(32, 5)), 3);

    // Top keeps the earliest of equals; an unknown type sorts nothing.
    auto a = entry(40, 3), b = entry(40, 3);
    // Both entries have uid 40, so even the last tie-break cannot separate them, and comparing
    // pointers shows which one was kept. An empty list gives null.
    EXPECT_EQ(EquipSorter::Top({a, b}, EquipSortType::SORT_BY_DEFAULT), a);
    EXPECT_EQ(EquipSorter::Top({}, EquipSortType::SORT_BY_DEFAULT), nullptr);
    std::vector<EquipSorter::Entry> keep{entry(2, 1), entry(1, 5)};
    EquipSorter::SortByType(keep, static_cast<EquipSortType>(9));
    EXPECT_EQ(uids(keep), (std::vector<int64_t>{2, 1}));
}

}  // namespace
