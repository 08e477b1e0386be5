// A busy animation frame: 1000 float tweens advanced by the tween manager in one engine step,
// against the baseline of the same 1000 eased writes through plain setter functions.

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {

constexpr int kTweens = 1000;

void BM_SetterBaseline(benchmark::State& state) {
    std::vector<float> values(kTweens);
    std::vector<std::function<void(float)>> setters;
    for (int i = 0; i < kTweens; ++i) setters.push_back([&values, i](float v) { values[i] = v; });
    float t = 0;
    for (auto _ : state) {
        t = t > 0.99f ? 0.0f : t + 0.01f;
        const float p = engine::EaseValue(engine::Ease::OutQuad, t);
        for (int i = 0; i < kTweens; ++i) setters[i](10.0f * p);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_SetterBaseline);

void BM_TweenFrame(benchmark::State& state) {
    engine::ManualClock clock;
    engine::Engine engine({&clock, 1});
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        engine::Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 10.0f, 1.0f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        clock.AdvanceMs(16);
        engine.Step(16);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_TweenFrame);

}  // namespace
