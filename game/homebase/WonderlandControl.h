#pragma once
// Pan and zoom of the home-base map: one finger pans (with inertia after release), two
// fingers or the mouse wheel zoom between MIN_SCALE and MAX_SCALE, and the scene can move the
// view smoothly to a building. The map's rectangle always covers the view: every movement of
// the content goes through CalculateOffset, with no elastic overshoot.
//
// The control's own uniform scale is the zoom; `content`, a child, is panned by its local
// position. Positions are in the control's local space (map units).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventHandlers.h"

namespace game {

struct Box {
    engine::Vec2 center;
    engine::Vec2 size;
    engine::Vec2 Min() const { return center - size * 0.5f; }
    engine::Vec2 Max() const { return center + size * 0.5f; }
};

class WonderlandControl : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IInitializePotentialDragHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    engine::Ref<engine::Transform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the velocity kept after one second
    float scale = 1;
    bool scaleMode = false;
    float MAX_SCALE = 3;
    float MIN_SCALE = 1;
    float prevScaleLength = 0;
    engine::Vec2 prevScaleCenterPos;
    engine::Vec2 pointerStartLocalCursor;
    engine::Vec2 contentStartPosition;
    engine::Vec2 viewRectSize;     // the view in unscaled map units, centred on (0, 0)
    engine::Vec2 contentRectSize;  // the map content's size
    float oldScreenHeight = 0;
    float oldScreenWidth = 0;
    Box contentBounds;
    Box viewBounds;
    engine::Vec2 velocity;
    bool dragging = false;
    engine::Vec2 prevPosition;
    Box prevContentBounds;
    Box prevViewBounds;
    engine::Vec2 viewPos;
    engine::Vec2 viewTargetPos;
    float speed = 0;
    float maxSpeed = 0;
    bool viewMoving = false;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void StopMovement() { velocity = {}; }
    void MoveViewTo(engine::Vec2 position);
    void UpdateBounds();
    Box GetBounds() const;
    engine::Vec2 CalculateOffset(engine::Vec2 delta) const;
    void FitBounds(engine::Vec2 position);
    void UpdateScale(float newScale);
    // The view is 12.42 × 22.08 units, taller on screens narrower than 9:16.
    void FitScreen();
    void UpdatePrevData();
    void UpdateMoveView();
    void UpdateViewPos();

    // The content's position (zero without content).
    engine::Vec2 ContentPosition() const;

    void RemapReferences(const engine::CloneContext& context) override { content = context.Remap(content); }

protected:
    void LateUpdate() override;

private:
    void SetContentPosition(engine::Vec2 p);
    // A screen point in the control's local space.
    engine::Vec2 ScreenToLocal(engine::Vec2 screen) const;
};

}  // namespace game
