#pragma once
// What the battle settings ask of the battle board, which is built beside the social windows:
// the redraw of its beads after the usable-bead setting changed. The composition root
// registers the implementation at start-up; until then Get() answers with NullBeadBoardPort,
// which redraws nothing. Main thread only.

#include "game/core/Service.h"

namespace game {

class NullBeadBoardPort;

class BeadBoardPort : public Service<BeadBoardPort> {
public:
    using Null = NullBeadBoardPort;
    virtual ~BeadBoardPort() = default;

    // Redraws every bead of the board with its usable or unusable look, when the battle board
    // is the current scene component.
    virtual void UpdateBeadValid() = 0;
};

// No battle board: nothing to redraw.
class NullBeadBoardPort : public BeadBoardPort {
public:
    void UpdateBeadValid() override {}
};

}  // namespace game
