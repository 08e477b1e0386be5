/*
 * Checks how transforms combine position, rotation in degrees and scale along a parent chain, both
 * from local to world and back. Objects are created in the scene of a headless host, and results
 * are compared with a small tolerance because the rotations go through floating-point
 * trigonometry. The setters for world position and rotation are tested by what they leave in the
 * local values or read back in world space.
 */
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << "z";
}

class TransformTest : public ::testing::Test {
protected:
    Scene& scene() { return Scene::Of(host.Engine()); }
    testsupport::HeadlessHost host;
};

TEST_F(TransformTest, PointsGoThroughTheParentChain) {
    struct Case {
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec3 local;
        Vec3 world;
    };
    // Scale applies first, then rotation, then translation. In the last case (1,1) scales to
    // (2,3), turns by 180 degrees to (-2,-3) and moves by (1,1) to (-1,-2); another order gives
    // another point. Positive angles turn counterclockwise: 90 degrees takes (1,0) to (0,1).
    const Case cases[] = {
        {{0, 0, 0}, 0, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        {{10, -5, -2}, 0, {1, 1, 1}, {1, 2, 3}, {11, -3, 1}},
        {{0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, 0, {-1, 1, 1}, {2, 1, 0}, {-2, 1, 0}},  // a negative x mirrors
        {{1, 1, 0}, 180, {2, 3, 1}, {1, 1, 0}, {-1, -2, 0}},
    };
    for (const auto& c : cases) {
        GameObject& parent = scene().CreateObject("parent");
        parent.GetTransform().SetLocalPosition(c.position);
        parent.GetTransform().SetLocalRotation(c.rotation);
        parent.GetTransform().SetLocalScale(c.scale);
        Transform& t = parent.GetTransform();
        ExpectNear(t.TransformPoint(c.local), c.world);
        ExpectNear(t.InverseTransformPoint(c.world), c.local);
        GameObject& child = parent.CreateChild("child");
        child.GetTransform().SetLocalPosition(c.local);
        ExpectNear(child.GetTransform().Position(), c.world);
        // The local position has to be solved through the parent. Under the last case, world (4,4)
        // becomes local (-1.5,-1).
        child.GetTransform().SetPosition({4, 4, 4});
        ExpectNear(child.GetTransform().Position(), {4, 4, 4});
        // Removed at once, so the next case starts without this parent and its child.
        scene().DestroyImmediate(parent);
    }
}

TEST_F(TransformTest, WorldRotationScaleAndMirror) {
    GameObject& parent = scene().CreateObject("parent");
    parent.GetTransform().SetLocalRotation(30);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    GameObject& child = parent.CreateChild("child");
    child.GetTransform().SetLocalRotation(15);
    child.GetTransform().SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(child.GetTransform().Rotation(), 45, 1e-4);
    // The child's -1 times the parent's 2 gives -2 on x; a single negative axis makes the child
    // mirrored, while its parent is not.
    ExpectNear(child.GetTransform().LossyScale(), {-2, 2, 1});
    EXPECT_TRUE(child.GetTransform().IsMirrored());
    EXPECT_FALSE(parent.GetTransform().IsMirrored());

    child.GetTransform().SetRotation(-60);
    // The parent contributes 30 degrees, so a world rotation of -60 needs a local one of -90.
    EXPECT_NEAR(child.GetTransform().LocalRotation(), -90, 1e-3);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, -1, 1e-4);  // the mirror survives
}

TEST_F(TransformTest, ZeroScaleGivesFiniteInverse) {
    GameObject& obj = scene().CreateObject("flat");
    // A zero scale has no inverse, and a plain division would give infinity or NaN. The test asks
    // for finite numbers and leaves their values open.
    obj.GetTransform().SetLocalScale({0, 0, 0});
    Vec3 p = obj.GetTransform().InverseTransformPoint({3, 4, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
