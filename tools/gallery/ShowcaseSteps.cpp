#include "tools/gallery/ShowcaseSteps.h"

#include "game/config/ConstGameplay.h"
#include "game/core/GameCamera.h"
#include "game/ui/UIMain.h"

namespace gallery {

using game::ConstGameplay;

engine::Task<void> Prepare(int32_t type, int32_t param) {
    if (type == ConstGameplay::BATTLE_TYPE_CHALLENGE)
        co_await Battle().StartChallengeStage();
    else
        co_await Battle().PrepareGameplay(type, param);
}

bool PumpUntil(const FramePump& pump, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        pump();
    }
    return done();
}

void LeaveScenes(const FramePump& pump) {
    if (game::GameplayLogic::Scene()) {
        Battle().QuitGameplaySimple();
        // The combo challenge draws the world over the interface while it runs.
        if (game::GameCamera::mainCamera) game::GameCamera::mainCamera->depth = -1;
    }
    if (auto* main = Windows().GetUI<game::UIMain>(); main && game::MainLogic::Instance().mainState != game::MainLogic::STATE_HOME)
        main->SetMainState(game::MainLogic::STATE_HOME);
    if (pump && !Windows().GetUI<game::UIMain>()) Windows().OpenUI<game::UIMain>();
    if (pump) PumpUntil(pump, [] { return Windows().IsLoaded<game::UIMain>(); });
    // The state left by its state alone above keeps its tab lit: the tab bar is brought to the
    // home tab, which is lit under every window a player opens from there (and a tab of
    // another state can be tapped again).
    if (auto* main = Windows().GetUI<game::UIMain>(); main && main->Ctrl() &&
                                                      main->Ctrl()->tabGroup->SelectedIndex() != game::MainLogic::Instance().mainState)
        main->SetTabState(game::MainLogic::Instance().mainState);
}

}  // namespace gallery
