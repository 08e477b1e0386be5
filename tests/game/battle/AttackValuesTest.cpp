// The arithmetic of the shown attack and recovery values, as tables of cases with the exact
// results the documented precision and order give (doubles compared exactly, shown values as
// the single-precision chain rounds them).

#include <cstdint>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "game/battle/AttackValues.h"

using game::AttackValues;

namespace {

TEST(AttackValues, GroupPowerByClearedAndStrengthenedBeads) {
    struct Case {
        int32_t mulStrengthen, beadCount, strengthenCount;
        double rate;
        bool multiTarget;
    } cases[] = {
        {0, 3, 0, 1.0, false},       // up to three beads: rate 1
        {0, 4, 1, 1.5, false},       // 1.25 for four beads, one strengthened adds 0.25
        {0, 5, 0, 1.5, true},        // five beads target several
        {2500, 4, 0, 1.5, true},     // four beads strengthened by 0.25 count as five
        {1500, 4, 0, 1.4, false},    // n = 4.6: (1.6000000000000005) × 0.25 + 1
        {0, 6, 2, 2.25, true},
        {3333, 3, 0, 1.249975, false},  // n = 3.9999 just above 3
        {-5000, 8, 0, 1.25, false},  // a weakening halves the count
        {0, 2, 3, 1.75, false},      // strengthened beads count even in a small group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mulStrengthen << " " << c.beadCount << " " << c.strengthenCount);
        const auto power = AttackValues::BeadPower(c.mulStrengthen, c.beadCount, c.strengthenCount);
        EXPECT_EQ(power.rate, c.rate);
        EXPECT_EQ(power.multiTarget, c.multiTarget);
    }
}

TEST(AttackValues, ComboRateOnlyAboveOneStrengthenedCombo) {
    struct Case {
        int32_t comboStrengthen, comboBonus, combo;
        std::optional<double> rate;
    } cases[] = {
        {0, 2500, 2, 1.25},
        {0, 2500, 1, std::nullopt},  // x = 1: the rate stays as it was
        {0, 0, 3, 1.0},              // x > 1 but no bonus: rate 1, nothing to show
        {1000, 1500, 3, 1.345},      // x = 3.3: 2.3 × 0.15 + 1
        {0, 1500, 3, 1.3},
        {0, 2000, 2, 1.2},
        {0, 2500, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.comboStrengthen << " " << c.comboBonus << " " << c.combo);
        EXPECT_EQ(AttackValues::ComboRate(c.comboStrengthen, c.comboBonus, c.combo), c.rate);
    }
}

TEST(AttackValues, LeaderSkillsAddThenMultiplyAndRoundDown) {
    // An additive skill of 3000 on a leader of attack 1235: floor(370.50000000000006) = 370.
    EXPECT_EQ(AttackValues::LeaderAdd(1235, 3000), 370);
    EXPECT_EQ(AttackValues::LeaderAdd(999, 3333), 332);
    EXPECT_EQ(AttackValues::LeaderAdd(0, 3000), 0);

    struct Case {
        int32_t base;
        int64_t add, mul;
        int32_t buffed;
    } cases[] = {
        {1000, 370, 0, 1370},     // no multiplying skill
        {1000, 370, 2000, 1644},  // 1.2 × 1370, exactly 1644 in double precision
        {1000, 370, 1500, 1575},  // 1.15 × 1370 = 1575.4999999999998
        {1000, 0, -500, 1000},    // multiplying parts summing below 1 leave the base
        {1000, 0, 1, 1000},       // 1.0001 × 1000 = 1000.1
        {800, 0, 10000, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " " << c.add << " " << c.mul);
        EXPECT_EQ(AttackValues::Buffed(c.base, c.add, c.mul), c.buffed);
    }
}

TEST(AttackValues, ShownValueIsTheSinglePrecisionProductRoundedUp) {
    struct Case {
        int32_t buffed;
        double rate, comboRate;
        int32_t shown;
    } cases[] = {
        {1000, 1.0, 1.0, 1000},
        {1000, 2.5, 1.0, 2500},
        {1000, 2.5, 1.25, 3125},  // the documented turn: groups of 3 and 4 (one strengthened), combo 2
        {1000, 1.5, 1.2, 1801},   // 1.2 in single precision is above 1.2: 1800.0001 rounds up
        {1000, 1.5, 1.1, 1650},   // and 1.1 below: exactly 1650 (double precision would give 1651)
        {1370, 1.0, 1.2, 1645},
        {1235, 2.5, 1.2, 3706},
        {0, 3.0, 1.5, 0},
        {1000, 0.0, 1.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buffed << " " << c.rate << " " << c.comboRate);
        EXPECT_EQ(AttackValues::Shown(c.buffed, c.rate, c.comboRate), c.shown);
    }
}

TEST(AttackValues, ValuesBeyondThe32BitRangeAreHeldAtItsEnds) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(AttackValues::Buffed(kMax, kMax, 0), kMax);
    EXPECT_EQ(AttackValues::Buffed(kMax, 0, 20000), kMax);
    EXPECT_EQ(AttackValues::Shown(kMax, 4.0, 3.0), kMax);
    EXPECT_EQ(AttackValues::LeaderAdd(kMax, kMax), kMax);
}

}  // namespace
