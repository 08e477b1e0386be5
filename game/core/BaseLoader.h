#pragma once
// One step of the loading pipeline: it loads one thing and reports success, and carries a
// cost, its weight in the progress bar. A loader's cost does not change while a load runs.

#include <cstdint>

#include "engine/core/Task.h"

namespace game {

class BaseLoader {
public:
    virtual ~BaseLoader() = default;
    virtual engine::Task<bool> Load() = 0;
    virtual int32_t GetCost() = 0;
};

}  // namespace game
