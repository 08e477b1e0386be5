#pragma once
// In-memory table texts for tests: becomes the process-wide table source while it lives,
// serves the texts put into it by file name ("PropHero.txt"), records every address asked
// for, and can hold a file back so that a test sees a table while its Load is waiting.
// Falls back to the sample tables under assets/ for files it was not given, when asked to.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TaskCompletionSource.h"
#include "game/config/DataTableManager.h"
#include "game/config/DataTableReader.h"
#include "game/config/TableSource.h"

namespace testsupport {

class TableTexts {
public:
    TableTexts() : state(std::make_shared<State>()) {
        game::SetTableTextSource([s = state](const std::string& address) { return Serve(s, address); });
    }
    ~TableTexts() { game::SetTableTextSource(nullptr); }
    TableTexts(const TableTexts&) = delete;
    TableTexts& operator=(const TableTexts&) = delete;

    void Put(const std::string& fileName, std::string text) { state->texts[fileName] = std::move(text); }
    // Files not put are served from the sample tables.
    void UseSampleTables() { state->fallback = game::DirectoryTableSource(SampleAssetsRoot()); }
    // Open of `fileName` waits until Release.
    void Hold(const std::string& fileName) { state->holds[fileName] = std::make_shared<engine::TaskCompletionSource<void>>(); }
    void Release(const std::string& fileName) {
        auto it = state->holds.find(fileName);
        if (it == state->holds.end()) return;
        auto gate = it->second;
        state->holds.erase(it);
        gate->TrySetResult();
    }
    // Every address asked for, in order.
    const std::vector<std::string>& Requested() const { return state->requested; }

    static std::string SampleAssetsRoot() { return GAME_ASSETS_ROOT; }

    // Registers and loads every table through the real loaders, the early ones first; the
    // texts are served at once, so it completes within the call. False when a table fails.
    static bool LoadEveryTable() {
        game::RegisterAllDataTables();
        std::vector<std::shared_ptr<game::BaseLoader>> loaders;
        game::DataTableManager::Instance().AddLoaders(loaders);
        auto run = [](std::vector<std::shared_ptr<game::BaseLoader>> list) -> engine::Task<bool> {
            co_await game::LoadEarlyTables();
            for (auto& loader : list)
                if (!co_await loader->Load()) co_return false;
            co_return true;
        };
        auto task = run(std::move(loaders));
        return task.IsCompleted() && task.Result();
    }

private:
    struct State {
        std::map<std::string, std::string> texts;
        std::map<std::string, std::shared_ptr<engine::TaskCompletionSource<void>>> holds;
        std::vector<std::string> requested;
        game::TableTextSource fallback;
    };

    static engine::Task<game::TableText> Serve(std::shared_ptr<State> s, std::string address) {
        s->requested.push_back(address);
        const std::string fileName = address.substr(game::DataTableReader::kFolder.size());
        auto hold = s->holds.find(fileName);
        if (hold != s->holds.end()) {
            auto gate = hold->second;
            co_await *gate;
        }
        auto it = s->texts.find(fileName);
        if (it != s->texts.end()) co_return std::make_shared<const std::string>(it->second);
        if (s->fallback) co_return co_await s->fallback(address);
        co_return nullptr;
    }

    std::shared_ptr<State> state;
};

}  // namespace testsupport
