// The battle's costly work. The hint search on a set of sample boards and on a board where it
// must give up, against one evaluation of each board (the search's unit of work). A busy
// battle frame, ten friends and ten enemies striking the whole other side in turn with every
// hit's number, effect and knock-back on show, against a frame of the same scene at rest.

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
