/*
 * Places, scales and fades each tab from its carousel position, and passes a click on the resting
 * front tab to `expandOrFold`. The click test reads back the local position that UpdatePosition
 * wrote, so the two must agree that the front place is the origin.
 */
#include "game/ui/TabScrollView.h"

#include <cmath>

namespace game {

namespace {
float Lerp(float x, float y, float t) { return x + (y - x) * t; }
}  // namespace

void TabCell::Initialize() {
    // The front-tab check runs first: the click-to-select listener turns the wheel.
    if (engine::Button* b = button.Get())
        b->onClick.Add([ref = engine::Ref<TabCell>(this)] {
            if (ref) ref->OnButtonClick();
        });
    CommonCell<TabItemData>::Initialize();
}

void TabCell::OnButtonClick() {
    if (!Context || Context->SelectedIndex != Index) return;
    const engine::Vec3 at = GetTransform().LocalPosition();
    if (std::fabs(at.x) >= 0.01f || std::fabs(at.y) >= 0.01f) return;  // still turning
    if (expandOrFold) expandOrFold();
}

void TabCell::UpdateContent(const TabItemData& item) {
    if (engine::Label* l = textLabel.Get()) l->SetText(item.label);
}

void TabCell::UpdatePosition(float position) {
    float a = std::fabs(position - 0.5f);
    float scale = 0.8f, alpha = 0.5f;
    // At position 0.625, a is 0.125, giving scale 0.9 and alpha 0.75; at 0.25 both meet the
    // constants above without a jump.
    if (a < 0.25f) {
        scale = Lerp(1, 0.8f, 4 * a);
        alpha = Lerp(1, 0.5f, 4 * a);
    }
    if (engine::Label* l = textLabel.Get()) l->color.a = alpha;
    GetTransform().SetLocalScale({scale, scale, 1});
    float angle = (2 * position - 1) * -1.4f;
    GetTransform().SetLocalPosition({320 - 320 * std::cos(angle), 320 * std::sin(angle), 0});
}

}  // namespace game
