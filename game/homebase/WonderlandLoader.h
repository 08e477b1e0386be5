#pragma once
// The join's last loading step: reads the home-base map file into WonderlandLogic::mapData.

#include <cstdint>
#include <string>

#include "game/core/BaseLoader.h"
#include "game/homebase/MapData.h"

namespace game {

class WonderlandLoader : public BaseLoader {
public:
    static constexpr const char* MAP_ADDRESS = "Assets/Data/Map/map.json";

    // Loads and checks the map; a missing asset, unreadable text or a map that breaks its
    // invariants (an id without its table row included) is logged with the reason and gives
    // false, keeping the map that was there.
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 2; }

    // The check of the game's reader: the invariants, with ids against the home-base tables.
    // A map that holds what the reader needs but not all the writer keeps (two buildings on a
    // slot, a self-link, a repeated link) is loaded with a warning.
    static std::string Validate(const MapData& map, MapCheck check = MapCheck::Readable);
};

}  // namespace game
