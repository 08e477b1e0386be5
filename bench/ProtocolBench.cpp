// Parsing a large reply body (the hero load of a full roster) through the parse helper,
// against a plain copy of the same bytes (the baseline of the ratio) and protobuf's parse
// without the unknown-field clean-up. The text form is measured too: the traffic log makes it
// for every body in development builds.

#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "CmdHero.pb.h"
#include "game/protocol/MessageCodec.h"
#include "game/protocol/Proto.h"

namespace {

// A synthetic roster is serialized once, during static initialisation, and the benchmarks below
// all work from those same bytes. They copy them, parse them with protobuf alone, parse them
// through the helper, or print the message parsed from them. Each reports its rate against the
// size of the serialized body, so the figures can be set side by side.
std::string HeroLoadBody() {
    game::Proto::CmdLoadHeroDataRspMsg load;
    for (int i = 0; i < 200; ++i) {
        auto* hero = load.add_heroes();
        hero->set_herouid(100000000000LL + i);
        hero->set_heroid(1001 + i % 40);
        hero->set_level(1 + i % 80);
        hero->set_ranklv(i % 12);
        for (int slot = 1; slot <= 5; ++slot) {
            auto* equip = hero->add_equips();
            equip->set_slot(slot);
            // Five slots per hero keep these ids unique: hero 0 gets offsets 1 to 5, hero 1 gets 6
            // to 10, hero 199 ends at 1000.
            equip->set_equipuid(200000000000LL + i * 5 + slot);
        }
        hero->set_constellation(i % 6);
        for (int s = 0; s < 6; ++s) hero->add_skilllevels(1 + (i + s) % 10);
        hero->set_gift(i % 2 == 0);
    }
    for (int t = 1; t <= 10; ++t) {
        auto* team = load.add_heroteams();
        team->set_teamid(t);
        for (int p = 0; p < 5; ++p) {
            auto* member = team->add_heroes();
            member->set_pos(p);
            // Offsets run from 5 (team 1, position 0) to 54 (team 10, position 4), so every member
            // is one of the 200 heroes above and no hero is in two teams.
            member->set_herouid(100000000000LL + t * 5 + p);
            team->add_heroorder(100000000000LL + t * 5 + p);
        }
        team->set_name("Team");
    }
    load.mutable_heroteaminfodata()->set_battleteamid(1);
    load.set_heroexp(123456);
    return load.SerializeAsString();
}

const std::string kBody = HeroLoadBody();

void BM_CopyBaseline(benchmark::State& state) {
    std::string copy(kBody.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), kBody.data(), kBody.size());
        benchmark::DoNotOptimize(copy.data());
        // Together with the escaped pointer this makes the compiler assume the copied bytes are
        // read; without it the memcpy could be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody.size()));
}
BENCHMARK(BM_CopyBaseline);

void BM_ProtobufParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh message each round puts its construction and destruction into the measured time.
        game::Proto::CmdLoadHeroDataRspMsg load;
        benchmark::DoNotOptimize(load.ParseFromString(kBody));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody.size()));
}
BENCHMARK(BM_ProtobufParseOnly);

void BM_ParseBody(benchmark::State& state) {
    for (auto _ : state) {
        auto load = game::ParseBody<game::Proto::CmdLoadHeroDataRspMsg>(kBody);
        benchmark::DoNotOptimize(load);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody.size()));
}
BENCHMARK(BM_ParseBody);

void BM_TextForm(benchmark::State& state) {
    // Parsed once ahead of the loop, so only the printing is timed.
    auto load = game::ParseBody<game::Proto::CmdLoadHeroDataRspMsg>(kBody);
    for (auto _ : state) benchmark::DoNotOptimize(game::TextForm(*load));
    // The rate counts serialized bytes, not the characters of text produced.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBody.size()));
}
BENCHMARK(BM_TextForm);

}  // namespace
