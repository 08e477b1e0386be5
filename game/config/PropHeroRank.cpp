// Rules of the hero rank table (the record class is generated from Tables.schema).

#include "game/config/PropHeroRank.h"

#include "game/config/ConstCommon.h"

namespace game {

// The rank-up item count of a hero quality: N, R or SR; 0 (no rank-up) for any other.
int32_t PropHeroRank::NeedItemFor(int32_t quality) const {
    switch (quality) {
        case ConstCommon::Q_N: return needItemN;
        case ConstCommon::Q_R: return needItemR;
        case ConstCommon::Q_SR: return needItemSR;
        default: return 0;
    }
}

}  // namespace game
