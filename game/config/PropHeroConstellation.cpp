// Rules of the constellation table (the record class is generated from Tables.schema).

#include "game/config/PropHeroConstellation.h"

namespace game {

// A slot without a row holds skill 1.
int32_t PropHeroConstellation::SkillOf(int32_t heroId, int32_t index) {
    const PropHeroConstellation* row = Get(heroId, index);
    return row ? row->skillId : 1;
}

}  // namespace game
