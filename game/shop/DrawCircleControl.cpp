/*
 * Turns a downward swipe into the start of the reveal. OnBeginDrag stores the start point and arms
 * the trigger; OnDrag measures from that point and calls the draw window once. Both do nothing
 * unless that window exists and is in its drag-clock state.
 */
#include "game/shop/DrawCircleControl.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/UIDraw.h"
#include "game/ui/UIManager.h"

namespace game {

void DrawCircleControl::OnBeginDrag(engine::PointerEventData& data) {
    auto* draw = UIManager::Instance().GetUI<UIDraw>();
    if (!draw || !draw->IsDragClockState()) return;
    startPosition = data.position;
    waitTrigger = true;
}

void DrawCircleControl::OnDrag(engine::PointerEventData& data) {
    auto* draw = UIManager::Instance().GetUI<UIDraw>();
    if (!draw || !draw->IsDragClockState() || !waitTrigger) return;
    // Down is negative y: from 400, a move to 350 gives -50 and does not fire, while 349 does.
    if (data.position.y - startPosition.y < -TRIGGER_PIXELS) {
        // Disarmed before the call, so later drag events of the same swipe cannot start the reveal
        // again.
        waitTrigger = false;
        draw->StartAfterClock();
    }
}

void DecorateViewElement(DrawCircleControl& control) {
    engine::GameObject& object = control.GetGameObject();
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta({600, 600});
    object.AddComponent<engine::Image>().color = {0, 0, 0, 0};  // takes the pointer
}

}  // namespace game
