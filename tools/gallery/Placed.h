#pragma once
// An element of a window as it stands on the screen, found by the layout walk.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace gallery {

// How an element stands on screen: its rectangle as masks clip it, or none when it is hidden;
// where it comes in the window's drawing (a later one is drawn over an earlier one) and the
// alpha it is drawn at.
struct Placed {
    engine::GameObject* object = nullptr;
    engine::Rect rect;
    int order = 0;
    float alpha = 1;
};

}  // namespace gallery
