// The battle's costly work. The hint search on a set of sample boards and on a board where it
// must give up, against one evaluation of each board (the search's unit of work); the hint
// search's main-thread time per frame over 1000 random boards without a match, as the battle
// scene slices it, against the whole search in one frame. A busy
// battle frame, ten friends and ten enemies striking the whole other side in turn with every
// hit's number, effect and knock-back on show, against a frame of the same scene at rest.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "CmdGameplay.pb.h"
#include "engine/core/Log.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battle/RouteFinder.h"
#include "game/battle/SimpleBoard.h"
#include "game/config/ConstGameplay.h"
#include "game/config/TableSource.h"
#include "tests/game/battle/BattleStage.h"
#include "tests/support/HeadlessHost.h"

namespace {

using namespace game;

std::vector<SimpleBoard> SampleBoards() { return battletest::RandomBoards(20260101, 16); }

void BM_BoardEvaluationBaseline(benchmark::State& state) {
    const auto boards = SampleBoards();
    for (auto _ : state)
        for (const auto& b : boards) benchmark::DoNotOptimize(b.Evaluate({0, 0}));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boards.size()));
}
BENCHMARK(BM_BoardEvaluationBaseline);

void BM_HintSearch(benchmark::State& state) {
    const auto boards = SampleBoards();
    for (auto _ : state)
        for (const auto& b : boards) benchmark::DoNotOptimize(RouteFinder::Find(b));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boards.size()));
}
BENCHMARK(BM_HintSearch)->Unit(benchmark::kMillisecond);

// Two beads of one element alone: no three combos exist and the search runs to its bound.
void BM_HintSearchGivingUp(benchmark::State& state) {
    SimpleBoard board;
    board.board[0][0] = 1;
    board.board[4][5] = 1;
    for (auto _ : state) benchmark::DoNotOptimize(RouteFinder::Find(board));
}
BENCHMARK(BM_HintSearchGivingUp)->Unit(benchmark::kMillisecond);

// Random boards of six elements on which nothing is matched, as the server leaves a board.
std::vector<SimpleBoard> MatchFreeBoards(uint64_t seed, size_t count) {
    std::vector<SimpleBoard> boards;
    for (uint64_t round = 0; boards.size() < count; ++round)
        for (const SimpleBoard& b : battletest::RandomBoards(seed + round, 256))
            if (b.Evaluate({0, 0}).matched == 0 && boards.size() < count) boards.push_back(b);
    return boards;
}

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The calling thread's processor time: what the search costs the main thread, without the time
// a busy machine takes the thread off the processor.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The frames of one search, in microseconds of wall time and of the thread's processor time: a
// fresh search at the first frame, then a slice a frame as the scene cuts it until the search
// ends.
struct Frames {
    std::vector<double> wall, cpu;
};
Frames SlicedFrames(const SimpleBoard& board, bool* found = nullptr) {
    Frames frames;
    auto started = std::chrono::steady_clock::now();
    double startedCpu = ThreadCpuUs();
    RouteSearch search(board);
    for (bool done = false; !done;) {
        done = search.RunFor(Gameplay::hintSliceUs, NowUs);
        const auto now = std::chrono::steady_clock::now();
        const double nowCpu = ThreadCpuUs();
        frames.wall.push_back(std::chrono::duration<double, std::micro>(now - started).count());
        frames.cpu.push_back(nowCpu - startedCpu);
        started = now;
        startedCpu = nowCpu;
    }
    if (found) *found = !search.Route().empty();
    return frames;
}

// Every frame of every search: sliced as the scene does, and whole (one frame a search, as
// before); then the same for a board where the search runs to its bound.
void BM_HintSearchFrameTimes(benchmark::State& state) {
    const auto boards = MatchFreeBoards(20261227, 1000);
    std::vector<double> sliced, slicedCpu, whole, wholeCpu;
    Frames bound;
    int64_t given = 0;
    for (auto _ : state) {
        for (const SimpleBoard& board : boards) {
            bool found = false;
            const Frames frames = SlicedFrames(board, &found);
            sliced.insert(sliced.end(), frames.wall.begin(), frames.wall.end());
            slicedCpu.insert(slicedCpu.end(), frames.cpu.begin(), frames.cpu.end());
            given += !found;
            const auto started = std::chrono::steady_clock::now();
            const double startedCpu = ThreadCpuUs();
            benchmark::DoNotOptimize(RouteFinder::Find(board));
            wholeCpu.push_back(ThreadCpuUs() - startedCpu);
            whole.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        }
        SimpleBoard twoBeads;
        twoBeads.board[0][0] = 1;
        twoBeads.board[4][5] = 1;
        bound = SlicedFrames(twoBeads);
    }
    state.counters["sliced_p50_us"] = Percentile(sliced, 0.5);
    state.counters["sliced_p99_us"] = Percentile(sliced, 0.99);
    state.counters["sliced_max_us"] = Percentile(sliced, 1.0);
    state.counters["whole_p50_us"] = Percentile(whole, 0.5);
    state.counters["whole_p99_us"] = Percentile(whole, 0.99);
    state.counters["whole_max_us"] = Percentile(whole, 1.0);
    state.counters["sliced_cpu_p50_us"] = Percentile(slicedCpu, 0.5);
    state.counters["sliced_cpu_p99_us"] = Percentile(slicedCpu, 0.99);
    state.counters["sliced_cpu_max_us"] = Percentile(slicedCpu, 1.0);
    state.counters["whole_cpu_p99_us"] = Percentile(wholeCpu, 0.99);
    state.counters["whole_cpu_max_us"] = Percentile(wholeCpu, 1.0);
    state.counters["max_ratio"] = Percentile(sliced, 1.0) / Percentile(whole, 1.0);
    state.counters["cpu_max_ratio"] = Percentile(slicedCpu, 1.0) / Percentile(wholeCpu, 1.0);
    state.counters["frames_per_search"] = static_cast<double>(sliced.size()) / static_cast<double>(boards.size());
    state.counters["given_up"] = static_cast<double>(given);
    state.counters["bound_frames"] = static_cast<double>(bound.wall.size());
    state.counters["bound_max_us"] = Percentile(bound.wall, 1.0);
    state.counters["bound_cpu_max_us"] = Percentile(bound.cpu, 1.0);
}
BENCHMARK(BM_HintSearchFrameTimes)->Iterations(1)->Unit(benchmark::kMillisecond);

Proto::BattleObjData Member(int32_t id, int32_t pos, int32_t type) {
    Proto::BattleObjData data;
    data.set_id(id);
    data.set_pos(pos);
    data.set_type(type);
    if (type == 1)
        data.set_heroid(1001 + pos % 5);
    else
        data.set_monsterid(2001);
    data.set_level(10);
    data.set_element(pos % 5 + 1);
    data.set_maxhp(1000000);
    data.set_attack(500);
    data.set_recovery(50);
    return data;
}

// A challenge with full sides; every action hits the whole other side in one step and takes no
// hp, so the battle can be replayed for ever.
struct BattleStage {
    testsupport::HeadlessHost host;
    std::shared_ptr<testsupport::RecordingBattleFlow> flow = std::make_shared<testsupport::RecordingBattleFlow>();
    Gameplay* scene = nullptr;
    std::vector<Proto::BattleAction> actions;

    BattleStage() {
        engine::SetLogPrinting(false);
        SetTableTextSource(DirectoryTableSource(GAME_ASSETS_ROOT));
        BattleFlowPort::Register(flow);
        BattleWorldPort::Register(std::make_shared<testsupport::RecordingBattleWorld>());
        if (!battletest::PrepareBattle(host)) return;
        scene = battletest::OpenBattleScene(host, *flow, ConstGameplay::BATTLE_TYPE_CHALLENGE);
        if (!scene) return;
        Proto::CmdStartGameplayChallengeRspMsg rsp;
        for (int i = 0; i < 30; ++i) rsp.add_beads()->set_id(i % 6 + 1);
        for (int pos = 0; pos < 10; ++pos) {
            *rsp.mutable_battlefield()->add_friends() = Member(1 + pos, pos, 1);
            *rsp.mutable_battlefield()->add_enemies() = Member(100 + pos, pos, 2);
        }
        if (!scene->StartUpChallenge(rsp)) {
            scene = nullptr;
            return;
        }
        for (int i = 0; i < 1000 && !(scene->inStage && scene->phase == GamePhase::Prepare); ++i) host.Step(40);
        for (int actor = 0; actor < 10; ++actor)
            for (int side = 0; side < 2; ++side) {
                Proto::BattleAction action;
                action.set_actor(side == 0 ? 1 + actor : 100 + actor);
                auto* step = action.add_attacksteps();
                for (int target = 0; target < 10; ++target) {
                    auto* hit = step->add_targets();
                    hit->set_target(side == 0 ? 100 + target : 1 + target);
                    hit->set_difhp(0);
                    hit->set_hp(1000000);
                }
                actions.push_back(action);
            }
    }
};

BattleStage& Stage() {
    static BattleStage& stage = *new BattleStage();  // left to the process end
    return stage;
}

void BM_BattleFrameAtRestBaseline(benchmark::State& state) {
    BattleStage& stage = Stage();
    if (!stage.scene) {
        state.SkipWithError("the battle did not start");
        return;
    }
    for (auto _ : state) stage.host.Step(16);
}
BENCHMARK(BM_BattleFrameAtRestBaseline)->Unit(benchmark::kMicrosecond);

void BM_BusyBattleFrame(benchmark::State& state) {
    BattleStage& stage = Stage();
    BattleField* field = stage.scene ? stage.scene->battleField.Get() : nullptr;
    if (!field) {
        state.SkipWithError("the battle did not start");
        return;
    }
    auto playing = std::make_unique<engine::Task<void>>(field->PlayBattle(stage.actions));
    int64_t shown = 0, samples = 0;
    for (auto _ : state) {
        stage.host.Step(16);
        if (++samples % 32 == 0) {
            state.PauseTiming();
            for (auto* child : field->GetGameObject().Children()) shown += child->ActiveInHierarchy();
            state.ResumeTiming();
        }
        if (playing->IsCompleted()) {
            state.PauseTiming();
            playing = std::make_unique<engine::Task<void>>(field->PlayBattle(stage.actions));
            state.ResumeTiming();
        }
    }
    // Objects on show on the field (characters, numbers, effects), on average.
    state.counters["shown"] = samples >= 32 ? static_cast<double>(shown) / static_cast<double>(samples / 32) : 0;
    // Outside the timed loop: the last playback ends so that the scene is at rest again.
    for (int i = 0; i < 20000 && !playing->IsCompleted(); ++i) stage.host.Step(40);
    field->ClearTurn();
}
BENCHMARK(BM_BusyBattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
