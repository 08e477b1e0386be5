#pragma once
// The home-base map file: every building with its server slot and title placement, every
// decoration (land objects and surfaces) and the path nodes with their links. The desktop map
// editor writes it; the game reads it once per login into WonderlandLogic::mapData.
//
// The file comes from outside the program, so reading is defensive: the text and every list
// are bounded, a member of the wrong kind or out of range refuses the whole file with a
// message naming the member, and a reader gets either a complete map or none (nothing is
// half-applied). ValidateMapData then checks the invariants both readers rely on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct BaseMapObjectData {
    int32_t type = 0;   // ConstWonderland::WOBJ_TYPE_*
    int32_t id = 0;     // PropBuilding id (1), PropWonderlandObject id (2, 3), 0 for a path node
    int32_t objId = 0;  // unique over the whole map, from 1
    float x = 0;        // map units
    float y = 0;

    bool operator==(const BaseMapObjectData&) const = default;
};

struct BuildingObjData : BaseMapObjectData {
    int32_t pos = 0;  // the server's building slot, not negative
    bool customTitlePos = false;
    float titleX = 0;  // relative to the building; used only when customTitlePos
    float titleY = 0;

    bool operator==(const BuildingObjData&) const = default;
};

struct CommonObjData : BaseMapObjectData {
    bool operator==(const CommonObjData&) const = default;
};

struct PathNodeObjData : BaseMapObjectData {
    float diameter = 1;            // map units
    std::vector<int32_t> links;    // objIds of the joined path nodes, in the order linked

    bool operator==(const PathNodeObjData&) const = default;
};

struct MapData {
    int64_t saveTime = 0;  // ms since 1970 UTC, the writer's clock
    std::vector<BuildingObjData> buildings;
    std::vector<CommonObjData> commonObjs;  // land objects and surfaces
    std::vector<PathNodeObjData> pathNodes;

    bool operator==(const MapData&) const = default;
};

// Limits of what a reader takes from a file.
struct MapFileLimits {
    static constexpr size_t MAX_TEXT_BYTES = 8u << 20;
    static constexpr size_t MAX_OBJECTS = 20000;   // per list
    static constexpr size_t MAX_LINKS = 64;        // per path node
    static constexpr float MAX_COORD = 100000.0f;  // |x|, |y|, |title|, diameter
};

// The map of a JSON text, or none with `error` saying why. Members a record does not have
// keep their defaults; members it does not know are ignored.
std::optional<MapData> ReadMapData(std::string_view text, std::string* error = nullptr);

// The JSON text of a map: members in field order, every member written, float values in the
// shortest form that reads back to the same float. `pretty` indents one member per line.
std::string WriteMapData(const MapData& map, bool pretty = true);

// Whether a table row exists for an id of the given object type (1 building, 2/3 object).
using MapRowCheck = std::function<bool(int32_t type, int32_t id)>;

// How much of the map's invariants a check asks for.
enum class MapCheck {
    // What the writer keeps: everything below, and one building per slot, no path node linked
    // to itself and no link listed twice.
    Full,
    // What a reader needs to build the map: the rest, without the three above (the game keeps
    // the last building of a slot, and a walker takes a repeated link or a self-link in stride).
    Readable,
};

// The invariants of a map: types in their lists (1 in buildings, 2 or 3 in commonObjs, 4 in
// pathNodes, path nodes with id 0), objIds unique and from 1, slots not negative, every link
// naming another path node of the map that links back, and, when `rows` is given, every id
// naming its table row. Empty when the map holds; else the first fault found.
std::string ValidateMapData(const MapData& map, const MapRowCheck& rows = nullptr, MapCheck check = MapCheck::Full);

}  // namespace game
