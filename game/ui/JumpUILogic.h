#pragma once
// Takes the player from anywhere to a feature screen named by a jump id (the tables' go-to
// columns): back to the main screen with a clean window stack first, then the target.
//
//   id  target                 main state
//   1   equipment enhance      kept        (tab param1, equipment param3)
//   2   dungeon                kept        (param1 ≠ 0: stage window of type param1 and
//                                           sub-type param2; else the dungeon map)
//   3   store                  kept        (main tab param1; with tab 1 the exchange store
//                                           param2, once the store has loaded)
//   4   home base              0
//   5   campaign map           kept        (at the main map)
//   6   missions, 7 challenge, 8 draw      kept
//
// Any other id does nothing at all. The target windows belong to other subsystems and are
// opened by class name.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"

namespace game {

class JumpUILogic : public BaseLogic<JumpUILogic> {
public:
    // Windows a jump leaves open: the main screen and the windows of its main states.
    static const std::vector<std::string>& KeptWindows();

    // Starts the jump and returns at once.
    void JumpUI(int32_t jumpId, int32_t param1, int32_t param2, int64_t param3);
    engine::Task<void> JumpUIAsync(int32_t jumpId, int32_t param1, int32_t param2, int64_t param3);
    // Back to the main screen, every other window but the kept ones closed; `tab` −1 keeps the
    // main state, another value selects it.
    engine::Task<void> OpenMain(int32_t tab);
};

}  // namespace game
