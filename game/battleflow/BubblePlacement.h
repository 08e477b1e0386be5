#pragma once
// Where a speech bubble goes: near the place asked for, inside the area it may use, and over
// as little of what it must not cover (the fighters, the other bubbles, the tutorial's panel)
// as it can, clear of all of it where there is room. Pure: boxes in one plane (the bubble
// root's local space, interface units, y up).

#include <vector>

#include "engine/core/Math.h"

namespace game {

struct PlacementBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Overlap(const PlacementBox& other) const;
};

class BubblePlacement {
public:
    // The steps by which places are tried around the one asked for.
    static constexpr float STEP = 20;

    // The bottom-centre point of a box of `size` near `wanted`: the nearest place inside
    // `area` that covers none of `taken`, or else the place inside `area` that covers the
    // least of them (the nearest of equals). A box larger than `area` stands on its bottom,
    // centred when it is too wide.
    static engine::Vec2 Place(engine::Vec2 wanted, engine::Vec2 size, const PlacementBox& area,
                              const std::vector<PlacementBox>& taken);
    // How much of `taken` a box of `size` standing on bottom-centre point `at` covers.
    static float Cover(engine::Vec2 at, engine::Vec2 size, const std::vector<PlacementBox>& taken);
};

}  // namespace game
