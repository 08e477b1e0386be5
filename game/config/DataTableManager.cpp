#include "game/config/DataTableManager.h"

#include "engine/core/ProcessReset.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "game/config/TableCatalog.h"

namespace game {

DataTableManager& DataTableManager::Instance() {
    static DataTableManager manager;
    static int reset = engine::RegisterProcessReset([] {
        manager.dataLoaders.clear();
        manager.dataTableLoaded = false;
    });
    (void)reset;
    return manager;
}

void DataTableManager::RegisterDataTableLoader(AsyncFunction func) {
    dataLoaders.push_back(std::make_shared<DataTableLoader>(std::move(func)));
}

void DataTableManager::AddLoaders(LoaderList& loaders) {
    if (dataTableLoaded) return;
    loaders.insert(loaders.end(), dataLoaders.begin(), dataLoaders.end());
    dataTableLoaded = true;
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
