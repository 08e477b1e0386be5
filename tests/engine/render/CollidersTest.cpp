/*
 * Checks which points 2D colliders cover once their object's position, rotation and scale are
 * applied, and how scene-wide point queries filter and order the hits. The first test asks each
 * collider directly; the second goes through Physics2D, where depth, hierarchy order, layer and
 * active state matter too.
 */
#include "engine/render/Colliders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/HeadlessHost.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

class CollidersTest : public ::testing::Test {
protected:
    GameObject& Place(const char* name, Vec3 position, float rotation = 0, Vec3 scale = {1, 1, 1}) {
        GameObject& obj = host.Scene().CreateObject(name);
        obj.GetTransform().SetLocalPosition(position);
        obj.GetTransform().SetLocalRotation(rotation);
        obj.GetTransform().SetLocalScale(scale);
        return obj;
    }
    testsupport::HeadlessHost host;
};

TEST_F(CollidersTest, OverlapPointForTheThreeShapes) {
    // In the world this box covers x 9 to 11 and y -2 to 2.
    auto& box = Place("box", {10, 0, 0}, 90).AddComponent<BoxCollider2D>();
    box.size = {4, 2};  // turned a quarter: 2 wide, 4 high in the world
    auto& circle = Place("circle", {0, 10, 0}, 0, {2, 2, 1}).AddComponent<CircleCollider2D>();
    circle.radius = 1;  // radius 2 in the world
    // The offset is scaled too: 0.5 × 2 puts the world centre at (1, 10). The point (2.5, 11.5) is
    // about 2.12 away, just outside the radius of 2.
    circle.offset = {0.5f, 0};
    // An L: the square (0..2, 0..2) less its top-right quarter.
    auto& poly = Place("poly", {0, 0, 0}).AddComponent<PolygonCollider2D>();
    poly.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // A local x lands at -5 - x, so the corners are (-5, 0), (-7, 0) and (-5, 2).
    auto& mirrored = Place("mirrored", {-5, 0, 0}, 0, {-1, 1, 1}).AddComponent<PolygonCollider2D>();
    mirrored.points = {{0, 0}, {2, 0}, {0, 2}};  // a triangle that opens to the left when mirrored

    struct Case {
        Collider2D* collider;
        Vec2 point;
        bool inside;
    };
    // Points on the boundary count as inside, even at the corner of the turned box, where rounding
    // must not push them out.
    const Case cases[] = {
        {&box, {10, 0}, true},
        {&box, {10.9f, 1.9f}, true},
        {&box, {11.5f, 0}, false},
        {&box, {10, 2.1f}, false},
        {&box, {11, 2}, true},  // on the corner
        {&circle, {1, 10}, true},
        {&circle, {2.9f, 10}, true},
        {&circle, {-1.1f, 10}, false},
        {&circle, {1, 11.9f}, true},
        {&circle, {2.5f, 11.5f}, false},
        {&poly, {0.5f, 0.5f}, true},
        {&poly, {1.5f, 0.5f}, true},
        {&poly, {0.5f, 1.5f}, true},
        {&poly, {1.5f, 1.5f}, false},  // the missing quarter
        {&poly, {1, 1.5f}, true},      // on an inner edge
        {&poly, {-0.1f, 0.5f}, false},
        {&poly, {2.5f, 0.5f}, false},
        {&mirrored, {-5.5f, 0.5f}, true},
        {&mirrored, {-4.5f, 0.5f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.collider->OverlapPoint(c.point), c.inside)
            << c.collider->GetGameObject().Name() << " at " << c.point.x << "," << c.point.y;

    // Fewer than three points cover nothing; neither does a flattened object.
    poly.points = {{0, 0}, {2, 2}};
    // (1, 1) lies on the segment between the two points, so an edge test alone would report a hit.
    EXPECT_FALSE(poly.OverlapPoint({1, 1}));
    circle.GetTransform().SetLocalScale({0, 2, 1});
    // With x scaled to 0 the centre falls on (0, 10), the very point asked for, and it still
    // misses.
    EXPECT_FALSE(circle.OverlapPoint({0, 10}));
}

TEST_F(CollidersTest, PointQueryIsOrderedNearestFirst) {
    auto& back = Place("back", {0, 0, 5}).AddComponent<BoxCollider2D>();
    auto& front = Place("front", {0, 0, -3}).AddComponent<CircleCollider2D>();
    auto& middleA = Place("middleA", {0, 0, 0}).AddComponent<BoxCollider2D>();
    auto& middleB = Place("middleB", {0, 0, 0}).AddComponent<BoxCollider2D>();
    // The three colliders at z -9 that follow would come first in the list if their filter failed:
    // disabled, inactive, or on a masked layer.
    auto& off = Place("off", {0, 0, -9}).AddComponent<BoxCollider2D>();
    off.SetEnabled(false);
    auto& hidden = Place("hidden", {0, 0, -9}).AddComponent<BoxCollider2D>();
    hidden.GetGameObject().SetActive(false);
    auto& otherLayer = Place("otherLayer", {0, 0, -9}).AddComponent<BoxCollider2D>();
    otherLayer.GetGameObject().SetLayer(8);
    Place("far", {5, 5, -9}).AddComponent<BoxCollider2D>();

    auto hits = Physics2D::OverlapPointAll(host.Scene(), {0.1f, 0.1f}, ~(1u << 8));
    // Equal depth: the later in the hierarchy (drawn on top) first.
    EXPECT_THAT(hits, ElementsAre(&front, &middleB, &middleA, &back));
    // Without a mask layer 8 takes part, and z -9 is the nearest.
    EXPECT_EQ(Physics2D::OverlapPoint(host.Scene(), {0.1f, 0.1f}), &otherLayer);
    EXPECT_EQ(Physics2D::OverlapPoint(host.Scene(), {-3, -3}), nullptr);
}

}  // namespace
