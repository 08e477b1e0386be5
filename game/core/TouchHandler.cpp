/*
 * Polls the input in Update and turns it into calls to TouchBegin, TouchMove and TouchEnd, which
 * keep inTouch and isDrag and run the hooks. TouchMove and TouchEnd do nothing unless TouchBegin
 * has set inTouch, so the blocked test at the press decides the whole gesture. GlobalTouch reads
 * the press in the same way but keeps no state.
 */
#include "game/core/TouchHandler.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "game/core/InteractionUtils.h"
#include "game/core/UIPointerService.h"

namespace game {

namespace {
constexpr int LEFT_BUTTON = 0;
}

void TouchHandler::Update() {
    const auto& input = engine::Input::Current();
    if (input.TouchCount() == 0) {
        if (input.GetMouseButtonDown(LEFT_BUTTON)) {
            TouchBegin();
        } else if (input.GetMouseButtonUp(LEFT_BUTTON)) {
            TouchEnd();
        } else if (input.GetMouseButton(LEFT_BUTTON)) {
            const engine::Vec2 delta = input.MouseDelta();
            if (delta.x != 0 || delta.y != 0) TouchMove();
        }
        return;
    }
    switch (input.GetTouch(0)->phase) {
        case engine::TouchPhase::Began: TouchBegin(); break;
        case engine::TouchPhase::Moved: TouchMove(); break;
        case engine::TouchPhase::Ended: TouchEnd(); break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled: break;
    }
}

void TouchHandler::TouchBegin() {
    if (IsTouchBlocked()) {
        // A cancelled touch leaves inTouch set, so a blocked press must clear it; otherwise its
        // movement would continue the earlier press.
        inTouch = false;
        return;
    }
    inTouch = true;
    isDrag = false;
    THPointerDown();
}

void TouchHandler::TouchMove() {
    if (!inTouch) return;
    if (!isDrag) {
        isDrag = true;
        THBeforeDrag();
        THBeginDrag();
        if (!isDrag) return;  // refused; the next movement asks again
    }
    THDrag();
}

void TouchHandler::TouchEnd() {
    if (!inTouch) return;
    // Both flags are still set here, so THPointerUp can tell a tap from the end of a drag.
    THPointerUp();
    if (isDrag) THEndDrag();
    inTouch = false;
    isDrag = false;
}

bool TouchHandler::IsTouchBlocked() const {
    const auto hits = InteractionUtils::RaycastAll(InteractionUtils::PointerPosition());
    if (hits.empty()) return false;
    return !hits.front()->IsChildOf(GetGameObject());
}

void GlobalTouch::Update() {
    const auto& input = engine::Input::Current();
    const bool pressed = input.TouchCount() > 0 ? input.GetTouch(0)->phase == engine::TouchPhase::Began
                                                : input.GetMouseButtonDown(LEFT_BUTTON);
    if (!pressed) return;
    const auto hits = InteractionUtils::RaycastAll(InteractionUtils::PointerPosition());
    // Unlike IsTouchBlocked, which lets a press with no hits through, this needs a topmost hit
    // inside the object's own tree.
    if (hits.empty() || !hits.front()->IsChildOf(GetGameObject())) return;
    if (auto* ui = UIPointerService::Instance()) ui->ClickEffect();
}

}  // namespace game
