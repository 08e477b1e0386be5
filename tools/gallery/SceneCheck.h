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
// and the rules of a battle field read at a glance, which hold at every moment of a battle:
// - every number of the field (a hero's attack and recovery values, the damage and cure
//   numbers) stands over its own fighter, inside the window, clear of every other number and of
//   every fighter's name (the glyph on its figure); one fading out is on its way and not judged;
// - the bars and icons of every fighter on its stand lie inside the window (the outer columns'
//   too);
// - the board's beads are drawn inside the board alone (refills come in at its top edge), but
//   for one carried or flying to a hero;
// - each speech bubble lies inside the window, below its top bar and above the board, covers no
//   fighter on its stand (figure, bars, icon), no number, no bead, no other bubble and not the
//   tutorial's explanation, has a tail to its speaker, and no speaker has two; the explanation
//   covers no fighter and no bead and stays below the top bar.
// A fighter walking in, striking or falling is not judged, nor are things nearly transparent
// (fading out).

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
// The battle field's rules alone, for any moment of a battle (a replay's every step).
std::vector<SceneProblem> CheckBattleField(engine::Engine& engine);

// Where `renderer` would be drawn now (by the first camera that draws it), or nothing when no
// camera draws it (inactive, disabled, nothing to draw, or on no camera's layers).
std::optional<ScreenBox> DrawnBox(engine::Engine& engine, const engine::Renderer& renderer);
// DrawnBox of each of `renderers`, in their order, from one build of the frame.
std::vector<std::optional<ScreenBox>> DrawnBoxes(engine::Engine& engine, const std::vector<const engine::Renderer*>& renderers);

std::string Describe(const SceneProblem& problem);

}  // namespace gallery
