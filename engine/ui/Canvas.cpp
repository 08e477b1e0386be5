/*
 * Finds the canvas that governs an object by walking up its parents, and derives sorting order and
 * scale from that chain. A canvas registers with its RectTransform in Awake and withdraws in
 * OnDestroy, and both steps advance setEpoch. The canvas size is the screen size divided by the
 * scale from the root canvas's CanvasScaler, so nested canvases share it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::Awake() {
    ++setEpoch;
    if (RectTransform* rect = RectOf(*this)) rect->SetCanvasHere(this);
    if (Engine* e = Engine::Current()) UISystem::Of(*e);  // the event system and the drawing pass
}

void Canvas::OnDestroy() {
    ++setEpoch;
    // Cleared only while the link still points here, so another canvas registered there since
    // keeps its own.
    if (RectTransform* rect = RectOf(*this); rect && rect->CanvasHere() == this) rect->SetCanvasHere(nullptr);
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    // The nearest canvas above decides, recursively: order 9 under a root of order 5 counts as 5,
    // but as 9 with overrideSorting.
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->EffectiveSortingOrder();
    return sortingOrder;
}

Vec2 Canvas::ScreenSize() const { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

float Canvas::ScaleFactor() const {
    // A scaler on a nested canvas has no effect, because only the root's is read.
    const Canvas* root = RootCanvas();
    const CanvasScaler* scaler = root->GetGameObject().GetComponent<CanvasScaler>();
    if (!scaler || !scaler->IsEnabled()) return 1;
    return scaler->ScaleFor(ScreenSize());
}

Vec2 Canvas::CanvasSize() const {
    Vec2 screen = ScreenSize();
    float s = ScaleFactor();
    return {screen.x / s, screen.y / s};
}

// With reference 1280x720, a 2560x1080 screen gives ratios 2 and 1.5. Expand takes 1.5, for a
// canvas of about 1707x720; Shrink takes 2, for 1280x540. A reference side of zero or less leaves
// the scale at 1.
float CanvasScaler::ScaleFor(Vec2 screen) const {
    float s = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
        switch (screenMatchMode) {
            case ScreenMatchMode::Expand: s = std::min(sx, sy); break;
            case ScreenMatchMode::Shrink: s = std::max(sx, sy); break;
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blend in log space, so that doubling either side weighs the same.
                float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                // Ratios 2 and 0.5 at t = 0.5 give 2^0 = 1, where a linear mean would give 1.25.
                s = std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t);
                break;
            }
        }
    }
    // A zero or broken scale would make every size infinite.
    return std::isfinite(s) && s > 1e-6f ? s : 1;
}

}  // namespace engine
