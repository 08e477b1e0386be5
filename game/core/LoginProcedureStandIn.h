#pragma once
// The procedure the start-up enters while the login screen is not part of the build: it
// tells the log that the program waits at the login and does nothing else.

#include "game/core/BaseProcedure.h"

namespace game {

class LoginProcedureStandIn : public BaseProcedure {
public:
    void OnEnter(StateType previousState) override;
};

}  // namespace game
