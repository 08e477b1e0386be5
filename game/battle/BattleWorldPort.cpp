/*
 * Hands out the registered port, throwing std::logic_error when Instance() yields null.
 */
#include "game/battle/BattleWorldPort.h"

#include <stdexcept>

namespace game {

BattleWorldPort& BattleWorldPort::Get() {
    if (!Instance()) throw std::logic_error("BattleWorldPort is not registered: the composition root fills it at start-up");
    return *Instance();
}

}  // namespace game
