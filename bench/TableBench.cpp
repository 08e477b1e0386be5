// Loads every table of the sample set, scaled to about 5 MB, through the record classes'
// Load, and compares it with a raw line-and-cell split of the same bytes measured in the same
// run (reported as the counter "vs_raw_split": load time / split time).

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/ProcessReset.h"
#include "game/config/DataTableReader.h"
#include "game/config/TableCatalog.h"
#include "game/config/TableSource.h"

namespace {

constexpr size_t kTargetBytes = 5 * 1024 * 1024;

std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// The sample tables with their rows repeated until the whole set is about 5 MB. Key cells
// are moved by a multiple of a million per copy, so that maps grow as real tables do.
struct ScaledTables {
    std::map<std::string, game::TableText> texts;  // file name -> text
    std::vector<const game::TableInfo*> tables;
    size_t bytes = 0;

    ScaledTables() {
        auto source = game::DirectoryTableSource(GAME_ASSETS_ROOT);
        struct Sample {
            const game::TableInfo* info;
            std::vector<std::string> lines;
        };
        std::vector<Sample> samples;
        size_t sampleBytes = 0;
        for (const game::TableInfo& info : game::AllTables()) {
            auto task = source(std::string(game::DataTableReader::kFolder) + std::string(info.className) + ".txt");
            auto text = task.Result();
            if (!text) continue;  // a class that nothing loads has no sample
            sampleBytes += text->size();
            auto lines = SplitOn(*text, "\r\n");
            while (!lines.empty() && lines.back().empty()) lines.pop_back();
            samples.push_back({&info, std::move(lines)});
        }
        const size_t copies = std::max<size_t>(1, kTargetBytes / std::max<size_t>(sampleBytes, 1));
        for (auto& sample : samples) {
            const auto header = SplitOn(sample.lines.front(), "|");
            int keyColumn = -1;
            if (!sample.info->keys.empty())
                for (size_t i = 0; i < header.size(); ++i)
                    if (header[i] == sample.info->keys.front()) keyColumn = static_cast<int>(i);
            std::string out = sample.lines.front() + "\r\n";
            for (size_t copy = 0; copy < copies; ++copy) {
                for (size_t row = 1; row < sample.lines.size(); ++row) {
                    auto cells = SplitOn(sample.lines[row], "|");
                    if (keyColumn >= 0 && keyColumn < static_cast<int>(cells.size()))
                        cells[keyColumn] = std::to_string(std::stoll(cells[keyColumn]) + static_cast<long long>(copy) * 1000000);
                    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "|" : "") + cells[i];
                    out += "\r\n";
                }
            }
            bytes += out.size();
            texts[std::string(sample.info->className) + ".txt"] = std::make_shared<const std::string>(std::move(out));
            tables.push_back(sample.info);
        }
    }
};

const ScaledTables& Scaled() {
    static const ScaledTables scaled;
    return scaled;
}

engine::Task<game::TableText> Serve(std::string address) {
    const auto& texts = Scaled().texts;
    auto it = texts.find(address.substr(game::DataTableReader::kFolder.size()));
    if (it == texts.end()) co_return nullptr;
    co_return it->second;
}

// Lines on CR LF, cells on '|', views kept in a reused list: the least any reader must do
// (the same search the reader makes: a library search for line ends, a byte loop for cells).
size_t RawSplit(const std::string& text) {
    static std::vector<std::string_view> cells;
    size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* lineEnd = p;
        while (true) {
            const void* cr = std::memchr(lineEnd, '\r', static_cast<size_t>(end - lineEnd));
            if (!cr) {
                lineEnd = end;
                break;
            }
            lineEnd = static_cast<const char*>(cr);
            if (lineEnd + 1 < end && lineEnd[1] == '\n') break;
            ++lineEnd;
        }
        if (lineEnd == p) break;
        cells.clear();
        const char* c = p;
        for (const char* q = p; q != lineEnd; ++q) {
            if (*q == '|') {
                cells.emplace_back(c, static_cast<size_t>(q - c));
                c = q + 1;
            }
        }
        cells.emplace_back(c, static_cast<size_t>(lineEnd - c));
        count += cells.size();
        benchmark::DoNotOptimize(cells.data());
        p = lineEnd + 2;
    }
    return count;
}

double RawSplitSeconds() {
    auto start = std::chrono::steady_clock::now();
    size_t cells = 0;
    for (const auto& [name, text] : Scaled().texts) cells += RawSplit(*text);
    benchmark::DoNotOptimize(cells);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RawSplit(benchmark::State& state) {
    const auto& scaled = Scaled();
    for (auto _ : state)
        for (const auto& [name, text] : scaled.texts) benchmark::DoNotOptimize(RawSplit(*text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scaled.bytes));
}
BENCHMARK(BM_RawSplit)->Unit(benchmark::kMillisecond);

void BM_LoadTables(benchmark::State& state) {
    const auto& scaled = Scaled();
    // Each round also splits the same bytes raw, just before it loads them, so that both
    // see the same machine; the ratio reported is the median of the rounds' ratios.
    std::vector<double> ratios;
    for (auto _ : state) {
        state.PauseTiming();
        const double raw = RawSplitSeconds();
        game::SetTableTextSource([](const std::string& address) { return Serve(address); });
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (const game::TableInfo* table : scaled.tables) {
            auto task = table->load();
            task.Result();
        }
        const double loading = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        ratios.push_back(loading / raw);
        engine::RunProcessResets();  // frees the rows: every round loads into empty tables
        state.ResumeTiming();
    }
    std::sort(ratios.begin(), ratios.end());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scaled.bytes));
    state.counters["MB"] = static_cast<double>(scaled.bytes) / (1024.0 * 1024.0);
    state.counters["vs_raw_split"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

}  // namespace
