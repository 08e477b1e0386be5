/*
 * Turns the map's JSON text into MapData, writes it back and checks the invariants between
 * records. Reading parses the whole text into a tree first, then walks it list by list; the small
 * readers either fill a field, leave its default when the member is absent, or throw, and
 * ReadMapData alone catches that throw and returns its text. Reading judges each member by itself,
 * so objIds, slots and links are compared only in ValidateMapData, which a caller runs separately
 * on the finished map.
 */
#include "game/homebase/MapData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/config/ConstWonderland.h"

namespace game {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Thrown inside the reader only; ReadMapData turns it into its error text.
struct MapReadError {
    // The place and the reason together, such as "buildings[2].pos: integer out of range".
    std::string text;
};

[[noreturn]] void Fail(const std::string& where, std::string_view what) {
    throw MapReadError{fmt::format("{}: {}", where, what)};
}

// The pointer leads into the parsed tree and is good only while that tree lives. A member present
// with the value null is still returned, so it fails the type test of its reader instead of
// keeping the default.
const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// The JSON library keeps signed and unsigned integers apart, and is_number_integer is true for
// both, hence the double test in the first branch. A value written with a decimal point, such as
// 1.0, is a float and is refused.
int64_t ReadInteger(const Json& value, const std::string& where, int64_t min, int64_t max) {
    int64_t v = 0;
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        v = value.get<int64_t>();
    } else if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        // This must come before the cast: 9223372036854775808 fits uint64_t but would turn
        // negative as int64_t and could then pass the range test.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(where, "integer out of range");
        v = static_cast<int64_t>(u);
    } else {
        Fail(where, "not an integer");
    }
    if (v < min || v > max) Fail(where, "integer out of range");
    return v;
}

void ReadInt32(const Json& object, const char* name, const std::string& where, int32_t& out) {
    if (const Json* v = Member(object, name))
        out = static_cast<int32_t>(ReadInteger(*v, where + "." + name, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

void ReadFloat(const Json& object, const char* name, const std::string& where, float& out) {
    const Json* v = Member(object, name);
    if (!v) return;
    if (!v->is_number()) Fail(where + "." + name, "not a number");
    const double d = v->get<double>();
    // The range is tested on the double, before narrowing, so rounding to float cannot bring a
    // value back inside it: 100000 passes, 100000.001 does not.
    if (!std::isfinite(d) || std::fabs(d) > MapFileLimits::MAX_COORD) Fail(where + "." + name, "number out of range");
    out = static_cast<float>(d);
}

void ReadBool(const Json& object, const char* name, const std::string& where, bool& out) {
    const Json* v = Member(object, name);
    if (!v) return;
    if (!v->is_boolean()) Fail(where + "." + name, "not a boolean");
    out = v->get<bool>();
}

// Called first for every record, because it also proves that the record is an object before the
// other members are looked up.
void ReadBase(const Json& object, const std::string& where, BaseMapObjectData& out) {
    if (!object.is_object()) Fail(where, "not an object");
    ReadInt32(object, "type", where, out.type);
    ReadInt32(object, "id", where, out.id);
    ReadInt32(object, "objId", where, out.objId);
    ReadFloat(object, "x", where, out.x);
    ReadFloat(object, "y", where, out.y);
}

// Calls `each(element, where)` for every element of the list member `name`.
template <class F>
void ReadList(const Json& root, const char* name, F&& each) {
    // An absent list counts as empty, so a map without "pathNodes" is still read.
    const Json* list = Member(root, name);
    if (!list) return;
    if (!list->is_array()) Fail(name, "not an array");
    // The size is tested before any element is converted, so an oversized list costs no further
    // work.
    if (list->size() > MapFileLimits::MAX_OBJECTS) Fail(name, "too many objects");
    for (size_t i = 0; i < list->size(); ++i) each((*list)[i], fmt::format("{}[{}]", name, i));
}

// Builds the map as a local value; a throw from any reader destroys the part already filled, which
// is why a caller never sees half a map.
MapData ReadRoot(const Json& root) {
    if (!root.is_object()) Fail("map", "not an object");
    MapData map;
    if (const Json* t = Member(root, "saveTime"))
        map.saveTime = ReadInteger(*t, "saveTime", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    ReadList(root, "buildings", [&](const Json& o, const std::string& where) {
        BuildingObjData b;
        ReadBase(o, where, b);
        ReadInt32(o, "pos", where, b.pos);
        ReadBool(o, "customTitlePos", where, b.customTitlePos);
        ReadFloat(o, "titleX", where, b.titleX);
        ReadFloat(o, "titleY", where, b.titleY);
        map.buildings.push_back(b);
    });
    ReadList(root, "commonObjs", [&](const Json& o, const std::string& where) {
        CommonObjData c;
        ReadBase(o, where, c);
        map.commonObjs.push_back(c);
    });
    ReadList(root, "pathNodes", [&](const Json& o, const std::string& where) {
        PathNodeObjData p;
        ReadBase(o, where, p);
        ReadFloat(o, "diameter", where, p.diameter);
        // A node without "links" keeps an empty list. The limit here is per node, apart from the
        // limit on the list of nodes.
        if (const Json* links = Member(o, "links")) {
            if (!links->is_array()) Fail(where + ".links", "not an array");
            if (links->size() > MapFileLimits::MAX_LINKS) Fail(where + ".links", "too many links");
            for (size_t i = 0; i < links->size(); ++i)
                p.links.push_back(static_cast<int32_t>(ReadInteger((*links)[i], fmt::format("{}.links[{}]", where, i),
                                                                   std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
        }
        map.pathNodes.push_back(std::move(p));
    });
    return map;
}

// A float as the JSON number of its shortest decimal form, so 0.1f is written 0.1 and reads
// back as the same float.
OrderedJson FloatJson(float v) {
    // The shortest form of a float is far below 64 characters, so there is room for the terminator
    // that strtod needs. Casting 0.1f straight to double would write 0.10000000149011612 instead.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return OrderedJson(static_cast<double>(v));
    *end = '\0';
    return OrderedJson(std::strtod(buf, nullptr));
}

// Written before the members of the derived record, so each record opens with these five in this
// order.
void WriteBase(OrderedJson& o, const BaseMapObjectData& d) {
    o["type"] = d.type;
    o["id"] = d.id;
    o["objId"] = d.objId;
    o["x"] = FloatJson(d.x);
    o["y"] = FloatJson(d.y);
}

}  // namespace

std::optional<MapData> ReadMapData(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<MapData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Tested before parsing, since the parser builds a tree of the whole text in memory.
    if (text.size() > MapFileLimits::MAX_TEXT_BYTES) return fail("map: text too long");
    // The last argument turns parser exceptions off: a syntax error gives a discarded value,
    // tested next, instead of a throw that the catch below would not match.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("map: not valid JSON");
    try {
        MapData map = ReadRoot(root);
        // Clears a message left from an earlier call, so an empty text goes with success.
        if (error) error->clear();
        return map;
    } catch (const MapReadError& e) {
        return fail(e.text);
    }
}

// Uses the ordered JSON type because the plain one sorts members by name and would lose the field
// order.
std::string WriteMapData(const MapData& map, bool pretty) {
    OrderedJson root = OrderedJson::object();
    root["saveTime"] = map.saveTime;
    root["buildings"] = OrderedJson::array();
    for (const auto& b : map.buildings) {
        OrderedJson o = OrderedJson::object();
        WriteBase(o, b);
        o["pos"] = b.pos;
        o["customTitlePos"] = b.customTitlePos;
        o["titleX"] = FloatJson(b.titleX);
        o["titleY"] = FloatJson(b.titleY);
        root["buildings"].push_back(std::move(o));
    }
    root["commonObjs"] = OrderedJson::array();
    for (const auto& c : map.commonObjs) {
        OrderedJson o = OrderedJson::object();
        WriteBase(o, c);
        root["commonObjs"].push_back(std::move(o));
    }
    root["pathNodes"] = OrderedJson::array();
    for (const auto& p : map.pathNodes) {
        OrderedJson o = OrderedJson::object();
        WriteBase(o, p);
        o["diameter"] = FloatJson(p.diameter);
        // An empty vector becomes [], so the member is written for a node without links too.
        o["links"] = p.links;
        root["pathNodes"].push_back(std::move(o));
    }
    // Replace invalid UTF-8 rather than throw: the map holds no text of its own, so this
    // cannot happen, but a writer must never fail half-way.
    return root.dump(pretty ? 2 : -1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string ValidateMapData(const MapData& map, const MapRowCheck& rows, MapCheck check) {
    const bool full = check == MapCheck::Full;
    // One set serves all three lists, so a building and a path node cannot share an objId either.
    std::set<int32_t> objIds;
    auto checkObjId = [&](const BaseMapObjectData& d, const std::string& where) -> std::string {
        if (d.objId < 1) return fmt::format("{}: objId {} below 1", where, d.objId);
        if (!objIds.insert(d.objId).second) return fmt::format("{}: objId {} repeated", where, d.objId);
        return {};
    };
    std::map<int32_t, size_t> slots;  // slot -> the building that holds it
    for (size_t i = 0; i < map.buildings.size(); ++i) {
        const auto& b = map.buildings[i];
        const std::string where = fmt::format("buildings[{}]", i);
        if (b.type != ConstWonderland::WOBJ_TYPE_BUILDING) return fmt::format("{}: type {} is not a building", where, b.type);
        if (auto e = checkObjId(b, where); !e.empty()) return e;
        if (b.pos < 0) return fmt::format("{}: slot {} is negative", where, b.pos);
        // emplace keeps the first holder, so the message can name it: with slot 4 in buildings[1]
        // and buildings[3], the fault is reported at 3 and points to 1. In a Readable check the
        // repeat is passed over.
        if (auto [it, fresh] = slots.emplace(b.pos, i); !fresh && full)
            return fmt::format("{}: slot {} is also held by buildings[{}]", where, b.pos, it->second);
        // With no `rows` function the table test is skipped, and the map is checked on its own.
        if (rows && !rows(b.type, b.id)) return fmt::format("{}: unknown building id {}", where, b.id);
    }
    for (size_t i = 0; i < map.commonObjs.size(); ++i) {
        const auto& c = map.commonObjs[i];
        const std::string where = fmt::format("commonObjs[{}]", i);
        if (c.type != ConstWonderland::WOBJ_TYPE_LAND_OBJ && c.type != ConstWonderland::WOBJ_TYPE_SURFACE)
            return fmt::format("{}: type {} is not a land object or surface", where, c.type);
        if (auto e = checkObjId(c, where); !e.empty()) return e;
        if (rows && !rows(c.type, c.id)) return fmt::format("{}: unknown object id {}", where, c.id);
    }
    // Filled completely before any link is followed, since a link may name a node later in the
    // list. The pointers lead into `map`, which does not change during the call.
    std::map<int32_t, const PathNodeObjData*> nodes;
    for (size_t i = 0; i < map.pathNodes.size(); ++i) {
        const auto& p = map.pathNodes[i];
        const std::string where = fmt::format("pathNodes[{}]", i);
        if (p.type != ConstWonderland::WOBJ_TYPE_PATH_NODE) return fmt::format("{}: type {} is not a path node", where, p.type);
        if (p.id != 0) return fmt::format("{}: a path node has id 0, not {}", where, p.id);
        if (auto e = checkObjId(p, where); !e.empty()) return e;
        // Written as a negated comparison so that NaN is refused too; `p.diameter < 0` would let
        // it through.
        if (!(p.diameter >= 0)) return fmt::format("{}: diameter {} is negative", where, p.diameter);
        nodes[p.objId] = &p;
    }
    for (size_t i = 0; i < map.pathNodes.size(); ++i) {
        const auto& p = map.pathNodes[i];
        std::set<int32_t> linked;
        for (int32_t other : p.links) {
            if (full && other == p.objId) return fmt::format("pathNodes[{}]: linked to itself", i);
            // The insert runs in both modes, but only a Full check treats a repeat as a fault.
            if (!linked.insert(other).second && full) return fmt::format("pathNodes[{}]: link {} repeated", i, other);
            auto it = nodes.find(other);
            if (it == nodes.end()) return fmt::format("pathNodes[{}]: link {} is no path node", i, other);
            const auto& back = it->second->links;
            // If node 7 lists 9, node 9 must list 7. Each node's own links are tested this way, so
            // a one-way link is found from the side that has it. A self-link finds itself here and
            // passes a Readable check.
            if (std::find(back.begin(), back.end(), p.objId) == back.end())
                return fmt::format("pathNodes[{}]: link {} does not link back", i, other);
        }
    }
    return {};
}

}  // namespace game
