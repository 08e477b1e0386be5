// Rules of the stage table (the record class is generated from Tables.schema).

#include "game/config/PropStage.h"

#include <limits>

namespace game {

// Stage n is followed by stage n + 1; a stage ends its chapter when that row is missing or
// lies in another chapter.
bool PropStage::IsLastOfChapter() const {
    if (id == std::numeric_limits<int32_t>::max()) return true;
    const PropStage* next = Get(id + 1);
    return !next || next->chapter != chapter;
}

}  // namespace game
