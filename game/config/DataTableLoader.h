#pragma once
// One step of the table loading: awaits the load function of one table and answers true. A
// table that fails to load makes the step fail with the table's error. The step remembers
// whether its table has loaded, so a later loading list can take the ones that have not.

#include <functional>

#include "engine/core/Task.h"
#include "game/core/BaseLoader.h"

namespace game {

// A function without arguments that returns a task without result.
using AsyncFunction = std::function<engine::Task<void>()>;

class DataTableLoader : public BaseLoader {
public:
    static constexpr int32_t kCost = 2;

    explicit DataTableLoader(AsyncFunction loadFunc) : loadFunc(std::move(loadFunc)) {}

    engine::Task<bool> Load() override;
    int32_t GetCost() override { return kCost; }
    // True once the table's load function has finished without an error.
    bool Loaded() const { return loaded; }

private:
    AsyncFunction loadFunc;
    bool loaded = false;
};

}  // namespace game
