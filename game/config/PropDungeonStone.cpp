// Rules of the dungeon stone table (the record class is generated from Tables.schema).

#include "game/config/PropDungeonStone.h"

#include <algorithm>

namespace game {

// `weekday` runs from 1 (Monday) to 7 (Sunday), on the device's local date.
bool PropDungeonStone::IsOpenOn(int32_t weekday) const { return std::find(week.begin(), week.end(), weekday) != week.end(); }

}  // namespace game
