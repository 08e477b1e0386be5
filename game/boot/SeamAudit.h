#pragma once
// The start-up audit of the composition root: every seam between subsystems (the hook structs
// with their slots, the slots of logic singletons, the ports with their registered
// implementation, the badge tree's node factories) by name, and which of them are still empty. A seam left empty after the
// composition is an error: the development build logs each by name at start-up, and the test
// of the production composition fails naming it.
//
// A composition seam is a slot that the program fills once, at start-up, with the neighbour
// that owns the answer. A slot that a window or a scene sets only while it is open (the
// campaign map's stage-advance animation, the leaderboard's redraw after an append, the bag's
// side panel toggle) is not one: it is empty by design whenever its window is closed, and is
// not audited. Main thread only.

#include <string>
#include <vector>

#include "game/core/SeamSlots.h"

namespace game {

struct SeamAudit {
    // Every composition seam with whether it is filled, in a fixed order.
    static std::vector<SeamSlots::Slot> Seams();
    // The names of the empty ones.
    static std::vector<std::string> Unfilled();
    // Logs each empty seam by name as an error (development builds; nothing in others).
    // Returns how many there were.
    static size_t Report();
};

}  // namespace game
