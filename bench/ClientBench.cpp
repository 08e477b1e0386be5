// The client as the desktop host runs it (its services, the production composition, the
// system clock), on the sample account served by the local server's own code, the version file
// over loopback HTTP. Each benchmark runs on the sample account (large:0) and on the large one
// the build makes (large:1; bench/BenchClient.h).
//
// BM_StartUp: start to the main screen paced at 60 frames a second against the same start-up
// unthrottled (frames back to back), alternating, each run a fresh client; the ratio of their
// medians is the figure. The argument is the frame's work budget in milliseconds (4: the
// desktop host's own at 60 frames a second; 8: half the frame; 0: none, every step waits for
// the next frame).
//
// BM_PeakMemory: the process's peak resident size (VmHWM, reset at the start) once the main
// screen shows, and once every registered window has been opened in turn as the player reaches
// it (each closing the one before), the first challenge played and the home base visited, with
// every frame drawn through the SDL renderer (stand-in pictures and all; argument 1) or built
// for the null renderer only (argument 0); the ratio is the second against the first. The
// process also holds the account's servers (before_mb is the size before the client starts).
// The heap that earlier benchmarks freed goes back to the system first, so that what they
// left behind for the allocator to reuse does not count; what they still hold does.

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchClient.h"
#include "bench/ClientScenarios.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/Showcase.h"

namespace {

using benchclient::Client;
using benchclient::Clock;
using benchclient::Median;
using benchclient::Servers;

// The frames a start-up may take before it counts as stuck.
constexpr int kStartUpFrames = 8000;

void BM_StartUp(benchmark::State& state) {
    const double budgetMs = static_cast<double>(state.range(0));
    std::vector<double> pacedMs, freeMs, pacedFrames, freeFrames, pacedLongest;
    for (auto _ : state) {
        for (int fps : {60, 0}) {
            const auto start = Clock::now();
            Client client(budgetMs, false, benchclient::AccountOf(state.range(1)));
            // Without a budget every step of the join takes a frame of its own: the large
            // account's tables are handed out in nearly 4000 of them.
            const int frames = client.RunUntil(&Client::MainScreen, fps, kStartUpFrames);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (frames < 0) {
                state.SkipWithError("the main screen did not show");
                return;
            }
            (fps > 0 ? pacedMs : freeMs).push_back(ms);
            (fps > 0 ? pacedFrames : freeFrames).push_back(frames);
            if (fps > 0) pacedLongest.push_back(client.LongestStepMs());
        }
    }
    state.counters["paced_ms"] = Median(pacedMs);
    state.counters["paced_frames"] = Median(pacedFrames);
    state.counters["paced_longest_frame_ms"] = Median(pacedLongest);
    state.counters["free_ms"] = Median(freeMs);
    state.counters["free_frames"] = Median(freeFrames);
    state.counters["ratio"] = Median(pacedMs) / Median(freeMs);
}

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
double StatusKb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1));
    return 0;
}

void BM_PeakMemory(benchmark::State& state) {
    benchclient::ServersOf(benchclient::AccountOf(state.range(1)));
    for (auto _ : state) {
        malloc_trim(0);
        // Writing 5 resets the peak to the present size.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusKb("VmHWM");
        Client client(DesktopWorkBudgetMs(60), /*drawn=*/state.range(0) != 0, benchclient::AccountOf(state.range(1)));
        benchclient::Recorder rec(client);
        if (!benchclient::BootToHome(client, rec)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        const double atMain = StatusKb("VmHWM");
        // Every window as the player reaches it, with what it shows of the account, and the
        // scenes they stand over; then a battle played and the home base visited, every frame
        // drawn.
        const auto counts = benchclient::OpenEveryWindow(rec);
        std::string failed = benchclient::PlayChallenge(rec);
        benchclient::Windows().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
        gallery::OpenForShow(game::UIManager::NameOf<game::UIMain>(), [&] { rec.Frame(); });
        // The way back from the battle loads the main scene: its tabs take a press once it is in.
        rec.Until([] { return !game::LoadManager::Instance().Loading && !benchclient::BattleScene(); });
        rec.Settle(30);
        if (failed.empty()) failed = benchclient::VisitHomeBase(rec);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        rec.Frames(3);
        const double all = StatusKb("VmHWM");
        state.counters["before_mb"] = before / 1024;
        state.counters["main_screen_mb"] = atMain / 1024;
        state.counters["every_window_mb"] = all / 1024;
        state.counters["ratio"] = all / atMain;
        state.counters["windows"] = counts.opened;
        state.counters["closed_itself"] = counts.closedItself;
        state.counters["failed"] = counts.failed;
    }
}
// First, before other clients have grown the heap.
BENCHMARK(BM_PeakMemory)->ArgNames({"", "large"})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUp)->ArgNames({"", "large"})->Args({4, 0})->Args({8, 0})->Args({0, 0})->Args({4, 1})->Args({8, 1})->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
// The large account without a budget: over a minute a start-up at 60 frames a second.
BENCHMARK(BM_StartUp)->ArgNames({"", "large"})->Args({0, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
