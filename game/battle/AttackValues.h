#pragma once
// The arithmetic of the attack and recovery values that friend characters show during a turn:
// the rate a cleared group adds, the combo rate, the leader skills' additive and multiplying
// parts, and the shown value. Values from the server and the tables in 1/10000 (2500 means
// 0.25) enter as they are. Each step is computed in the precision and order given here, so
// that the shown numbers are the documented ones bit for bit; results beyond the 32-bit range
// are held at its ends.

#include <cstdint>
#include <optional>

namespace game {

class AttackValues {
public:
    struct GroupPower {
        double rate = 0;           // added to the character's attack or recovery rate
        bool multiTarget = false;  // the group counted 5 beads or more
    };

    // One cleared group for one character, in double precision: n = (mulStrengthen × 0.0001 +
    // 1) × beadCount; rate 1 up to n = 3, then (n - 3) × 0.25 + 1; each strengthened bead adds
    // 0.25 (added before the rest).
    static GroupPower BeadPower(int32_t mulStrengthen, int32_t beadCount, int32_t strengthenCount);

    // The turn's combo rate, in double precision: x = (comboStrengthen × 0.0001 + 1) × combo;
    // for x > 1 the rate is (x - 1) × (comboBonus × 0.0001) + 1; none when x is not above 1
    // (the rate then stays as it was).
    static std::optional<double> ComboRate(int32_t comboStrengthen, int32_t comboBonus, int32_t combo);

    // An additive leader effect: floor(leaderBase × 0.0001 × effectValue), in double
    // precision from left to right.
    static int32_t LeaderAdd(int32_t leaderBase, int32_t effectValue);

    // The base value with the leader skills' sums: base + add while mul < 1, else
    // floor((mul × 0.0001 + 1) × (base + add)) in double precision.
    static int32_t Buffed(int32_t baseValue, int64_t add, int64_t mul);

    // The shown value: the smallest integer not below buffed × rate × comboRate, each
    // converted to single precision and multiplied in single precision from left to right.
    static int32_t Shown(int32_t buffed, double rate, double comboRate);

    static int32_t Saturate(double value);
    static int32_t Saturate(int64_t value);
};

}  // namespace game
