/*
 * Turns mouse or touch input into one down, drag and up sequence for the scene. Update runs as two
 * states told apart by `drag`: idle, it looks for a new press and hands it to PressBegan; held, it
 * forwards moved points and then tests for the release. PressBegan fixes whether the press is a
 * touch and which finger it follows, and GetTouchPos and the release test rely on that until
 * EndDrag.
 */
#include "game/battle/GameControl.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/Gameplay.h"
#include "game/core/GameCamera.h"
#include "game/core/InteractionUtils.h"

namespace game {

namespace {
constexpr int LEFT_BUTTON = 0;

// The game's own camera comes first, the engine's main camera is the fallback; the result can
// still be null, so callers test it.
engine::Camera* MainCamera() {
    if (engine::Camera* camera = GameCamera::mainCamera.Get()) return camera;
    return engine::Camera::Main();
}
}  // namespace

bool GameControl::Started() const { return BattleFlowPort::Get().GameStart() && gameplay; }

void GameControl::Update() {
    const auto& input = engine::Input::Current();
    if (!drag) {
        const bool began = input.TouchCount() == 0 ? input.GetMouseButtonDown(LEFT_BUTTON)
                                                   : input.GetTouch(0)->phase == engine::TouchPhase::Began;
        if (began) PressBegan();
        return;
    }

    // Only the forwarding depends on the battle; the release test below runs regardless, so a held
    // press can still end.
    if (Started()) {
        const engine::Vec3 p = GetTouchPos();
        if (p.x != prevLoc.x || p.y != prevLoc.y) {
            prevLoc = {p.x, p.y};
            if (Gameplay* scene = gameplay.Get()) scene->OnMouseDrag(ToLocal(p));
        }
    }

    bool ended;
    if (!touchPress) {
        // A button that is simply no longer down also counts, so a release whose own frame was
        // missed does not leave the press held.
        ended = input.GetMouseButtonUp(LEFT_BUTTON) || !input.GetMouseButton(LEFT_BUTTON);
    } else {
        auto followed = input.FindTouch(fingerId);
        if (!followed) followed = input.GetTouch(0);
        ended = !followed || followed->phase == engine::TouchPhase::Ended ||
                followed->phase == engine::TouchPhase::Canceled;
    }
    if (ended) EndDrag();
}

void GameControl::PressBegan() {
    if (InteractionUtils::IsPointerOverObject()) return;
    if (!Started()) return;
    const auto& input = engine::Input::Current();
    fingerId = 0;
    // Set together with the finger before GetTouchPos, which reads both to choose its source.
    touchPress = input.TouchCount() > 0;
    if (auto first = input.GetTouch(0)) fingerId = first->fingerId;
    const engine::Vec3 p = GetTouchPos();
    // Only inside the board's touch area.
    auto* area = GetComponent<engine::BoxCollider2D>();
    engine::Camera* camera = MainCamera();
    if (!camera) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint(p);
    // Without a collider the whole screen accepts presses.
    if (area && !area->OverlapPoint(world.XY())) return;
    prevLoc = {p.x, p.y};
    if (Gameplay* scene = gameplay.Get()) scene->OnMouseDown(ToLocal(p));
    drag = true;
}

engine::Vec3 GameControl::GetTouchPos() {
    const auto& input = engine::Input::Current();
    if (!touchPress || input.TouchCount() == 0) {
        const engine::Vec2 m = input.MousePosition();
        return {m.x, m.y, 0};
    }
    if (auto followed = input.FindTouch(fingerId)) return {followed->position.x, followed->position.y, 0};
    auto first = input.GetTouch(0);
    // The finger now followed is stored, so that later frames stay with it.
    fingerId = first->fingerId;
    return {first->position.x, first->position.y, 0};
}

void GameControl::EndDrag() {
    // Cleared before the battle test, so that the press ends even when the scene is not told.
    drag = false;
    if (!Started()) return;
    if (Gameplay* scene = gameplay.Get()) scene->OnMouseUp();
}

engine::Vec3 GameControl::ToLocal(engine::Vec3 screen) const {
    engine::Camera* camera = MainCamera();
    if (!camera) return {};
    const engine::Vec3 world = camera->ScreenToWorldPoint(screen);
    return GetTransform().InverseTransformPoint(world);
}

}  // namespace game
