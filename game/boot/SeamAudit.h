#pragma once
// The start-up audit of the composition root: every seam between subsystems (the ports with
// their registered implementation, the badge tree's node factories) by name, and which of them
// are still empty. A port left at its null implementation after the composition is an error:
// the development build logs each by name at start-up, and the test of the production
// composition fails naming it.
//
// A composition seam is one that the program fills once, at start-up, with the neighbour that
// owns the answer. A callback that a window or a scene sets only while it is open (the campaign
// map's stage-advance animation, the leaderboard's redraw after an append, the bag's side panel
// toggle) is not one: it is empty by design whenever its window is closed, and is not audited.
// Main thread only.

#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct SeamAudit {
    struct Seam {
        // "Port.GuidePort", "Badge.Home/FirstPay".
        std::string name;
        bool filled = false;
    };

    // Every composition seam with whether it is filled, in a fixed order.
    static std::vector<Seam> Seams();
    // The names of the empty ones.
    static std::vector<std::string> Unfilled();
    // Logs each empty seam by name as an error (development builds; nothing in others).
    // Returns how many there were.
    static size_t Report();
};

}  // namespace game
