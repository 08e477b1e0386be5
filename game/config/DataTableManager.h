#pragma once
// DataTableManager: the registry of the table loaders. The start-up registers one load
// function per table, in loading order; the first entry of the login screen takes them all
// into its loading list, and every later entry (after a logout) takes nothing, so the tables
// load at most once per process.

#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/config/DataTableLoader.h"
#include "game/core/LoadManager.h"

namespace game {

class DataTableManager {
public:
    static DataTableManager& Instance();

    // Wraps `func` in a new DataTableLoader and appends it.
    void RegisterDataTableLoader(AsyncFunction func);
    // Appends every registered loader, in order, the first time; nothing afterwards.
    void AddLoaders(LoaderList& loaders);

    const std::vector<std::shared_ptr<DataTableLoader>>& DataLoaders() const { return dataLoaders; }
    bool DataTableLoaded() const { return dataTableLoaded; }

private:
    DataTableManager() = default;
    std::vector<std::shared_ptr<DataTableLoader>> dataLoaders;
    bool dataTableLoaded = false;
};

// Registers the load functions of the 87 table loaders with the manager, in loading order
// (the composition root's table registration step).
void RegisterAllDataTables();

// The tables the start-up reads before any window opens: the tips, then the texts.
engine::Task<void> LoadEarlyTables();

}  // namespace game
