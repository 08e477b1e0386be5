// The map file reader and its invariant check over a map of 2000 buildings, 4000 objects and
// 2000 linked path nodes, against nlohmann's bare parse of the same text (the baseline).

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "game/homebase/MapData.h"

namespace {

// Both benchmarks take the same serialized map text, built once on the first call and kept for the
// process, so neither times its making. One loop parses it to bare JSON, the other reads it into
// map data and validates that, and both count the text's bytes, so their rates compare directly.
const std::string& BigMapText() {
    static const std::string text = [] {
        game::MapData map;
        int32_t objId = 1;
        for (int32_t i = 0; i < 2000; ++i) {
            game::BuildingObjData b;
            b.type = 1, b.id = 1 + i % 3, b.objId = objId++, b.pos = i, b.x = 0.37f * i, b.y = -0.11f * i;
            map.buildings.push_back(b);
        }
        for (int32_t i = 0; i < 4000; ++i) {
            game::CommonObjData c;
            c.type = 2 + i % 2, c.id = 1, c.objId = objId++, c.x = 0.1f * i, c.y = 0.2f * i;
            map.commonObjs.push_back(c);
        }
        // One counter numbers all three kinds, so ids never repeat: buildings take 1 to 2000,
        // common objects 2001 to 6000, and the path nodes start here at 6001.
        const int32_t first = objId;
        for (int32_t i = 0; i < 2000; ++i) {
            game::PathNodeObjData p;
            p.type = 4, p.objId = objId++, p.x = 1.5f * i, p.diameter = 1.25f;
            // The nodes form an open chain linked both ways: node 6001 links only to 6002, 6002 to
            // 6001 and 6003, and the last, 8000, only to 7999.
            if (i > 0) p.links.push_back(first + i - 1);
            if (i < 1999) p.links.push_back(first + i + 1);
            map.pathNodes.push_back(p);
        }
        return game::WriteMapData(map, true);
    }();
    return text;
}

void BM_JsonParseBaseline(benchmark::State& state) {
    const std::string& text = BigMapText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseBaseline)->Unit(benchmark::kMillisecond);

void BM_ReadAndValidateMap(benchmark::State& state) {
    const std::string& text = BigMapText();
    for (auto _ : state) {
        auto map = game::ReadMapData(text);
        benchmark::DoNotOptimize(game::ValidateMapData(*map));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndValidateMap)->Unit(benchmark::kMillisecond);

}  // namespace
