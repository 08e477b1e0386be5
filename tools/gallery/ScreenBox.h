#pragma once
// A rectangle on the screen as the scene checks measure what the cameras draw.

#include "engine/core/Math.h"

namespace gallery {

// A rectangle on the screen, in pixels from the bottom-left corner.
struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    engine::Vec2 Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

}  // namespace gallery
