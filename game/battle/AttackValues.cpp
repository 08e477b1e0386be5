/*
 * Turns bead groups, combos and leader sums into rates and 32-bit values. BeadPower and ComboRate
 * return plain doubles, while the functions with an integer result end in Saturate, so an
 * oversized value stops at the limit instead of reaching an undefined or wrapping cast. No call
 * keeps state for the next.
 */
#include "game/battle/AttackValues.h"

#include <cmath>
#include <limits>

namespace game {

int32_t AttackValues::Saturate(double value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t AttackValues::Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

AttackValues::GroupPower AttackValues::BeadPower(int32_t mulStrengthen, int32_t beadCount, int32_t strengthenCount) {
    // The threshold of 5 applies to the weighted count: 4 beads at 2500 give n = 5, so rate 1.5
    // and multiTarget true.
    const double n = (mulStrengthen * 0.0001 + 1) * beadCount;
    double r = n <= 3 ? 1.0 : (n - 3) * 0.25 + 1;
    if (strengthenCount >= 1) r = strengthenCount * 0.25 + r;
    return {r, n >= 5};
}

std::optional<double> AttackValues::ComboRate(int32_t comboStrengthen, int32_t comboBonus, int32_t combo) {
    const double x = (comboStrengthen * 0.0001 + 1) * combo;
    if (!(x > 1)) return std::nullopt;
    return (x - 1) * (comboBonus * 0.0001) + 1;
}

int32_t AttackValues::LeaderAdd(int32_t leaderBase, int32_t effectValue) {
    return Saturate(std::floor(leaderBase * 0.0001 * effectValue));
}

int32_t AttackValues::Buffed(int32_t baseValue, int64_t add, int64_t mul) {
    // Widened before adding, so that baseValue + add is not computed in 32 bits. With base 1000,
    // add 200 and mul 5000 the result is 1.5 × 1200 = 1800.
    const int64_t sum = static_cast<int64_t>(baseValue) + add;
    if (mul < 1) return Saturate(sum);
    return Saturate(std::floor((static_cast<double>(mul) * 0.0001 + 1) * static_cast<double>(sum)));
}

int32_t AttackValues::Shown(int32_t buffed, double rate, double comboRate) {
    const float b = static_cast<float>(buffed);
    const float a = static_cast<float>(rate);
    const float c = static_cast<float>(comboRate);
    const float product = b * a * c;
    return Saturate(static_cast<double>(std::ceil(product)));
}

}  // namespace game
