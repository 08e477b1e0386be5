// Rules of the hero role table (the record class is generated from Tables.schema).

#include "game/config/PropHeroUsage.h"

namespace game {

// The hero score in 32-bit integer arithmetic: an overflow wraps, as the shown rating always
// has (computed in 64 bits and reduced modulo 2^32, which is defined behaviour).
int32_t PropHeroUsage::Score(int32_t hpV, int32_t attackV, int32_t defenseV, int32_t recoveryV, int32_t speedV) const {
    auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); };
    int32_t sum = wrap(int64_t{hpV} * hpValue);
    sum = wrap(int64_t{sum} + wrap(int64_t{attackV} * attackValue));
    sum = wrap(int64_t{sum} + wrap(int64_t{defenseV} * defenseValue));
    sum = wrap(int64_t{sum} + wrap(int64_t{recoveryV} * recoveryValue));
    sum = wrap(int64_t{sum} + wrap(int64_t{speedV} * speedValue));
    return sum;
}

}  // namespace game
