/*
 * Holds the data managers as plain pointers in one vector, which loading, reloading and clearing
 * walk from front to back. The registry does not own or delete them, so a manager must live as
 * long as it may be used here.
 */
#include "game/core/DataMgrManager.h"

#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "game/core/BaseDataManager.h"
#include "game/core/DataMgrLoader.h"

namespace game {

void DataMgrManager::RegisterDataManager(IDataManager* dataManager) {
    if (dataManager) dataManagers.push_back(dataManager);
}

void DataMgrManager::AddLoaders(LoaderList& loaders) {
    for (auto* manager : dataManagers) loaders.push_back(std::make_unique<DataMgrLoader>(manager));
}

engine::Task<bool> DataMgrManager::Reload() {
    // A copy: the registry does not change after start-up, but a reload spans many frames.
    auto managers = dataManagers;
    // One at a time: a reload starts only after the previous one has succeeded, so registration
    // order decides what is already fresh.
    for (auto* manager : managers) {
        if (!co_await manager->ReloadData()) co_return false;
    }
    co_return true;
}

void DataMgrManager::Clear() {
    for (auto* manager : dataManagers) {
        try {
            manager->ClearData();
        } catch (...) {
            engine::LogException(std::current_exception(), std::string("clearing ") + typeid(*manager).name());
        }
    }
}

}  // namespace game
