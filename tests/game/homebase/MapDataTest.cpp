// The home-base map file: the JSON form, the round trip, and what a reader refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/config/ConstWonderland.h"
#include "game/homebase/MapData.h"

using namespace game;
using testing::HasSubstr;

namespace {

// Exercises writing, reading and validating a home-base map on plain values, with no game running.
// SampleMap builds the valid map that the round trip, the text check and the invariant cases start
// from; each invariant case alters a fresh one. Its objIds (1 to 6, 9 and 10) are unique across
// the three lists, and its links run both ways, 5 with 6 and 5 with 9, so edits to the sample must
// keep both properties. The refusal tests instead feed hand-written text to ReadMapData and look
// for a part of the expected error.
MapData SampleMap() {
    MapData map;
    map.saveTime = 1767225600123;
    BuildingObjData b;
    b.type = 1, b.id = 1, b.objId = 1, b.x = 0.1f, b.y = -3.25f, b.pos = 7;
    map.buildings.push_back(b);
    // The same variable is pushed again, so the second building keeps the type and the x and y of
    // the first and differs only in what is set here.
    b.objId = 2, b.id = 2, b.pos = 8, b.customTitlePos = true, b.titleX = 0.3f, b.titleY = 1.7f;
    map.buildings.push_back(b);
    CommonObjData land;
    land.type = 2, land.id = 1, land.objId = 3, land.x = 12.345678f, land.y = 40.96f;
    CommonObjData surface;
    // A tiny negative value and, above, one with eight significant digits: floats that lose their
    // value if the writer rounds to a fixed number of decimals.
    surface.type = 3, surface.id = 11, surface.objId = 4, surface.x = -1e-7f, surface.y = 0;
    map.commonObjs = {land, surface};
    PathNodeObjData n5, n6, n7;
    n5.type = n6.type = n7.type = 4;
    n5.objId = 5, n6.objId = 6, n7.objId = 9;
    n5.diameter = 1.5f, n6.diameter = 0.75f;
    n5.links = {6, 9};
    n6.links = {5};
    n7.links = {5};
    // A node without links is valid, and its unset diameter shows the default of 1.
    PathNodeObjData lonely;
    lonely.type = 4, lonely.objId = 10;
    map.pathNodes = {n5, n6, n7, lonely};
    return map;
}

TEST(MapDataTest, WritingAndReadingBackGivesTheSameMap) {
    const MapData map = SampleMap();
    for (bool pretty : {true, false}) {
        std::string error;
        auto back = ReadMapData(WriteMapData(map, pretty), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, map);
        // Comparing the texts as well shows that loading and saving an unchanged map leaves the
        // file as it was.
        EXPECT_EQ(WriteMapData(*back, pretty), WriteMapData(map, pretty));
    }
    EXPECT_EQ(ValidateMapData(map), "");
}

TEST(MapDataTest, TheTextHasEveryMemberInFieldOrderAndShortFloats) {
    const std::string text = WriteMapData(SampleMap(), false);
    // Members at their defaults are written too, and 0.1f appears as 0.1 rather than as the longer
    // digits it has when widened to double.
    EXPECT_THAT(text, HasSubstr(R"({"saveTime":1767225600123,"buildings":[{"type":1,"id":1,"objId":1,"x":0.1,"y":-3.25,)"
                                R"("pos":7,"customTitlePos":false,"titleX":0.0,"titleY":0.0},)"));
    EXPECT_THAT(text, HasSubstr(R"({"type":4,"id":0,"objId":10,"x":0.0,"y":0.0,"diameter":1.0,"links":[]})"));
    EXPECT_THAT(text, HasSubstr(R"("x":12.345678,"y":40.96)"));

    const std::string empty = WriteMapData(MapData{}, false);
    EXPECT_EQ(empty, R"({"saveTime":0,"buildings":[],"commonObjs":[],"pathNodes":[]})");
    auto back = ReadMapData(empty);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, MapData{});

    // Pretty text is one member per line.
    EXPECT_THAT(WriteMapData(MapData{}, true), HasSubstr("\n  \"buildings\": [],\n"));
}

TEST(MapDataTest, AnyLayoutIsReadUnknownMembersIgnoredMissingOnesDefault) {
    // Here pathNodes comes before buildings, the unknown members are nested as well as plain, and
    // saveTime and commonObjs are absent.
    auto map = ReadMapData(R"(  { "extra": {"deep": [1,2]}, "pathNodes" : [ {"type":4,"objId":3,"links":[ ]} ],
                              "buildings":[{"objId":1,"type":1,"id":2,"pos":4,"future":"x"}] } )");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->saveTime, 0);
    ASSERT_EQ(map->buildings.size(), 1u);
    EXPECT_EQ(map->buildings[0].pos, 4);
    EXPECT_FALSE(map->buildings[0].customTitlePos);
    ASSERT_EQ(map->pathNodes.size(), 1u);
    // The default of a missing diameter is 1, not 0, so a reader that zero-fills would change the
    // node.
    EXPECT_EQ(map->pathNodes[0].diameter, 1.0f);
    EXPECT_TRUE(map->commonObjs.empty());
}

TEST(MapDataTest, MalformedTextIsRefusedWithTheMemberNamed) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The error gives the path to the bad value, with zero-based indexes: in commonObjs the empty
    // first object is accepted, so the fault is reported at [1]. The two pos values lie one step
    // outside the int32 range, and 1e300 is a valid double that no float can hold.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"buildings\":[", "not valid JSON"},
        {"[1,2]", "map: not an object"},
        {"{\"saveTime\":\"yesterday\"}", "saveTime: not an integer"},
        {"{\"saveTime\":1.5}", "saveTime: not an integer"},
        {"{\"buildings\":{}}", "buildings: not an array"},
        {"{\"buildings\":[7]}", "buildings[0]: not an object"},
        {"{\"buildings\":[{\"pos\":2147483648}]}", "buildings[0].pos: integer out of range"},
        {"{\"buildings\":[{\"pos\":-2147483649}]}", "buildings[0].pos: integer out of range"},
        {"{\"buildings\":[{\"x\":\"1\"}]}", "buildings[0].x: not a number"},
        {"{\"buildings\":[{\"x\":1e300}]}", "buildings[0].x: number out of range"},
        {"{\"buildings\":[{\"customTitlePos\":1}]}", "buildings[0].customTitlePos: not a boolean"},
        {"{\"commonObjs\":[{},{\"id\":null}]}", "commonObjs[1].id: not an integer"},
        {"{\"pathNodes\":[{\"links\":5}]}", "pathNodes[0].links: not an array"},
        {"{\"pathNodes\":[{\"links\":[1,\"2\"]}]}", "pathNodes[0].links[1]: not an integer"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadMapData(c.text, &error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
    }
}

TEST(MapDataTest, SizesAreBounded) {
    std::string error;
    // One link to start with and 64 more make 65, which is over the limit.
    std::string links = "1";
    for (int i = 0; i < 64; ++i) links += ",1";
    EXPECT_FALSE(ReadMapData("{\"pathNodes\":[{\"links\":[" + links + "]}]}", &error));
    EXPECT_THAT(error, HasSubstr("too many links"));

    // One empty object plus MAX_OBJECTS more is one too many. Empty objects are readable, as the
    // members fall back to their defaults, so only the count can cause the refusal.
    std::string many = "{\"commonObjs\":[{}";
    for (size_t i = 0; i < MapFileLimits::MAX_OBJECTS; ++i) many += ",{}";
    EXPECT_FALSE(ReadMapData(many + "]}", &error));
    EXPECT_THAT(error, HasSubstr("commonObjs: too many objects"));

    // Blank text is no valid JSON either, yet the error expected is the one about length.
    EXPECT_FALSE(ReadMapData(std::string(MapFileLimits::MAX_TEXT_BYTES + 1, ' '), &error));
    EXPECT_THAT(error, HasSubstr("too long"));
}

TEST(MapDataTest, TheInvariantsAreCheckedBeforeUse) {
    // Plays the part of the tables: building ids up to 3 exist, and other objects have ids 1 and
    // 11. It would refuse a path node, whose id is 0, so the empty result for the sample also
    // shows that path nodes are not looked up.
    auto rows = [](int32_t type, int32_t id) { return type == 1 ? id <= 3 : id == 1 || id == 11; };
    struct Case {
        const char* name;
        std::function<void(MapData&)> change;
        std::string error;
        bool readable = false;  // what a reader takes in stride
    };
    // Each change breaks one rule. Clearing the links of node 6, for example, leaves node 5
    // pointing at it with no way back, and objId 1 exists but belongs to a building, so node 10
    // may not link to it. The repeated link is doubled on both sides, which keeps the pair mutual
    // and leaves the repetition as the only fault.
    const std::vector<Case> cases = {
        {"repeated objId", [](MapData& m) { m.commonObjs[0].objId = 1; }, "commonObjs[0]: objId 1 repeated"},
        {"objId below 1", [](MapData& m) { m.buildings[0].objId = 0; }, "buildings[0]: objId 0 below 1"},
        {"negative slot", [](MapData& m) { m.buildings[1].pos = -1; }, "buildings[1]: slot -1 is negative"},
        {"wrong list", [](MapData& m) { m.buildings[0].type = 2; }, "buildings[0]: type 2 is not a building"},
        {"path node in objects", [](MapData& m) { m.commonObjs[1].type = 4; }, "commonObjs[1]: type 4"},
        {"node with an id", [](MapData& m) { m.pathNodes[0].id = 3; }, "pathNodes[0]: a path node has id 0"},
        {"one-sided link", [](MapData& m) { m.pathNodes[1].links.clear(); }, "pathNodes[0]: link 6 does not link back"},
        {"link to a building", [](MapData& m) { m.pathNodes[3].links = {1}; }, "pathNodes[3]: link 1 is no path node"},
        {"negative diameter", [](MapData& m) { m.pathNodes[2].diameter = -1; }, "diameter -1 is negative"},
        {"unknown building", [](MapData& m) { m.buildings[1].id = 99; }, "buildings[1]: unknown building id 99"},
        {"unknown object", [](MapData& m) { m.commonObjs[1].id = 12; }, "commonObjs[1]: unknown object id 12"},
        // What the writer keeps beyond what a reader needs.
        {"two buildings on a slot", [](MapData& m) { m.buildings[1].pos = 7; }, "buildings[1]: slot 7 is also held by buildings[0]",
         true},
        {"self-link", [](MapData& m) { m.pathNodes[3].links = {10}; }, "pathNodes[3]: linked to itself", true},
        {"repeated link", [](MapData& m) { m.pathNodes[0].links = {6, 9, 6}; m.pathNodes[1].links = {5, 5}; },
         "pathNodes[0]: link 6 repeated", true},
    };
    EXPECT_EQ(ValidateMapData(SampleMap(), rows), "");
    for (const auto& c : cases) {
        MapData map = SampleMap();
        c.change(map);
        EXPECT_THAT(ValidateMapData(map, rows), HasSubstr(c.error)) << c.name;
        // The full check must complain in every case, while the Readable check passes exactly
        // those marked readable.
        EXPECT_EQ(ValidateMapData(map, rows, MapCheck::Readable).empty(), c.readable) << c.name;
    }
    // Table rows are only checked when asked.
    MapData unknown = SampleMap();
    // Id 99 is refused above when the row callback is given; without the callback the same id
    // passes.
    unknown.buildings[0].id = 99;
    EXPECT_EQ(ValidateMapData(unknown), "");
}

}  // namespace
