#include "tools/gallery/HomeBaseScene.h"

#include <memory>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropBuilding.h"
#include "game/core/Game.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/UIWonderland.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandCharacter.h"
#include "game/homebase/WonderlandControl.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/ShowcaseSteps.h"

namespace gallery {

namespace {

// A finger's press at `screen` through the event system: down for a frame, up for a frame.
void TapAt(engine::Vec2 screen, const FramePump& pump) {
    auto& input = engine::Input::Current();
    const auto saved = input.Source();
    auto finger = std::make_shared<engine::InputInjector>();
    input.SetSource(finger);
    finger->TouchDown(0, screen);
    pump();
    finger->TouchUp(0);
    pump();
    input.SetSource(saved);
}

game::Wonderland* Scene() { return game::Game::Instance().Get<game::Wonderland>(); }

// Every walker has its figure and every building its picture.
bool Dressed(const game::Wonderland& scene) {
    for (auto* walker : scene.GetGameObject().GetComponentsInChildren<game::WonderlandCharacter>())
        if (!walker->Figure()) return false;
    for (const auto& [pos, icon] : scene.buildingIcons)
        if (icon && !icon->imageObject) return false;
    return true;
}

}  // namespace

bool ShowHomeBase(const FramePump& pump) {
    // What opens over the main screen by itself (the seven-day track while a day's reward
    // waits) is closed too.
    BackToMainScreen(pump);
    for (int i = 0; i < 30; ++i) pump();
    BackToMainScreen(pump);
    auto& windows = game::UIManager::Instance();
    auto* main = windows.GetUI<game::UIMain>();
    if (!main || !main->Ctrl() || !main->Ctrl()->buttonWonderland) return false;
    const auto* tab = engine::RectOf(*main->Ctrl()->buttonWonderland);
    if (!tab) return false;
    TapAt(tab->WorldRect().Center(), pump);
    if (!PumpUntil(
            pump, [&] {
                auto* scene = Scene();
                return windows.IsLoaded<game::UIWonderland>() && scene && scene->Loaded() && Dressed(*scene);
            },
            600))
        return false;
    // The clouds and the walkers under way, the figures posed.
    for (int i = 0; i < 30; ++i) pump();
    return true;
}

bool ShowHomeBaseMenu(const FramePump& pump) {
    if (!ShowHomeBase(pump)) return false;
    game::Wonderland* scene = Scene();
    game::BuildingIcon* pressed = nullptr;
    for (const auto& [pos, icon] : scene->buildingIcons) {
        const game::Building* building = icon ? icon->GetBuilding() : nullptr;
        const game::PropBuilding* row = building ? game::PropBuilding::Get(building->buildingId) : nullptr;
        if (building && building->level > 0 && row && !row->simple && icon->imageObject) {
            pressed = icon.Get();
            break;
        }
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!pressed || !camera) return false;
    const auto* picture = pressed->imageObject->GetComponentInChildren<engine::Collider2D>();
    if (!picture) return false;
    const engine::Vec2 at = camera->WorldToScreenPoint(picture->GetTransform().Position()).XY();
    // A building whose production is ready is collected by the first press, as a player finds.
    if (pressed->canGetReward) {
        TapAt(at, pump);
        if (!PumpUntil(
                pump, [&] { return !pressed->canGetReward; }, 600)) return false;
    }
    TapAt(at, pump);
    auto* screen = game::UIManager::Instance().GetUI<game::UIWonderland>();
    return PumpUntil(
        pump, [&] {
            auto* control = scene->Control();
            return screen && screen->Ctrl() && screen->Ctrl()->buildingOp->ActiveSelf() && control && !control->viewMoving;
        },
        600);
}

}  // namespace gallery
