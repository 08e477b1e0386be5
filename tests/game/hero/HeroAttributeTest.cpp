// Attribute sets, the growth formula, a hero's full set with its skill share, and the score.

#include <gtest/gtest.h>

#include "game/hero/HeroLogic.h"
#include "game/hero/ObjAttribute.h"
#include "game/hero/SkillLogic.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;

namespace {

class HeroAttributeTest : public testing::Test {
protected:
    HeroAttributeTest() {
        texts.UseSampleTables();
        herotest::LoadTables();
    }
    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
};

TEST_F(HeroAttributeTest, AttributeValueAppliesTheMultiplierToTheBaseAndRoundsDown) {
    struct Case {
        int32_t base, mul, expected;
    } cases[] = {{1000, 1500, 1150}, {333, 1, 333}, {101, -500, 95}, {0, 9999, 0}, {-101, 500, -107}};
    for (const auto& c : cases) {
        ObjAttribute attribute;
        attribute.AddBaseAttr(ConstAttr::ATTR_SPEED, c.base);
        attribute.AddMulAttr(ConstAttr::ATTR_SPEED, c.mul);
        EXPECT_EQ(attribute.GetAttrValue(ConstAttr::ATTR_SPEED), c.expected) << c.base << " x " << c.mul;
    }
    ObjAttribute fresh;
    for (int32_t attr = 0; attr < ObjAttribute::SIZE; ++attr) EXPECT_EQ(fresh.GetAttrValue(attr), 0);
    // Sums wrap in 32 bits; an id outside the arrays is ignored.
    fresh.AddBaseAttr(1, INT32_MAX);
    fresh.AddBaseAttr(1, 1);
    EXPECT_EQ(fresh.baseAttr[1], INT32_MIN);
    fresh.AddBaseAttr(10, 5);
    fresh.AddMulAttr(-1, 5);
    EXPECT_EQ(fresh.GetAttrValue(10), 0);
    fresh.Clear();
    EXPECT_EQ(fresh.baseAttr[1], 0);
}

TEST_F(HeroAttributeTest, GrowthFormulaStepsEveryTenLevelsAndByRankStars) {
    // Sample ranks: 1 and 2 have one star, 3 has two.
    struct Case {
        double base, lvGrow, rankGrow;
        int32_t level, rankLv, expected;
    } cases[] = {
        {100, 2.5, 0.5, 12, 3, 172},   // 11 × 2.5 × 2 + 100 + 11 × 0.5 × 3 × 1 = 171.5
        {100.2, 2.5, 0.5, 1, 3, 101},  // level 1: ceil of the base
        {100, 1, 0, 10, 1, 109},       // ceil(10 / 10) = 1
        {100, 1, 0, 11, 1, 120},       // ceil(11 / 10) = 2
        {100, 0, 7, 20, 2, 100},       // one star: no rank growth
        {100, 0, 7, 20, 999, 100},     // no rank row: no rank growth
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeroLogic::GetHeroAttrValue(c.base, c.lvGrow, c.rankGrow, c.level, c.rankLv), c.expected)
            << c.base << " level " << c.level << " rank " << c.rankLv;
}

TEST_F(HeroAttributeTest, FullSetAddsOwnShareThenEverySkillSlotLockedOrNot) {
    // Hero 1001 slots: 11 leader, 21 attack %, 22 defense +, 23 hp %, 31 board, 24 recovery +,
    // 25 combo (to the base of attribute 6). No slot is activated.
    Hero hero;
    hero.heroId = 1001;
    hero.level = 12;
    hero.rankLv = 3;
    hero.constellation = 0;
    hero.skillLevels = {1, 2, 1, 1, 1, 1, 3};
    const ObjAttribute attribute = HeroLogic::Instance().GetHeroAttribute(hero);
    struct Case {
        int32_t attr, base, mul, value;
    } cases[] = {
        {ConstAttr::ATTR_ATTACK, 387, 1250, 435},      // ceil(150 + 187 + 49.5), +12.5 %
        {ConstAttr::ATTR_DEFENSE, 215, 0, 215},        // ceil(90 + 88 + 26.4) + 10
        {ConstAttr::ATTR_MAX_HP, 2756, 750, 2962},     // 1040 + 1320 + 396, +7.5 %
        {ConstAttr::ATTR_SPEED, 108, 0, 108},          // ceil(93 + 11 + 3.3)
        {ConstAttr::ATTR_RECOVERY, 163, 0, 163},       // 65 + 71.5 + 16.5 + 10
        {ConstAttr::ATTR_COMBO_BONUS, 1750, 0, 1750},  // never a multiplier
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attribute.baseAttr[c.attr], c.base) << c.attr;
        EXPECT_EQ(attribute.mulAttr[c.attr], c.mul) << c.attr;
        EXPECT_EQ(attribute.GetAttrValue(c.attr), c.value) << c.attr;
    }
    // Usage 2 weights hp 1, attack 4, defense 1, recovery 1, speed 2.
    EXPECT_EQ(HeroLogic::GetHeroScore(2, 435, 2962, 163, 215, 108), 2962 + 4 * 435 + 215 + 163 + 2 * 108);

    // A passive skill at a level without a row adds nothing; an unknown hero has no own share.
    ObjAttribute none;
    SkillLogic::ApplyAttributePassiveSkill(none, 21, 99);
    EXPECT_EQ(none.mulAttr[1], 0);
    Hero unknown;
    unknown.heroId = 424242;
    EXPECT_EQ(HeroLogic::Instance().GetHeroAttribute(unknown).GetAttrValue(1), 0);
}

TEST_F(HeroAttributeTest, ScoreUsesTheRoleWeightsInItsOwnOrderAndWraps) {
    // Usage 1 weights: hp 2, attack 1, defense 3, recovery 1, speed 1.
    EXPECT_EQ(HeroLogic::GetHeroScore(1, /*attack*/ 200, /*hp*/ 1000, /*recovery*/ 30, /*defense*/ 50, /*speed*/ 7),
              2000 + 200 + 150 + 30 + 7);
    EXPECT_EQ(HeroLogic::GetHeroScore(99, 200, 1000, 30, 50, 7), 0);
    EXPECT_EQ(HeroLogic::GetHeroScore(1, 0, INT32_MAX, 0, 0, 0), -2);
}

}  // namespace
