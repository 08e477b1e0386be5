// BM_EventSubscriptions/<n>: n owners each subscribe a closure to one event through their
// release list (as badge nodes do), the event fires once, then the owners go in the order they
// came (each releasing its token); against the same pushes and pops on a plain vector of
// closures (the baseline), measured alternately in the same run. The figure is "vs_plain":
// the event's median over the plain vector's. A cost per subscription that grows with the
// subscriptions held shows as a ratio that grows with n.
//
// BM_BadgeRebuild: the hero badges after a team change at the main screen (every hero's leaves
// asked again in the one frame the change fires in), on the sample account and the large one;
// the figure is the main thread's work of that fire, median of the rounds.

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ClientScenarios.h"
#include "game/core/AutoReleaseList.h"
#include "game/core/Events.h"
#include "game/core/FEvent.h"
#include "game/ui/RedDotRoot.h"

namespace {

using benchclient::Median;
using Clock = std::chrono::steady_clock;

double SecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_EventSubscriptions(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<double> event, plain;
    int calls = 0;
    for (auto _ : state) {
        event.push_back(SecondsOf([&] {
            game::FEvent<> fired;
            std::vector<std::unique_ptr<game::AutoReleaseList>> owners;
            owners.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                owners.push_back(std::make_unique<game::AutoReleaseList>());
                owners.back()->Subscribe(fired, [&calls] { ++calls; });
            }
            fired.Fire();
            for (auto& owner : owners) owner.reset();
        }));
        plain.push_back(SecondsOf([&] {
            std::vector<std::function<void()>> handlers;
            std::vector<std::unique_ptr<int>> owners;
            owners.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                owners.push_back(std::make_unique<int>(0));
                handlers.emplace_back([&calls] { ++calls; });
            }
            for (const auto& h : handlers) h();
            while (!handlers.empty()) handlers.pop_back();
            for (auto& owner : owners) owner.reset();
        }));
    }
    benchmark::DoNotOptimize(calls);
    state.counters["event_ms"] = Median(event) * 1000;
    state.counters["plain_ms"] = Median(plain) * 1000;
    state.counters["vs_plain"] = Median(event) / Median(plain);
}
BENCHMARK(BM_EventSubscriptions)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BadgeRebuild(benchmark::State& state) {
    benchclient::Client client(DesktopWorkBudgetMs(60), false, benchclient::AccountOf(state.range(0)));
    benchclient::Recorder rec(client);
    if (!benchclient::BootToHome(client, rec)) {
        state.SkipWithError("the main screen did not show");
        return;
    }
    game::RedDotRoot::Instance().FinishWaiting();
    std::vector<double> ms;
    for (auto _ : state) {
        const double before = benchclient::ThreadCpuMs();
        game::Events::OnHeroTeamChanged.Fire();
        ms.push_back(benchclient::ThreadCpuMs() - before);
        rec.Frames(2);
    }
    state.counters["rebuild_ms"] = Median(ms);
}
BENCHMARK(BM_BadgeRebuild)->ArgName("large")->Arg(0)->Arg(1)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
