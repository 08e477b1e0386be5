#pragma once
// DataTableManager: the registry of the table loaders. The start-up registers one load
// function per table, in loading order; an entry of the login screen takes the tables that
// have not loaded yet into its loading list (all of them the first time), so the tables load
// once per process when they load, and a load that failed is tried again at the next entry.
// While one hand-out is still running, a second entry takes nothing, and whoever needs the
// tables (the join) waits for that hand-out's end.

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
    // Appends, in order, every registered loader whose table has not loaded, unless the last
    // hand-out has not ended (TableLoadEnded).
    void AddLoaders(LoaderList& loaders);
    // The loading list that took the loaders has ended, however it ended.
    void TableLoadEnded() { handedOut = false; }
    // Loaders handed out are loading: their list has not ended.
    bool HandOutRunning() const { return handedOut; }
    // Once every table has loaded, once per process: logs each row whose numbered lists of one
    // group (paired by position: a cost's type, param and amount) differ in length, by table
    // and key, as each table's load noted them while it read the row. A "null" in one list of
    // a group shifts the pairs after it; the row is kept.
    void ReportUnevenLists();

    const std::vector<std::shared_ptr<DataTableLoader>>& DataLoaders() const { return dataLoaders; }
    // Every registered table has loaded.
    bool DataTableLoaded() const;

private:
    DataTableManager() = default;
    std::vector<std::shared_ptr<DataTableLoader>> dataLoaders;
    bool handedOut = false;
    bool listsReported = false;
};

// Registers the load functions of the 87 table loaders with the manager, in loading order
// (the composition root's table registration step).
void RegisterAllDataTables();

// The tables the start-up reads before any window opens: the tips, then the texts.
engine::Task<void> LoadEarlyTables();

}  // namespace game
