#pragma once
// A data manager keeps the client's copy of one feature's server data: filled by one load
// request at the join, reloaded after a reconnection, emptied at logout.

#include "engine/core/Task.h"
#include "game/core/DataMgrManager.h"
#include "game/core/Singleton.h"

namespace game {

class IDataManager {
public:
    virtual ~IDataManager() = default;
    // Loads the feature's data from the server; true on success.
    virtual engine::Task<bool> LoadData() = 0;
    // Loads again after a reconnection. The default sends nothing and succeeds.
    virtual engine::Task<bool> ReloadData() = 0;
    // Drops the feature's data (logout): nothing of one account may survive into the next.
    virtual void ClearData() = 0;
    // Appends this manager to the data-manager registry.
    virtual void Register() = 0;
};

template <class T>
class BaseDataManager : public Singleton<T>, public IDataManager {
public:
    engine::Task<bool> ReloadData() override { co_return true; }
    void Register() final { DataMgrManager::Instance().RegisterDataManager(this); }

protected:
    BaseDataManager() = default;
    ~BaseDataManager() override = default;
};

}  // namespace game
