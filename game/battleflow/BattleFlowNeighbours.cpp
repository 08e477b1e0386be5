/*
 * Get hands out the registered instance and throws std::logic_error when there is none, instead of
 * returning null.
 */
#include "game/battleflow/BattleFlowNeighbours.h"

#include <stdexcept>

namespace game {

BattleFlowNeighbours& BattleFlowNeighbours::Get() {
    if (!Instance())
        throw std::logic_error("BattleFlowNeighbours is not registered: the composition root fills it at start-up");
    return *Instance();
}

}  // namespace game
