#pragma once
// NumberRoom: where a number of the battle field may stand, a box of the field's plane in world
// units (y up). A number keeps inside it at its largest (its pop or pulse included), scaled down
// when it is too long or too tall for it, and stands against one of its sides: the side of the
// fighter whose number it is.

#include <algorithm>
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

struct NumberRoom {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The side a number keeps to: -1 the left edge, 1 the right edge, 0 the middle.
    int32_t anchor = 0;

    // A room of no size around `point`: it places a number there and never scales it.
    static NumberRoom Around(engine::Vec3 point) { return {point.x, point.y, point.x, point.y, 0}; }

    bool Limits() const { return x1 > x0 && y1 > y0; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }

    // The factor (at most 1) that keeps a number `width` × `height` at scale 1 inside the room
    // at its largest scale `largest`.
    float Fit(float width, float height, float largest) const {
        if (!Limits() || !(largest > 0)) return 1;
        float fit = 1;
        if (width > 0) fit = std::min(fit, Width() / (width * largest));
        if (height > 0) fit = std::min(fit, Height() / (height * largest));
        return std::max(fit, 0.0f);
    }
    // Where the middle of a number `width` wide as drawn stands: against the anchor side, in
    // the middle of the room's height.
    engine::Vec2 Centre(float width) const {
        const float y = (y0 + y1) / 2;
        if (!Limits()) return {x0, y};
        if (anchor < 0) return {x0 + width / 2, y};
        if (anchor > 0) return {x1 - width / 2, y};
        return {(x0 + x1) / 2, y};
    }
};

}  // namespace game
