#pragma once
// Canvas: the root of a tree of interface elements that is drawn and hit-tested as one layer.
//
// A root canvas (no canvas above it) covers the screen: its rectangle is the screen in canvas
// units, and the world space of everything on it is the screen's pixel space (origin
// bottom-left, y up), whatever the transforms above it are. Both render modes place the canvas
// so; a camera named by a camera-space canvas is recorded for the code that converts points
// through it, and draws nothing of the canvas itself.
//
// Layers are drawn in increasing sorting order (then in hierarchy order), so the highest order
// is on top and is hit first. A nested canvas draws within its parent's layer unless it
// overrides the sorting. A disabled canvas draws nothing and takes no hit; its nested canvases
// keep their own setting.
//
// CanvasScaler (beside a root canvas) sets the canvas units: with ScaleWithScreenSize the
// reference resolution (1242 × 2208 by default) is scaled to the screen; the Expand match
// (the default) takes the smaller of the two axis scales, so the whole reference area stays
// visible and the canvas grows along the screen's longer side.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,
    ScreenSpaceCamera
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    bool pixelPerfect = false;
    bool overrideSorting = false;
    int sortingOrder = 0;
    int sortingLayerID = 0;  // recorded; layers are ordered by sorting order alone

    // No enabled-or-not canvas on any ancestor.
    bool IsRootCanvas() const;
    // The root canvas of this canvas's tree (itself when it is one).
    const Canvas* RootCanvas() const;
    // The order this canvas draws with: its own for a root or an overriding canvas, else its
    // parent canvas's.
    int EffectiveSortingOrder() const;
    // Screen pixels per canvas unit (set by the root canvas's scaler; 1 without one).
    float ScaleFactor() const;
    // The screen in pixels, and in canvas units.
    Vec2 ScreenSize() const;
    Vec2 CanvasSize() const;

    // The nearest canvas at or above `object`, or null.
    static Canvas* Of(const GameObject& object);
    // Grows whenever a canvas wakes or is destroyed.
    static uint64_t SetEpoch() { return setEpoch; }

    void RemapReferences(const CloneContext& context) override { worldCamera = context.Remap(worldCamera); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline uint64_t setEpoch = 1;
};

enum class ScaleMode {
    ConstantPixelSize,
    ScaleWithScreenSize
};
enum class ScreenMatchMode {
    MatchWidthOrHeight,
    Expand,
    Shrink
};

class CanvasScaler : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1242, 2208};

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // 0 width … 1 height, for MatchWidthOrHeight
    float scaleFactor = 1;         // for ConstantPixelSize

    // Screen pixels per canvas unit on a screen of `screen` pixels.
    float ScaleFor(Vec2 screen) const;
};

}  // namespace engine
