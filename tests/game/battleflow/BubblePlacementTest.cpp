// Where a speech bubble goes: where it was asked for when that is clear, else the nearest
// place clear of what it must not cover, else the place that covers the least; always inside
// its room.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/battleflow/BubblePlacement.h"

namespace {

using game::BubblePlacement;
using game::PlacementBox;

// The room of a battle window's field: 1242 wide, from the board's top to below the title.
const PlacementBox kRoom{-621, -60, 621, 924};
const engine::Vec2 kBubble{300, 160};

PlacementBox BoxAt(engine::Vec2 bottomCentre) {
    return {bottomCentre.x - kBubble.x / 2, bottomCentre.y, bottomCentre.x + kBubble.x / 2, bottomCentre.y + kBubble.y};
}

float Covered(engine::Vec2 at, const std::vector<PlacementBox>& taken) {
    float cover = 0;
    for (const auto& t : taken) cover += BoxAt(at).Overlap(t);
    return cover;
}

TEST(BubblePlacementTest, ABubbleGoesWhereAskedOrTheNearestClearPlaceInsideItsRoom) {
    const PlacementBox fighterAbove{-300, 500, -120, 725};  // a fighter over the speaker's head
    struct Case {
        const char* what;
        engine::Vec2 wanted;
        std::vector<PlacementBox> taken;
    };
    const std::vector<Case> cases = {
        {"clear where asked", {-157, 300}, {}},
        {"a fighter above the speaker", {-157, 400}, {fighterAbove}},
        {"asked past the window's side", {-600, 300}, {}},
        {"asked under the title", {0, 900}, {}},
        {"a line already on show", {100, 200}, {BoxAt({100, 200})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Vec2 at = BubblePlacement::Place(c.wanted, kBubble, kRoom, c.taken);
        const PlacementBox box = BoxAt(at);
        EXPECT_GE(box.x0, kRoom.x0);
        EXPECT_LE(box.x1, kRoom.x1);
        EXPECT_GE(box.y0, kRoom.y0);
        EXPECT_LE(box.y1, kRoom.y1);
        EXPECT_EQ(Covered(at, c.taken), 0) << "at " << at.x << ", " << at.y;
        // Near the place asked for: within a bubble's size of its place inside the room.
        EXPECT_LT(std::abs(at.x - std::clamp(c.wanted.x, kRoom.x0 + 150, kRoom.x1 - 150)), kBubble.x + 40);
    }
    EXPECT_EQ(BubblePlacement::Place({-157, 300}, kBubble, kRoom, {}).x, -157) << "clear: exactly where asked";
}

TEST(BubblePlacementTest, WithNoClearPlaceABubbleCoversTheLeast) {
    // The whole room taken but a strip on the right that is half a bubble wide.
    const std::vector<PlacementBox> taken = {{-621, -60, 471, 924}};
    const engine::Vec2 at = BubblePlacement::Place({0, 300}, kBubble, kRoom, taken);
    EXPECT_NEAR(BoxAt(at).x1, kRoom.x1, BubblePlacement::STEP) << "pressed into the free strip";
    EXPECT_LE(Covered(at, taken), 150 * 160 + BubblePlacement::STEP * 160);
    // A bubble wider than its room stands on its bottom, centred.
    const engine::Vec2 held = BubblePlacement::Place({300, 400}, {2000, 100}, kRoom, {});
    EXPECT_EQ(held.x, 0);
    EXPECT_EQ(held.y, kRoom.y0);
}

}  // namespace
