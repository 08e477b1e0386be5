/*
 * Checks how an orthographic camera maps screen pixels to world units and back, and which camera
 * counts as the main one. Screen coordinates start at the bottom left with y upwards; the camera's
 * size is half the visible height, and the half width follows from the screen's proportions.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(const char* name, float size, Vec3 position, float depth = 0) {
        GameObject& obj = host.Scene().CreateObject(name);
        obj.GetTransform().SetLocalPosition(position);
        auto& cam = obj.AddComponent<Camera>();
        cam.orthographicSize = size;
        cam.depth = depth;
        return cam;
    }
    testsupport::HeadlessHost host;
};

TEST_F(CameraTest, ScreenToWorldOnTheDesignScreen) {
    // The expected values rest on this size: 2208 pixels over 2 × 11.04 units is 100 pixels per
    // unit. So (931.5, 552) gives (931.5 - 621) / 100 = 3.105 and (552 - 1104) / 100 = -5.52.
    ASSERT_EQ(Screen::Width(), 1242);
    ASSERT_EQ(Screen::Height(), 2208);
    Camera& cam = MakeCamera("main", 11.04f, {0, 0, -10});
    struct Case {
        Vec2 screen;
        Vec2 world;
    };
    const Case cases[] = {
        {{621, 1104}, {0, 0}},
        {{0, 0}, {-6.21f, -11.04f}},
        {{1242, 2208}, {6.21f, 11.04f}},
        {{931.5f, 552}, {3.105f, -5.52f}},
        {{0, 2208}, {-6.21f, 11.04f}},
    };
    for (const auto& c : cases) {
        // The third value is the distance in front of the camera: from z -10, 10 reaches z 0.
        Vec3 w = cam.ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.z, 0, 1e-6);
        Vec3 back = cam.WorldToScreenPoint({c.world.x, c.world.y, 0});
        EXPECT_NEAR(back.x, c.screen.x, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2);
        EXPECT_NEAR(back.z, 10, 1e-6);
    }
    EXPECT_NEAR(cam.HalfWidth(), 6.21f, 1e-5);

    // The view follows the camera's position.
    cam.GetTransform().SetLocalPosition({2, -1, -10});
    Vec3 centre = cam.ScreenToWorldPoint({621, 1104, 0});
    EXPECT_NEAR(centre.x, 2, 1e-5);
    EXPECT_NEAR(centre.y, -1, 1e-5);
}

TEST_F(CameraTest, TallScreenShowsTheWidthItWasFittedTo) {
    host.Screen().SetSize(1080, 2400);
    Camera& cam = MakeCamera("main", 13.8f, {0, 0, -10});
    // 13.8 × 1080 / 2400 = 6.21, the half width of the design screen.
    EXPECT_NEAR(cam.HalfWidth(), 6.21f, 1e-4);
    Vec3 corner = cam.ScreenToWorldPoint({1080, 2400, 0});
    EXPECT_NEAR(corner.x, 6.21f, 1e-4);
    EXPECT_NEAR(corner.y, 13.8f, 1e-4);
}

TEST_F(CameraTest, MainCameraIsTheChosenOneOrTheLowestDepth) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& ui = MakeCamera("ui", 5, {}, 10);
    Camera& world = MakeCamera("world", 5, {}, -1);
    EXPECT_EQ(Camera::Main(), &world);
    ui.MakeMain();
    EXPECT_EQ(Camera::Main(), &ui);
    ui.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &world);
    // Made active again so that the fallback below comes from the destruction, not from the
    // inactive state.
    ui.GetGameObject().SetActive(true);
    host.Scene().DestroyImmediate(ui.GetGameObject());
    EXPECT_EQ(Camera::Main(), &world);
}

}  // namespace
