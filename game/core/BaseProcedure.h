#pragma once
#include "game/core/Fsm.h"

namespace game {

// A top-level state of the program (login, main). Every procedure is constructible without
// arguments.
class BaseProcedure : public FsmState {};

}  // namespace game
