#pragma once
// The procedure of the game itself, entered at the end of a join: the main screen on its home
// state (or the first story scene while the tutorial's first battle is still due). Leaving it
// closes every window.

#include "game/core/BaseProcedure.h"

namespace game {

class MainProcedure : public BaseProcedure {
public:
    void OnEnter(StateType previousProcedure) override;
    void OnLeave(StateType nextProcedure) override;
};

}  // namespace game
