/*
 * Keeps the table loaders in registration order and hands out those still unloaded to a loading
 * list. The list shares ownership of each loader, so the progress it makes is seen here through
 * the same objects. Registration has to come first, since an empty registry counts as fully
 * loaded.
 */
#include "game/config/DataTableManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/config/TableCatalog.h"

namespace game {

DataTableManager& DataTableManager::Instance() {
    static DataTableManager manager;
    // The static initializer registers the reset once, at the first call. After a reset the
    // registry is empty and the tables must be registered again.
    static int reset = engine::RegisterProcessReset([] {
        manager.dataLoaders.clear();
        manager.handedOut = false;
        manager.listsReported = false;
    });
    (void)reset;
    return manager;
}

void DataTableManager::RegisterDataTableLoader(AsyncFunction func) {
    dataLoaders.push_back(std::make_shared<DataTableLoader>(std::move(func)));
}

void DataTableManager::AddLoaders(LoaderList& loaders) {
    if (handedOut) return;
    for (const auto& loader : dataLoaders) {
        if (loader->Loaded()) continue;
        loaders.push_back(loader);
        // Set only when a loader is really appended, so a call that finds every table loaded
        // starts no hand-out.
        handedOut = true;
    }
}

bool DataTableManager::DataTableLoaded() const {
    return std::all_of(dataLoaders.begin(), dataLoaders.end(), [](const auto& loader) { return loader->Loaded(); });
}

void DataTableManager::ReportUnevenLists() {
    if (listsReported || !DataTableLoaded()) return;
    listsReported = true;
    for (const TableInfo& table : AllTables()) {
        // Tables without numbered lists to compare leave this function empty.
        if (!table.unevenLists) continue;
        for (const std::string& row : table.unevenLists())
            engine::LogWarning("table {}, {} (paired numbered lists of unequal length)", table.className, row);
    }
}

void RegisterAllDataTables() {
    auto& manager = DataTableManager::Instance();
    for (const TableInfo* table : LoaderTables()) manager.RegisterDataTableLoader(table->load);
}

engine::Task<void> LoadEarlyTables() {
    co_await PropTips::Load();
    co_await PropText::Load();
}

}  // namespace game
