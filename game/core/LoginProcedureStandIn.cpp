/*
 * Logs one line on entry and ignores the state it came from.
 */
#include "game/core/LoginProcedureStandIn.h"

#include "engine/core/Log.h"

namespace game {

void LoginProcedureStandIn::OnEnter(StateType) {
    engine::LogInfo("login procedure entered: the login screen is not part of this build");
}

}  // namespace game
