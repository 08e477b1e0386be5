#pragma once
// The join's loading step of one data manager.

#include "game/core/BaseLoader.h"

namespace game {

class IDataManager;

class DataMgrLoader : public BaseLoader {
public:
    explicit DataMgrLoader(IDataManager* dataManager) : dataManager(dataManager) {}

    // The manager's LoadData. On false the information dialog with text 12 is shown, its OK
    // logging out, and the step fails at once (it does not wait for the OK).
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 2; }

    IDataManager* const dataManager;
};

}  // namespace game
