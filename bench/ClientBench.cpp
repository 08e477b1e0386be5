// The client as the desktop host runs it (its services, the production composition, the
// system clock), on the sample account served by the local server's own code, the version file
// over loopback HTTP.
//
// BM_StartUp: start to the main screen paced at 60 frames a second against the same start-up
// unthrottled (frames back to back), alternating, each run a fresh client; the ratio of their
// medians is the figure. The argument is the frame's work budget in milliseconds (the desktop
// host's own: half the frame; 0: none, every step waits for the next frame).
//
// BM_PeakMemory: the process's peak resident size (VmHWM, reset at the start) once the main
// screen shows, and once every registered window has been opened in turn as the gallery opens
// it (each closing the one before); the ratio is the second against the first. The process
// also holds the sample account's servers (before_mb is the size before the client starts).

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchClient.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/Showcase.h"

namespace {

using benchclient::Client;
using benchclient::Clock;
using benchclient::Median;
using benchclient::Servers;

void BM_StartUp(benchmark::State& state) {
    const double budgetMs = static_cast<double>(state.range(0));
    std::vector<double> pacedMs, freeMs, pacedFrames, freeFrames, pacedLongest;
    for (auto _ : state) {
        for (int fps : {60, 0}) {
            const auto start = Clock::now();
            Client client(budgetMs);
            const int frames = client.RunUntil(&Client::MainScreen, fps);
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
    Servers();
    for (auto _ : state) {
        // Writing 5 resets the peak to the present size.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusKb("VmHWM");
        Client client(DesktopWorkBudgetMs(60));
        if (client.RunUntil(&Client::MainScreen, 0) < 0) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        const double atMain = StatusKb("VmHWM");
        auto& ui = game::UIManager::Instance();
        // Every window as the gallery opens it, with what it shows of the account; frames at
        // 60 a second, so that the server's replies come in as they would for a player.
        int opened = 0, closedItself = 0, failed = 0;
        for (const std::string& name : gallery::WindowNames()) {
            // A window over a battle or the home base is reached by the player's steps, a frame at a time.
            game::IUIView* window = gallery::OpenForShow(name, [&] { client.RunUntil([] { return false; }, 60, 1); });
            const bool settled =
                window && client.RunUntil([&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 60, 600) >= 0;
            if (settled && ui.IsLoaded(name)) {
                ++opened;
                client.RunUntil([] { return false; }, 60, 3);
            } else if (settled && !ui.GetUI(name)) {
                ++closedItself;
            } else {
                ++failed;
            }
        }
        ui.CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
        client.RunUntil([] { return false; }, 60, 3);
        const double all = StatusKb("VmHWM");
        state.counters["before_mb"] = before / 1024;
        state.counters["main_screen_mb"] = atMain / 1024;
        state.counters["every_window_mb"] = all / 1024;
        state.counters["ratio"] = all / atMain;
        state.counters["windows"] = opened;
        state.counters["closed_itself"] = closedItself;
        state.counters["failed"] = failed;
    }
}
// First, before other clients have grown the heap.
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartUp)->Arg(8)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
