/*
 * Hands out the registered battle flow, or throws std::logic_error while there is none.
 */
#include "game/battle/BattleFlowPort.h"

#include <stdexcept>

namespace game {

BattleFlowPort& BattleFlowPort::Get() {
    if (!Instance()) throw std::logic_error("BattleFlowPort is not registered: the composition root fills it at start-up");
    return *Instance();
}

}  // namespace game
