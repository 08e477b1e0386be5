// Composite formatting against a plain copy of the same text (the baseline of the ratio).

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/text/Format.h"

namespace {
const std::string kFormat = "\xE8\x8E\xB7\xE5\xBE\x97{0}\xE9\x87\x91\xE5\xB8\x81, level {1} of {2}, {{literal}}";
const std::vector<std::string> kArgs = {"12345", "7", "99"};

void BM_CopyBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = kFormat;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyBaseline);

void BM_CompositeFormat(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::CompositeFormat(kFormat, kArgs));
}
BENCHMARK(BM_CompositeFormat);
}  // namespace
