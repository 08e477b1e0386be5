/*
 * Picks a bubble's position by brute force: it lays a grid of candidate points over the allowed
 * area, scores each by the total area it would cover, and keeps the least covered, the nearest on
 * a tie. The clamped wish is scored last and wins when it is about as good. Nothing is stored
 * between calls.
 */
#include "game/battleflow/BubblePlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

float PlacementBox::Overlap(const PlacementBox& other) const {
    const float w = std::min(x1, other.x1) - std::max(x0, other.x0);
    const float h = std::min(y1, other.y1) - std::max(y0, other.y0);
    // Both extents must be positive: boxes apart on both axes would otherwise multiply two
    // negatives into a false overlap. Boxes that only touch count as 0.
    return w > 0 && h > 0 ? w * h : 0;
}

float BubblePlacement::Cover(engine::Vec2 at, engine::Vec2 size, const std::vector<PlacementBox>& taken) {
    const PlacementBox box{at.x - size.x / 2, at.y, at.x + size.x / 2, at.y + size.y};
    float cover = 0;
    for (const PlacementBox& t : taken) cover += box.Overlap(t);
    return cover;
}

engine::Vec2 BubblePlacement::Place(engine::Vec2 wanted, engine::Vec2 size, const PlacementBox& area,
                                    const std::vector<PlacementBox>& taken) {
    // The bottom-centre points that keep the box inside the area.
    const float left = area.x0 + size.x / 2, right = area.x1 - size.x / 2;
    const float bottom = area.y0, top = area.y1 - size.y;
    // An area too small for the box leaves no grid to search, and std::clamp needs its low bound
    // not above its high one.
    if (left > right || bottom > top)
        return {left > right ? (area.x0 + area.x1) / 2 : std::clamp(wanted.x, left, right), bottom};
    auto clampX = [&](float x) { return std::clamp(x, left, right); };
    auto clampY = [&](float y) { return std::clamp(y, bottom, top); };
    const engine::Vec2 start{clampX(wanted.x), clampY(wanted.y)};

    engine::Vec2 best = start;
    float bestCover = std::numeric_limits<float>::max();
    float bestDistance = std::numeric_limits<float>::max();
    const int columns = static_cast<int>((right - left) / STEP) + 1;
    const int rows = static_cast<int>((top - bottom) / STEP) + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const engine::Vec2 at{left + static_cast<float>(column) * STEP, bottom + static_cast<float>(row) * STEP};
            const float cover = Cover(at, size, taken);
            const float distance = std::hypot(at.x - start.x, at.y - start.y);
            // Covers within 0.5 of each other count as equal, so rounding noise cannot beat a
            // shorter distance.
            if (cover < bestCover - 0.5f || (std::abs(cover - bestCover) <= 0.5f && distance < bestDistance)) {
                best = at;
                bestCover = cover;
                bestDistance = distance;
            }
        }
    // The place asked for itself, when it is as good as the grid's best.
    return Cover(start, size, taken) <= bestCover + 0.5f ? start : best;
}

}  // namespace game
