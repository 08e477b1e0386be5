#pragma once
// The procedure of the way into the game, entered at start-up and after every logout: the
// login window, the loading window's template and background ahead of the join, the table
// load (every table and the word list, the first time in the process only) that the join
// waits for, and the version check that ends by offering the login.

#include "game/core/BaseProcedure.h"

namespace game {

class LoginProcedure : public BaseProcedure {
public:
    void OnEnter(StateType previousProcedure) override;
};

}  // namespace game
