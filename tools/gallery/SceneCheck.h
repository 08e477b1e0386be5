#pragma once
// The rules a scene on show keeps (the battle, the team setup, the home base), checked on what
// the cameras would draw now:
// - every active renderer that a camera draws draws something: a sprite renderer a picture of
//   some size that says what it stands for (not a plain panel), a world text a text, a line
//   two points (one with nothing to draw is a fault, never a stand-in);
// - no renderer is drawn by two cameras;
// - nothing of the world lies under the top bar (the interface's top 180 units) or wholly off
//   the screen's sides;
// - in a battle, every fighter's figure and, while the battle runs, its hp bar are drawn, lie
//   on the field (on the screen, above the board, below the top bar) and on the fighter's
//   stand: the figure stands on it, the bar over its column (one acting, its info hidden while
//   it strikes or falls, need only be drawn on the field);
// - every bead of the board is drawn at its template's size, on its cell while the board waits
//   for a drag, and the combo counter covers none;
// - the battle's speech bubbles and the tutorial's explanation cover no fighter, no bead and
//   no other of them, and stay below the top bar.
// Things that are nearly transparent (fading out) are not looked at.

#include <optional>
#include <string>
#include <vector>

#include "tools/gallery/ScreenBox.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace gallery {

struct SceneProblem {
    // The object's path from its scene root.
    std::string object;
    std::string what;
};

std::vector<SceneProblem> CheckScene(engine::Engine& engine);

// Where `renderer` would be drawn now (by the first camera that draws it), or nothing when no
// camera draws it (inactive, disabled, nothing to draw, or on no camera's layers).
std::optional<ScreenBox> DrawnBox(engine::Engine& engine, const engine::Renderer& renderer);

std::string Describe(const SceneProblem& problem);

}  // namespace gallery
