// The rules that stand beside the tables, on small tables made for each case.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/config/AllTables.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstEquip.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

// The header and the row cells of numbered columns left "null".
const std::string kCostColumns =
    "|costType_0|costParam_0|costNum_0|costType_1|costParam_1|costNum_1|costType_2|costParam_2|costNum_2";
// Nine cells for the nine columns of kCostColumns, with the leading separator that lets it be
// appended straight to a row. The two strings must keep the same number of cells. The quest rows
// further down reuse it for their nine reward columns.
const std::string kNoCosts = "|null|null|null|null|null|null|null|null|null";

// Each test gets its own fixture object, but the tables are read through static functions, so a
// test loads every table text its checks depend on before it asks for a row.
class TableRules : public ::testing::Test {
protected:
    // Registers the text under the file name, then runs the table's own loader on it. Nothing here
    // waits, so a load that has not finished by the time it returns is a failure. The assertion
    // only leaves this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // the test as well.
    void Load(const std::string& file, const std::string& text, engine::Task<void> (*load)()) {
        texts.Put(file, text);
        auto task = load();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }
    // Declared before the texts, so it is constructed first and destroyed last.
    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
};

// The expected values are the base, plus (level - 1) x level growth x band weight, plus (level -
// 1) x rank growth x rank x (star - 1), with fractions rounded up.
TEST_F(TableRules, HeroAttributesGrowByLevelBandAndRank) {
    // Rank 1 has star 1, so its factor (star - 1) is 0 and those cases show level growth alone.
    // Rank 2 is left out on purpose for the missing row case.
    ASSERT_NO_FATAL_FAILURE(Load("PropHeroRank.txt", "rankLv|star\r\n1|1\r\n3|2\r\n", &PropHeroRank::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropHero.txt", "id|attack|attackLvGrow|attackRankGrow|hp|hpLvGrow|hpRankGrow\r\n1|100.5|10|2|1000|50|5\r\n",
                                 &PropHero::Load));
    const PropHero* hero = PropHero::Get(1);
    ASSERT_NE(hero, nullptr);
    struct Case {
        int32_t attr, level, rank, expected;
    };
    // The band weight applies to the whole growth, not just to the levels inside the new band:
    // level 11 gives 100.5 + 10 x 10 x 2 = 300.5, hence 301. That is why one level more than 10
    // jumps from 191 to 301.
    const Case cases[] = {
        {ConstAttr::ATTR_ATTACK, 1, 1, 101},   // the base, rounded up
        {ConstAttr::ATTR_ATTACK, 10, 1, 191},  // 100.5 + 9 x 10 x 1
        {ConstAttr::ATTR_ATTACK, 11, 1, 301},  // the second band of ten weighs 2
        {ConstAttr::ATTR_ATTACK, 11, 3, 361},  // + 10 x 2 x 3 x (2 - 1)
        {ConstAttr::ATTR_ATTACK, 11, 2, 301},  // rank 2 has no row: no rank growth
        {ConstAttr::ATTR_MAX_HP, 2, 3, 1065},  // 1000 + 1 x 50 + 1 x 5 x 3 x 1
        {ConstAttr::ATTR_COMBO_BONUS, 5, 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(hero->Attribute(c.attr, c.level, c.rank), c.expected) << c.attr << " " << c.level;
}

// Quality 1 reads the N column and quality 3 the SR column. The row values differ, so reading a
// neighbouring column would show.
TEST_F(TableRules, QualityPicksTheProgressionColumns) {
    ASSERT_NO_FATAL_FAILURE(Load("PropHeroLevel.txt", "level|expN|expR|expSR\r\n1|10|20|30\r\n", &PropHeroLevel::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropHeroRank.txt", "rankLv|needItemN|needItemR|needItemSR\r\n1|1|2|3\r\n", &PropHeroRank::Load));
    EXPECT_EQ(PropHeroLevel::Get(1)->ExpFor(1), 10);
    EXPECT_EQ(PropHeroLevel::Get(1)->ExpFor(3), 30);
    // Quality 4 has no column in this text, and the answer is 0 rather than the value of the last
    // column.
    EXPECT_EQ(PropHeroLevel::Get(1)->ExpFor(4), 0);
    EXPECT_EQ(PropHeroRank::Get(1)->NeedItemFor(1), 1);
    EXPECT_EQ(PropHeroRank::Get(1)->NeedItemFor(3), 3);
}

TEST_F(TableRules, HeroScoreIsThirtyTwoBitArithmetic) {
    ASSERT_NO_FATAL_FAILURE(Load("PropHeroUsage.txt", "usage|hpValue|attackValue|defenseValue|recoveryValue|speedValue\r\n1|2|1|3|1|1\r\n2|4|0|0|0|0\r\n",
                                 &PropHeroUsage::Load));
    // Each stat is multiplied by its own weight and the products are summed; the defense weight of
    // 3 turns 100 into 300.
    EXPECT_EQ(PropHeroUsage::Get(1)->Score(1000, 200, 100, 50, 90), 2000 + 200 + 300 + 50 + 90);
    EXPECT_EQ(PropHeroUsage::Get(2)->Score(1 << 30, 0, 0, 0, 0), 0);  // 2^32 wraps to 0
}

// Covers two lookups with their edge answers: a skill slot without a row, and coin sums over level
// ranges that are empty or far wider than the table.
TEST_F(TableRules, SkillSlotsAndPlayerLevelCoins) {
    ASSERT_NO_FATAL_FAILURE(Load("PropHeroConstellation.txt", "heroId|index|skillId\r\n7|0|70\r\n", &PropHeroConstellation::Load));
    EXPECT_EQ(PropHeroConstellation::SkillOf(7, 0), 70);
    // Skill 1 is the fallback both when the hero has rows but not this index, and when the hero
    // has no rows, as in the check after it.
    EXPECT_EQ(PropHeroConstellation::SkillOf(7, 1), 1);
    EXPECT_EQ(PropHeroConstellation::SkillOf(8, 0), 1);

    ASSERT_NO_FATAL_FAILURE(Load("PropPlayerLevel.txt", "level|rewardCoin\r\n1|10\r\n2|20\r\n3|30\r\n4|40\r\n5|50\r\n", &PropPlayerLevel::Load));
    // The starting level is excluded and the final one included: going from 1 to 4 pays the rows
    // of levels 2, 3 and 4. Equal levels therefore pay nothing.
    EXPECT_EQ(PropPlayerLevel::CoinsForLevels(1, 4), 20 + 30 + 40);
    EXPECT_EQ(PropPlayerLevel::CoinsForLevels(4, 4), 0);
    // All five rows add up to 150. Stepping through every level of this range instead would take
    // about four billion rounds.
    EXPECT_EQ(PropPlayerLevel::CoinsForLevels(INT32_MIN, INT32_MAX), 150);  // bounded by the rows, not the range
}

TEST_F(TableRules, PassiveSkillsRaiseBaseOrMultiplier) {
    // The second argument is a bonus in ten-thousandths on top of the full base: 1500 is 15%, so
    // 1000 becomes 1000 x 1.15 = 1150.
    EXPECT_EQ(PropSkill::AttributeValue(1000, 1500), 1150);
    EXPECT_EQ(PropSkill::AttributeValue(999, 1250), 1123);  // floor of 1123.875
    // The result is optional. Type 8 gives a multiplier on an attribute, while type 12 gives an
    // amount to be added, told apart by the multiplier flag.
    auto percent = PropSkill::PassiveEffectOf(8);
    ASSERT_TRUE(percent);
    EXPECT_EQ(percent->attr, ConstAttr::ATTR_MAX_HP);
    EXPECT_TRUE(percent->multiplier);
    auto combo = PropSkill::PassiveEffectOf(12);
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->attr, ConstAttr::ATTR_COMBO_BONUS);
    EXPECT_FALSE(combo->multiplier);
    // Types 13, 14 and 15 do have effect texts, as the next test shows, yet they yield no passive
    // effect, and neither do the unknown types 0 and 99.
    for (int32_t notPassive : {1, 13, 14, 15, 0, 99}) EXPECT_FALSE(PropSkill::PassiveEffectOf(notPassive)) << notPassive;
}

// Each skill row has a different type, and the type decides which columns of the level row fill
// which placeholders. Percentages are stored in ten-thousandths, so 1250 prints as 12.5%.
TEST_F(TableRules, SkillEffectTextsByType) {
    // Attribute and element names are loaded too, because the texts of types 14 and 15 print names
    // where the level row holds only ids.
    ASSERT_NO_FATAL_FAILURE(Load("PropAttr.txt", "attr|name\r\n1|攻击\r\n", &PropAttr::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropElement.txt", "id|name\r\n1|火\r\n4|光\r\n5|暗\r\n", &PropElement::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropSkill.txt",
                                 "id|type|effectDesc\r\n"
                                 "1|2|攻击提高{0}%\r\n"
                                 "2|3|攻击+{0}\r\n"
                                 "3|1|{0} {1}\r\n"
                                 "4|15|{0} {1} {2} {3} {4} {5} {6} {7} {8} {9}\r\n"
                                 "5|13|{0} {1} {2} {3}\r\n"
                                 "6|14|{0} {1} {2} {3} {4} {5} {6} {7}\r\n"
                                 "7|99|原样{0}\r\n",
                                 &PropSkill::Load));
    // Every row has sixteen cells before the cost cells, in the order of the header. A cell added
    // to the header must be added to all seven rows, or the values after it shift.
    ASSERT_NO_FATAL_FAILURE(Load("PropSkillLevel.txt",
                                 "skillId|level|param1|param2|param3|param4|param5|triggerElement|triggerNum|effectNum|amendAttr|leadEffectType|"
                                 "boardEffectType|boardElement1|boardElement2|frontEffectType" +
                                     kCostColumns + "\r\n"
                                                    "1|1|1250|0|0|0|0|0|0|0|0|0|0|0|0|0" +
                                     kNoCosts + "\r\n"
                                                "2|1|30|0|0|0|0|0|0|0|0|0|0|0|0|0" +
                                     kNoCosts + "\r\n"
                                                "3|1|2000|0|0|0|0|0|0|0|0|1|0|0|0|0" +
                                     kNoCosts + "\r\n"
                                                "4|1|1000|800|600|450|3|4|10|0|1|0|1|5|4|4" +
                                     kNoCosts + "\r\n"
                                                "5|1|1500|1250|0|0|0|0|3|0|0|0|0|0|0|0" +
                                     kNoCosts + "\r\n"
                                                "6|1|2000|1250|0|0|0|1|5|2|1|0|0|0|0|0" +
                                     kNoCosts + "\r\n"
                                                "7|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0" +
                                     kNoCosts + "\r\n",
                                 &PropSkillLevel::Load));
    // All rows are level 1. The owner value matters for skill 3 alone, whose text shows an amount
    // computed from it.
    auto text = [](int32_t skill, double owner = 0) {
        return PropSkillLevel::Get(skill, 1)->EffectText(*PropSkill::Get(skill), owner);
    };
    EXPECT_EQ(text(1), "攻击提高12.5%");
    // Type 3 prints the parameter as a plain number, where type 2 above turns it into a
    // percentage.
    EXPECT_EQ(text(2), "攻击+30");
    // 2000 is 20%, and 20% of 1234 is 246.8, cut down to 246. The second placeholder receives the
    // percentage itself, without a sign.
    EXPECT_EQ(text(3, 1234), "246 20");
    // In order: trigger element 4, trigger number 10, board elements 5 and 4, param5, the name of
    // attribute 1, then param1 to param4 as percentages. Param5 is a plain count here and comes
    // before the other parameters.
    EXPECT_EQ(text(4), "光 10 暗 光 3 攻击 10% 8% 6% 4.5%");
    // Type 13 supplies three values, so the fourth placeholder stays in the text as written.
    EXPECT_EQ(text(5), "3 15% 12.5% {3}");
    // Parameters that are 0 still print as 0% instead of leaving their placeholders.
    EXPECT_EQ(text(6), "火 5 2 攻击 20% 12.5% 0% 0%");
    // An unknown type returns the description untouched.
    EXPECT_EQ(text(7), "原样{0}");
}

// The trigger type selects which of the three arguments is compared with the row's parameter: type
// 1 the first, type 2 the second, type 3 the third.
TEST_F(TableRules, LeaderTriggers) {
    ASSERT_NO_FATAL_FAILURE(Load("PropSkillLevel.txt",
         // clang-format off
         "skillId|level|leadTriggerType|leadTriggerParam" + kCostColumns + "\r\n1|1|1|2" + kNoCosts + "\r\n2|1|2|4" + kNoCosts +
             "\r\n3|1|3|3" + kNoCosts + "\r\n4|1|0|0" + kNoCosts + "\r\n",
         &PropSkillLevel::Load));
         // clang-format on
    EXPECT_TRUE(PropSkillLevel::Get(1, 1)->LeaderTriggerMatches(2, 1, 1));
    // The other arguments are the same as in the passing call, so the change from 2 to 3 in the
    // first one alone decides.
    EXPECT_FALSE(PropSkillLevel::Get(1, 1)->LeaderTriggerMatches(3, 1, 1));
    EXPECT_TRUE(PropSkillLevel::Get(2, 1)->LeaderTriggerMatches(1, 4, 1));
    EXPECT_FALSE(PropSkillLevel::Get(3, 1)->LeaderTriggerMatches(1, 1, 2));
    EXPECT_TRUE(PropSkillLevel::Get(3, 1)->LeaderTriggerMatches(1, 1, 3));
    // Type 0 sets no condition, so it matches even with zeros throughout.
    EXPECT_TRUE(PropSkillLevel::Get(4, 1)->LeaderTriggerMatches(0, 0, 0));
}

TEST_F(TableRules, EquipmentStatsBonusesAndCosts) {
    ASSERT_NO_FATAL_FAILURE(Load("PropEquip.txt", "id|attrValue|attrLvGrow|attrStarGrow|costLeveUp\r\n1|100|10.5|20|0.5\r\n", &PropEquip::Load));
    const PropEquip* equip = PropEquip::Get(1);
    EXPECT_EQ(equip->MainStat(1, 1), 100);
    // Level 3 adds 2 x 10.5 and star 2 adds 1 x 20 to the base of 100. Level 1 and star 1 add
    // nothing.
    EXPECT_EQ(equip->MainStat(3, 2), 141);
    // 110.5 becomes 111.
    EXPECT_EQ(equip->MainStat(2, 1), 111);
    // 7 x 0.5 = 3.5 becomes 4.
    EXPECT_EQ(equip->LevelUpGold(7), 4);
    EXPECT_EQ(equip->LevelUpGold(0), 0);

    ASSERT_NO_FATAL_FAILURE(Load("PropEquipQuality.txt", "quality|elementAddition|personalAddition\r\n3|500|1000\r\n", &PropEquipQuality::Load));
    const PropEquipQuality* quality = PropEquipQuality::Get(3);
    // The additions are ten-thousandths of the main stat: 141 x 500 / 10000 = 7.05. The form picks
    // the column, and the normal form gets no bonus.
    EXPECT_EQ(quality->BoundBonus(141, ConstEquip::EQUIP_FORM_ELEMENT), 8);  // 7.05 rounded up
    // 141 x 1000 / 10000 = 14.1, rounded up to 15.
    EXPECT_EQ(quality->BoundBonus(141, ConstEquip::EQUIP_FORM_PERSONAL), 15);
    EXPECT_EQ(quality->BoundBonus(141, ConstEquip::EQUIP_FORM_NORMAL), 0);

    ASSERT_NO_FATAL_FAILURE(Load("PropEquipLevelUp.txt", "id|name|rate\r\n1|大成功|2\r\n2|坏|0\r\n", &PropEquipLevelUp::Load));
    // The experience is divided by the rate, 300 / 2. The row with rate 0 must answer 0 instead of
    // dividing.
    EXPECT_EQ(PropEquipLevelUp::Get(1)->BaseExp(300), 150);
    EXPECT_EQ(PropEquipLevelUp::Get(2)->BaseExp(300), 0);
}

// Converting a double outside the int32 range to an integer is undefined in C++, so the results
// have to be clamped first. The negative argument reaches the lower end, the growth the upper one.
TEST_F(TableRules, HugeTableValuesSaturateInsteadOfOverflowing) {
    ASSERT_NO_FATAL_FAILURE(Load("PropEquip.txt", "id|attrValue|attrLvGrow|costLeveUp\r\n1|100|1e300|1e300\r\n", &PropEquip::Load));
    EXPECT_EQ(PropEquip::Get(1)->MainStat(5, 1), INT32_MAX);
    EXPECT_EQ(PropEquip::Get(1)->LevelUpGold(-5), INT32_MIN);
}

TEST_F(TableRules, RewardAmountsAndEnergyPrices) {
    // Both rows carry id 1 and both are kept: Get here takes the position of the row, counted from
    // 0, not the id.
    ASSERT_NO_FATAL_FAILURE(Load("PropReward.txt", "id|minNum|maxNum\r\n1|5|5\r\n1|5|10\r\n", &PropReward::Load));
    // Equal minimum and maximum collapse into one number.
    EXPECT_EQ(PropReward::Get(0)->AmountText(), "5");
    EXPECT_EQ(PropReward::Get(1)->AmountText(), "5-10");
    // The preview cells show the same text; large amounts take the short form with a unit.
    auto units = coretest::FakeMessageService::Install({{5, "万亿"}});
    EXPECT_EQ(PropReward::AmountText(20000, 20000), "2万");
    // Each end is shortened on its own: 9999 is still below ten thousand and keeps its digits,
    // while 15000 becomes 1.5万.
    EXPECT_EQ(PropReward::AmountText(9999, 15000), "9999-1.5万");

    ASSERT_NO_FATAL_FAILURE(Load("PropEnergyPrice.txt", "times|price\r\n1|50\r\n2|50\r\n3|100\r\n4|100\r\n5|150\r\n6|200\r\n", &PropEnergyPrice::Load));
    struct Case {
        int32_t bought, row, left;
    };
    // The row is the next purchase, bought + 1, held within 1 to 6, and left is 6 - bought, held
    // within 0 to 6. With nothing left the last row is still returned, so callers must look at
    // left, not at a null row, to know that the day's purchases are used up.
    for (const Case c : {Case{0, 1, 6}, Case{5, 6, 1}, Case{6, 6, 0}, Case{7, 6, 0}, Case{-3, 1, 6}}) {
        EnergyPurchase next = PropEnergyPrice::ForPurchasesToday(c.bought);
        ASSERT_NE(next.row, nullptr) << c.bought;
        EXPECT_EQ(next.row->times, c.row) << c.bought;
        EXPECT_EQ(next.left, c.left) << c.bought;
    }
}

// Intervals in the table are seconds while the times passed in are milliseconds, so 300 means one
// point every 300'000.
TEST_F(TableRules, EnergyRecoveryAndCaps) {
    ASSERT_NO_FATAL_FAILURE(Load("ConfigCommon.txt",
                                 "MAX_ENERGY|MAX_ENERGY_MONTH_CARD|ENERGY_RECOVER_INTERVAL|ENERGY_RECOVER_INTERVAL_MONTH_CARD|MAX_EQUIP_COUNT\r\n"
                                 "100|150|300|0|100\r\n",
                                 &ConfigCommon::Load));
    EXPECT_EQ(ConfigCommon::MaxEnergy(false), 100);
    EXPECT_EQ(ConfigCommon::MaxEnergy(true), 150);
    // Half of the cap that applies: 150 / 2 with the month card.
    EXPECT_EQ(ConfigCommon::EnergyPurchaseAmount(true), 75);
    const int64_t t0 = 1'000'000;
    // One millisecond short of a full interval gives nothing; the point arrives exactly at
    // 300'000.
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, t0, t0 + 299'999, false), 10);
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, t0, t0 + 300'000, false), 11);
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, t0, t0 + 3'000'000, false), 20);
    EXPECT_EQ(ConfigCommon::CurrentEnergy(95, t0, t0 + 3'000'000, false), 100);   // recovery stops at the cap
    EXPECT_EQ(ConfigCommon::CurrentEnergy(120, t0, t0 + 3'000'000, false), 120);  // above the cap stays
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, t0, t0 + 99'000'000, true), 10);    // interval 0: never recovers
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, t0 + 5000, t0, false), 10);         // a clock behind the update
    // An update time the server's absurd duration put near the end of the range: the span to
    // now does not fit, and the count saturates instead of wrapping.
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, INT64_MIN + 5, t0, false), 100);
    // The update lies far in the future, so no time has passed and the stored amount is returned
    // unchanged.
    EXPECT_EQ(ConfigCommon::CurrentEnergy(10, INT64_MAX - 5, t0, false), 10);
}

// The use limit is the smaller of the first argument and the free room, but at least 1: with 98 of
// 100 taken, 5 is cut to 2.
TEST_F(TableRules, EquipmentCapacity) {
    ASSERT_NO_FATAL_FAILURE(Load("ConfigCommon.txt", "MAX_EQUIP_COUNT\r\n100\r\n", &ConfigCommon::Load));
    EXPECT_FALSE(ConfigCommon::IsEquipFull(99));
    EXPECT_TRUE(ConfigCommon::IsEquipFull(100));
    EXPECT_EQ(ConfigCommon::EquipItemUseLimit(5, 99), 1);
    EXPECT_EQ(ConfigCommon::EquipItemUseLimit(5, 98), 2);
    EXPECT_EQ(ConfigCommon::EquipItemUseLimit(5, 10), 5);
    EXPECT_EQ(ConfigCommon::EquipItemUseLimit(0, 10), 1);
    // The room is 100 - 150 = -50 here, and the lower bound of 1 still holds.
    EXPECT_EQ(ConfigCommon::EquipItemUseLimit(5, 150), 1);
    // Loading again without the column must not keep the 100 from the first load.
    ASSERT_NO_FATAL_FAILURE(Load("ConfigCommon.txt", "MAX_ENERGY\r\n1\r\n", &ConfigCommon::Load));
    EXPECT_EQ(ConfigCommon::MAX_EQUIP_COUNT, 0);
    EXPECT_TRUE(ConfigCommon::IsEquipFull(0));  // a missing cap refuses every equipment-granting action
}

// Counts what `pick` answers over many draws of a seeded source.
template <class F>
std::map<int32_t, int> Draws(F pick, int n = 20000) {
    // The fixed seed makes the counts repeat from run to run. An empty pick is counted under -1,
    // which is no id in these tables.
    engine::Random random(42);
    std::map<int32_t, int> counts;
    for (int i = 0; i < n; ++i) ++counts[pick(random).value_or(-1)];
    return counts;
}

// For hero 7 and type 3 the weights are 3000, 2000 and 0 out of 10000: 30% and 20% of 20000 draws,
// or 6000 and 4000. The tolerance of 400 is more than five standard deviations, which are at most
// about 71 here.
TEST_F(TableRules, BattleLinesAreDrawnByWeightWithRoomForSilence) {
    ASSERT_NO_FATAL_FAILURE(Load("PropBattleDialog.txt",
                                 "id|heroId|type|weight\r\n1|7|3|3000\r\n2|7|3|2000\r\n3|7|3|0\r\n4|7|1|8000\r\n5|7|1|6000\r\n6|8|3|-5\r\n",
                                 &PropBattleDialog::Load));
    auto attack = Draws([](engine::Random& r) { return PropBattleDialog::PickLine(7, 3, false, r); });
    EXPECT_NEAR(attack[1], 6000, 400);
    EXPECT_NEAR(attack[2], 4000, 400);
    EXPECT_NEAR(attack[-1], 10000, 400);  // the rest of 10000 is silence
    EXPECT_EQ(attack.count(3), 0u);       // weight 0 is never drawn

    auto forced = Draws([](engine::Random& r) { return PropBattleDialog::PickLine(7, 3, true, r); });
    EXPECT_EQ(forced.count(-1), 0u);
    EXPECT_NEAR(forced[1], 12000, 400);

    // The weights sum to 14000, so the draw runs over that sum and the lines keep their ratio of 8
    // to 6.
    auto appear = Draws([](engine::Random& r) { return PropBattleDialog::PickLine(7, 1, false, r); });
    EXPECT_EQ(appear.count(-1), 0u);  // weights above 10000 always say a line
    EXPECT_NEAR(appear[4] * 6.0 / appear[5], 8.0, 0.4);

    engine::Random random(1);
    // Hero 8 has only a line of negative weight, so even a forced draw has nothing to pick. Hero 9
    // has no rows.
    EXPECT_FALSE(PropBattleDialog::PickLine(8, 3, true, random));
    EXPECT_FALSE(PropBattleDialog::PickLine(9, 3, false, random));

    ASSERT_NO_FATAL_FAILURE(Load("PropMonsterBattleDialog.txt", "id|monsterId|type|weight\r\n1|5|2|10000\r\n", &PropMonsterBattleDialog::Load));
    auto monster = Draws([](engine::Random& r) { return PropMonsterBattleDialog::PickLine(5, 2, r); });
    EXPECT_EQ(monster[1], 20000);
}

// A zero weight keeps a row out of the draw, and a later row with the same id replaces the earlier
// one with its weight.
TEST_F(TableRules, RandomNamesJoinAFamilyAndAGivenNameByWeight) {
    ASSERT_NO_FATAL_FAILURE(Load("PropFamilyName.txt", "id|name|weight\r\n1|林|1\r\n2|沈|0\r\n", &PropFamilyName::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropGivenName.txt", "id|name|weight\r\n1|星|1\r\n2|河|3\r\n2|溪|3\r\n", &PropGivenName::Load));
    std::map<std::string, int> names;
    engine::Random random(7);
    for (int i = 0; i < 8000; ++i) ++names[PropFamilyName::RandomName(random)];
    // Checked before the lookups below, because operator[] would insert a missing name and change
    // the size.
    EXPECT_EQ(names.size(), 2u);  // "沈" never, the replaced "河" never
    // Weights 3 and 1 give about 6000 and 2000 of 8000 draws; dividing the first by 3 makes them
    // comparable.
    EXPECT_NEAR(names["林溪"] / 3.0, names["林星"], 300);

    // A table with only a header has no given names to draw, and the family name then stands
    // alone.
    ASSERT_NO_FATAL_FAILURE(Load("PropGivenName.txt", "id|name|weight\r\n", &PropGivenName::Load));
    EXPECT_EQ(PropFamilyName::RandomName(random), "林");
}

TEST_F(TableRules, FeaturesStagesStonesBuildingsAndPacks) {
    ASSERT_NO_FATAL_FAILURE(Load("PropFunctionality.txt", "id|deployed|testOnly|needPlayerLevel|needChallengeStage\r\n1|1|1|10|3\r\n2|1|0|1|0\r\n",
                                 &PropFunctionality::Load));
    // Row 1 is deployed but marked testOnly, so it shows only when the argument is true. Row 2
    // needs no such flag.
    EXPECT_FALSE(PropFunctionality::Get(1)->IsDeployed(false));
    EXPECT_TRUE(PropFunctionality::Get(1)->IsDeployed(true));
    // Both requirements must hold: level 12 is enough, stage 2 is not. Reaching exactly 10 and 3
    // opens the feature.
    EXPECT_FALSE(PropFunctionality::Get(1)->IsOpen(12, 2));
    EXPECT_TRUE(PropFunctionality::Get(1)->IsOpen(10, 3));
    EXPECT_TRUE(PropFunctionality::Get(2)->IsDeployed(false));

    // The id gap at 4 is deliberate: the last stage is found by looking at id + 1, and a missing
    // row counts as the end of the chapter.
    ASSERT_NO_FATAL_FAILURE(Load("PropStage.txt", "id|chapter\r\n1|1\r\n2|1\r\n3|2\r\n5|2\r\n", &PropStage::Load));
    EXPECT_FALSE(PropStage::Get(1)->IsLastOfChapter());
    EXPECT_TRUE(PropStage::Get(2)->IsLastOfChapter());  // the next row is in another chapter
    EXPECT_TRUE(PropStage::Get(3)->IsLastOfChapter());  // no row 4

    ASSERT_NO_FATAL_FAILURE(Load("PropDungeonStone.txt", "id|type|week\r\n1|3|1,7\r\n2|3|\r\n", &PropDungeonStone::Load));
    EXPECT_TRUE(PropDungeonStone::Get(1)->IsOpenOn(7));
    EXPECT_FALSE(PropDungeonStone::Get(1)->IsOpenOn(2));
    // An empty week cell is an empty list of days, not every day.
    EXPECT_FALSE(PropDungeonStone::Get(2)->IsOpenOn(1));

    ASSERT_NO_FATAL_FAILURE(Load("PropBuildingLevel.txt", "buildingId|level|mainRewardNum|mainInterval\r\n1|1|50|3600\r\n1|2|1|7\r\n1|3|9|0\r\n",
                                 &PropBuildingLevel::Load));
    EXPECT_EQ(PropBuildingLevel::Get(1, 1)->HourlyOutput(), 50);
    // 1 x 3600 / 7 = 514.28, cut to 514. The interval of 0 in the next row gives 0 instead of a
    // division.
    EXPECT_EQ(PropBuildingLevel::Get(1, 2)->HourlyOutput(), 514);
    EXPECT_EQ(PropBuildingLevel::Get(1, 3)->HourlyOutput(), 0);

    ASSERT_NO_FATAL_FAILURE(Load("PropStorePack.txt", "id|discount|orginCostType\r\n1|5|1\r\n2|4.5|1\r\n3|1|1\r\n4|8|1\r\n5|5|0\r\n", &PropStorePack::Load));
    // Expected states for ids 1 to 5. Packs 1 and 5 share the discount 5, but the orginCostType of
    // 0 makes the last one 0.
    const int32_t states[] = {3, 2, 1, 4, 0};
    for (int32_t id = 1; id <= 5; ++id) EXPECT_EQ(PropStorePack::Get(id)->DiscountState(), states[id - 1]) << id;
}

// The completion condition decides whether a parameter is printed as a number or looked up as a
// hero, building or stage name.
TEST_F(TableRules, QuestTargetsByCompletionCondition) {
    ASSERT_NO_FATAL_FAILURE(Load("PropHero.txt", "id|name\r\n1001|赤焰\r\n", &PropHero::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropStage.txt", "id|chapter|number\r\n12|3|12\r\n", &PropStage::Load));
    ASSERT_NO_FATAL_FAILURE(Load("PropBuilding.txt", "id|name\r\n1|工坊\r\n", &PropBuilding::Load));
    // The reward columns are numbered: the header names them, the rows leave them empty.
    const std::string rewards = "|rewardType_0|rewardParam_0|rewardNum_0|rewardType_1|rewardParam_1|rewardNum_1|rewardType_2|rewardParam_2|rewardNum_2";
    // Quest 8 names hero 999, which is not loaded, so its name comes out empty while the level is
    // still filled in. Quest 5 prints stage 12 as chapter and number, 3-12.
    ASSERT_NO_FATAL_FAILURE(Load("PropQuest.txt",
                                 "id|target|completeCond|completeCondParam_0|completeCondParam_1" + rewards + "\r\n" + "1|通关{0}|1|5|null" + kNoCosts +
                                     "\r\n" + "2|将{0}升到{1}级|2|1001|20" + kNoCosts + "\r\n" + "3|{0}名角色达到{1}级|3|4|10" + kNoCosts + "\r\n" +
                                     "4|召唤{0}次|6|1|null" + kNoCosts + "\r\n" + "5|通关{0}|10|12|null" + kNoCosts + "\r\n" + "6|将{0}升到{1}级|11|1|3" +
                                     kNoCosts + "\r\n" + "7|达到{0}级|8|null|null" + kNoCosts + "\r\n" + "8|将{0}升到{1}级|2|999|20" + kNoCosts + "\r\n",
                                 &PropQuest::Load));
    // Quests 4 and 7 keep their {0}: the first although it has a parameter of 1, the second with
    // both parameters null.
    const std::map<int32_t, std::string> expected = {
        {1, "通关5"},
        {2, "将赤焰升到20级"},
        {3, "4名角色达到10级"},
        {4, "召唤{0}次"},
        {5, "通关3-12"},
        {6, "将工坊升到3级"},
        {7, "达到{0}级"},
        {8, "将升到20级"},
    };
    for (const auto& [id, text] : expected) EXPECT_EQ(PropQuest::Get(id)->TargetText(), text) << id;
}

}  // namespace
}  // namespace game
