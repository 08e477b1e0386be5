#pragma once
// Turns the first touch (or, without touches, the left mouse button) into press, drag and
// release hooks for one object. A press whose topmost hit is another object (outside this
// one's tree) is blocked: neither it nor its movement and release call any hook.
//
// States: idle → pressed on an unblocked begin → dragging on the first movement that no hook
// refuses → idle on release. A drag hook refuses by clearing isDrag; the next movement asks
// again. A cancelled touch changes nothing.

#include "engine/scene/Component.h"

namespace game {

class TouchHandler : public engine::Component {
public:
    bool inTouch = false;  // a press that began on this object is in progress
    bool isDrag = false;   // that press has become a drag

    // Whether the topmost pointer hit is an object outside this one's tree.
    bool IsTouchBlocked() const;

protected:
    virtual void THBeforeDrag() {}
    virtual void THBeginDrag() {}
    virtual void THPointerDown() {}
    virtual void THPointerUp() {}
    virtual void THEndDrag() {}
    virtual void THDrag() {}

    void Update() override;

private:
    void TouchBegin();
    void TouchMove();
    void TouchEnd();
};

// Shows the window manager's click effect when its object is pressed.
class GlobalTouch : public engine::Component {
protected:
    void Update() override;
};

}  // namespace game
