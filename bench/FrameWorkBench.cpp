// BM_FrameWork/<scenario>: the main thread's work in each frame of what a player does
// (bench/ClientScenarios.h), at 60 frames a second with the desktop host's work budget, on the
// client as the desktop host runs it with the null renderer (the frame's draw lists are built,
// nothing is rasterised). Work is the thread's processor time, so a loaded machine or the sleep
// between frames does not count.
//
// Counters: p50_ms, p99_ms and worst_ms over the scenario's frames, frames, over_8ms (frames
// above half a 60 fps frame); the label names the frame of the worst. With FRAMEWORK_LIST set,
// every frame above 8 ms (or above the milliseconds it gives) is printed. The scenarios:
//   StartUp   launch to the main screen, and the second after it (five launches pooled);
//             launch_ms is the work before the first frame (the first scene's set-up)
//   Windows   every registered window opened and closed once, as the player reaches it
//   Battle    the first challenge stage: the team setup, the start, turn after turn a drag
//             that clears a group dragged on the drawn board, the result window
//   HomeBase  the home base entered from its tab, panned by a drag, a building pressed
//   Scroll    the hero list and the store, each scrolled by a screen and let settle (lists:0);
//             the bag's items and equipment, the mailbox, the friend list, the message board,
//             the chat and the ranking, the same (lists:1)
// Each runs on the sample account (large:0) and on the large one (large:1; BenchClient.h).
//
// BM_WindowTemplateDecode: what a window's template costs the first time it loads (its file
// read, expanded with its includes and kinds, and built into an object tree), for every
// registered window, against parsing the same files' JSON alone (the baseline).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ClientScenarios.h"
#include "engine/assets/AssetProvider.h"
#include "engine/scene/TemplateExpander.h"
#include "engine/scene/TemplateReader.h"
#include "game/ui/UIViewTemplates.h"
#include "game/ui/UIWindowRegistry.h"

namespace {

using benchclient::Client;
using benchclient::Recorder;
using benchclient::ThreadCpuMs;

constexpr double kHalfFrameMs = 8;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Report(benchmark::State& state, const std::vector<Recorder::Entry>& frames) {
    std::vector<double> ms;
    const Recorder::Entry* worst = nullptr;
    int over = 0;
    for (const auto& f : frames) {
        ms.push_back(f.ms);
        if (!worst || f.ms > worst->ms) worst = &f;
        if (f.ms > kHalfFrameMs) ++over;
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["worst_ms"] = worst ? worst->ms : 0;
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["over_8ms"] = over;
    if (worst) state.SetLabel("worst: " + worst->where);
    if (const char* list = std::getenv("FRAMEWORK_LIST")) {
        const double above = std::atof(list) > 0 ? std::atof(list) : kHalfFrameMs;
        for (const auto& f : frames)
            if (f.ms > above) std::fprintf(stderr, "  %7.2f ms  %s\n", f.ms, f.where.c_str());
    }
}

void BM_FrameWork_StartUp(benchmark::State& state) {
    std::vector<Recorder::Entry> all;
    std::vector<double> launch;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        Client client(DesktopWorkBudgetMs(60), false, benchclient::AccountOf(state.range(0)));
        launch.push_back(ThreadCpuMs() - before);
        Recorder rec(client);
        rec.Begin("start-up");
        if (!rec.Until(&Client::MainScreen, 3000)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        rec.Label("after the main screen");
        rec.Frames(60);
        all.insert(all.end(), rec.frames.begin(), rec.frames.end());
    }
    Report(state, all);
    state.counters["launch_ms"] = benchclient::Median(launch);
}

// A client at its main screen, the scenario `play` run on it and reported.
template <class Play>
void Scenario(benchmark::State& state, Play play) {
    for (auto _ : state) {
        Client client(DesktopWorkBudgetMs(60), false, benchclient::AccountOf(state.range(0)));
        Recorder rec(client);
        if (!benchclient::BootToHome(client, rec)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        const std::string failed = play(rec, state);
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
        Report(state, rec.frames);
    }
}

void BM_FrameWork_Windows(benchmark::State& state) {
    Scenario(state, [](Recorder& rec, benchmark::State& s) {
        const auto counts = benchclient::OpenEveryWindow(rec);
        s.counters["windows"] = counts.opened;
        s.counters["closed_itself"] = counts.closedItself;
        s.counters["failed"] = counts.failed;
        return std::string();
    });
}

void BM_FrameWork_Battle(benchmark::State& state) {
    Scenario(state, [](Recorder& rec, benchmark::State&) { return benchclient::PlayChallenge(rec); });
}

void BM_FrameWork_HomeBase(benchmark::State& state) {
    Scenario(state, [](Recorder& rec, benchmark::State&) { return benchclient::VisitHomeBase(rec); });
}

void BM_FrameWork_Scroll(benchmark::State& state) {
    Scenario(state, [](Recorder& rec, benchmark::State& s) {
        return s.range(1) ? benchclient::ScrollLongLists(rec) : benchclient::ScrollLists(rec);
    });
}

// The window templates' texts, read once; with a live client, their view components are
// registered for reading (as each window's first opening does).
std::vector<std::pair<std::string, std::string>> WindowTemplateTexts(engine::DirectoryAssetProvider& files, bool prepare) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::string& name : gallery::WindowNames()) {
        const auto* entry = prepare ? game::UIWindowRegistry::Instance().Find(name) : nullptr;
        const std::string address = entry ? entry->prepareTemplate() : game::UIViewTemplates::Address(name);
        if (auto text = files.Read(address)) texts.emplace_back(address, std::move(*text));
    }
    return texts;
}

void BM_WindowTemplateDecodeBaseline(benchmark::State& state) {
    engine::DirectoryAssetProvider files(GAME_ASSETS_ROOT);
    const auto texts = WindowTemplateTexts(files, false);
    for (auto _ : state)
        for (const auto& [address, text] : texts) benchmark::DoNotOptimize(engine::Json::parse(text));
    state.counters["templates"] = static_cast<double>(texts.size());
}

void BM_WindowTemplateDecode(benchmark::State& state) {
    // The client registers the components and kinds the templates name.
    Client client(DesktopWorkBudgetMs(60));
    if (client.RunUntil(&Client::MainScreen, 0) < 0) {
        state.SkipWithError("the main screen did not show");
        return;
    }
    engine::DirectoryAssetProvider files(GAME_ASSETS_ROOT);
    const auto texts = WindowTemplateTexts(files, true);
    std::vector<double> each(texts.size());
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const double start = ThreadCpuMs();
            engine::Json json = engine::TemplateExpander::Expand(
                engine::Json::parse(texts[i].second), texts[i].first,
                [&files](const std::string& a) { return files.Read(a); });
            benchmark::DoNotOptimize(engine::TemplateReader::Read(json, texts[i].first, nullptr));
            each[i] = std::max(each[i], ThreadCpuMs() - start);
        }
    }
    size_t worst = 0;
    for (size_t i = 0; i < each.size(); ++i)
        if (each[i] > each[worst]) worst = i;
    state.counters["templates"] = static_cast<double>(texts.size());
    if (!texts.empty()) {
        state.counters["worst_ms"] = each[worst];
        state.SetLabel("worst: " + texts[worst].first);
    }
}

BENCHMARK(BM_WindowTemplateDecodeBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowTemplateDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWork_StartUp)->Name("BM_FrameWork/StartUp")->ArgName("large")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Windows)->Name("BM_FrameWork/Windows")->ArgName("large")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Battle)->Name("BM_FrameWork/Battle")->ArgName("large")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_HomeBase)->Name("BM_FrameWork/HomeBase")->ArgName("large")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Scroll)->Name("BM_FrameWork/Scroll")->ArgNames({"large", "lists"})->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
