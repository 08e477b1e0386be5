#pragma once
// The registry of data managers, in registration order: the order of loading at the join, of
// reloading after a reconnection and of clearing at logout.

#include <vector>

#include "engine/core/Task.h"
#include "game/core/LoadManager.h"
#include "game/core/Singleton.h"

namespace game {

class IDataManager;

class DataMgrManager : public Singleton<DataMgrManager> {
public:
    // Appends without looking for an earlier entry of the same manager.
    void RegisterDataManager(IDataManager* dataManager);

    // Appends one DataMgrLoader per registered manager, in registration order.
    void AddLoaders(LoaderList& loaders);

    // ReloadData of every manager in order; false at the first that returns false (the later
    // ones are not reloaded).
    engine::Task<bool> Reload();

    // ClearData of every manager in order. A manager whose clear throws is logged and the
    // others are still cleared.
    void Clear();

    const std::vector<IDataManager*>& DataManagers() const { return dataManagers; }

private:
    std::vector<IDataManager*> dataManagers;
};

}  // namespace game
