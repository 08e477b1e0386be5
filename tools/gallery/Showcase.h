#pragma once
// What the window gallery and the layout checks stand on: the client talking to an in-process
// copy of the local game server with the sample account (and a version file that lists it),
// and every registered window opened as a player meets it with that account's data.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "tools/gallery/SampleServers.h"

namespace engine {
class InputInjector;
}
namespace game {
class IUIView;
class UIOpenUIParamBase;
}  // namespace game

namespace gallery {

// The registered windows, in registration order.
std::vector<std::string> WindowNames();

// Steps the client one frame, giving the sockets a moment: what a window's staging runs on.
using FramePump = std::function<void()>;

// The scenes the gallery pictures after the windows, in order, as "Scene-<Name>" (Battle,
// BattleDrag, BattleReplay, GuidedBattle, TeamSetup, Story, ComboAfterChallenge, DungeonFullTeam,
// TrialFloor5):
// each is reached by a player's steps with the sample account and held at the moment worth a
// picture.
std::vector<std::string> SceneNames();

// Leaves any scene and closes every window but the main screen, then takes the steps to scene
// `name` on `pump`, pressing the screen through `input`, and holds it there (a drag stays held
// until LeaveScene). False when the scene is unknown or the steps to it failed.
bool StageScene(const std::string& name, const FramePump& pump, engine::InputInjector& input);
// Lets go of a held drag and leaves the staged scene for the main screen.
void LeaveScene(const FramePump& pump, engine::InputInjector& input);

// A further picture of a shown window: `name` for its file (<Window>-<name>.png) and the
// steps that put the window, as OpenForShow or the state before left it, into that state as
// a player does: taps where the elements are drawn, each followed by what it starts (its
// requests answered, its animations run); or, for an outcome no tap of the window gives (a
// lost battle), the game's own code. They complete once the state is there, with the text of
// what stopped them (an element hidden or covered), empty when nothing did.
struct WindowState {
    std::string name;
    std::function<engine::Task<std::string>()> enter;
};

// The states of window `name` beyond its opening one, in order (each starts where the one
// before left the window): each further tab of each tab group or tab strip the shown window
// has (outside its list cells), then the states the gallery stages for it. The taps go
// through `input`, which must be the engine's input source while the steps run. Empty when
// the window is not shown.
std::vector<WindowState> StatesOf(const std::string& name, engine::InputInjector& input);

// Leaves any battle or home base, closes every window but the main screen, then opens window
// `name` as the game opens it, with what it shows of the sample account (the first hero,
// piece, mail ... where a window shows one of them; a dialog with a text; the story window in
// a story; the tutorial overlay with a step over its window; the level-up window after its
// reveal). A window that stands over a scene or at the end of a player's steps (a battle's
// windows, the home base's) is reached by taking those steps, on `pump`; without one it is
// not shown. A window of a main screen tab is opened by its tab, and a popup a player opens
// from such a window (the bag's item) over it, so that the tab bar lights the tab the player
// is on. Null when the window is unknown or was not reached.
game::IUIView* OpenForShow(const std::string& name, const FramePump& pump = {});

// Leaves any battle or home base and closes every window but the main screen, which it opens
// again when it is not there, on `pump`: where a player starts from.
void BackToMainScreen(const FramePump& pump);

}  // namespace gallery
