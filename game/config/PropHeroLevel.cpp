// Rules of the hero level table (the record class is generated from Tables.schema).

#include "game/config/PropHeroLevel.h"

#include "game/config/ConstCommon.h"

namespace game {

// The experience column of a hero quality: N, R or SR; 0 for any other quality.
int32_t PropHeroLevel::ExpFor(int32_t quality) const {
    switch (quality) {
        case ConstCommon::Q_N: return expN;
        case ConstCommon::Q_R: return expR;
        case ConstCommon::Q_SR: return expSR;
        default: return 0;
    }
}

}  // namespace game
