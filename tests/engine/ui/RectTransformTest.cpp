#include <gtest/gtest.h>

#include "engine/anim/SceneTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    constexpr float eps = 0.02f;
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.width, want.width, eps) << what;
    EXPECT_NEAR(got.height, want.height, eps) << what;
}
}  // namespace

// Screen rects of anchored elements on a root canvas that expands the 1242 × 2208 reference
// to the screen: the scale is the smaller of the two axis ratios.
TEST(RectTransformTest, AnchorsAndPivotsPlaceElementsOnEveryScreen) {
    struct Screen {
        int w, h;
        float scale;  // expected canvas scale
    };
    const Screen screens[] = {{1242, 2208, 1.0f}, {621, 1104, 0.5f}, {1080, 2400, 1080.0f / 1242}, {1536, 2048, 2048.0f / 2208}};
    for (const Screen& s : screens) {
        HeadlessHost host;
        host.Screen().SetSize(s.w, s.h);
        UiDriver ui(host);
        GameObject& canvas = ui.Canvas();
        float k = s.scale, W = static_cast<float>(s.w), H = static_cast<float>(s.h);
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);

        EXPECT_NEAR(canvas.GetComponent<Canvas>()->ScaleFactor(), k, 1e-5f);
        ExpectRect(RectOf(canvas)->WorldRect(), {0, 0, W, H}, "canvas covers the screen");

        auto& centred = ui.Box("centred", canvas, {0, 0}, {200, 100});
        ExpectRect(RectOf(centred)->WorldRect(), {W / 2 - 100 * k, H / 2 - 50 * k, 200 * k, 100 * k}, "centred");

        auto& topLeft = ui.Rect("topLeft", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50});
        ExpectRect(RectOf(topLeft)->WorldRect(), {10 * k, H - 20 * k - 50 * k, 100 * k, 50 * k}, "top-left");

        auto& bottomRight = ui.Rect("bottomRight", canvas, {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 100});
        ExpectRect(RectOf(bottomRight)->WorldRect(), {W - 105 * k, 5 * k, 100 * k, 100 * k}, "bottom-right");

        // Stretched with insets 10 left, 20 bottom, 30 right, 40 top.
        auto& stretched = ui.Rect("stretched", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        RectOf(stretched)->SetOffsetMin({10, 20});
        RectOf(stretched)->SetOffsetMax({-30, -40});
        ExpectRect(RectOf(stretched)->WorldRect(), {10 * k, 20 * k, W - 40 * k, H - 60 * k}, "stretched");

        // A child of the stretched panel, pivot at its right edge, 50 left of the panel's middle.
        auto& inner = ui.Rect("inner", stretched, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {-50, 0}, {80, 40});
        float panelMidX = 10 * k + (W - 40 * k) / 2, panelMidY = 20 * k + (H - 60 * k) / 2;
        ExpectRect(RectOf(inner)->WorldRect(), {panelMidX - 130 * k, panelMidY - 20 * k, 80 * k, 40 * k}, "inner");
    }
}

TEST(RectTransformTest, ElementsFollowTheScreenAndTheirParentWithoutBeingSetAgain) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    auto& bar = ui.Rect("bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});  // full width, 200 high, top
    auto& badge = ui.Rect("badge", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {50, 50});
    ExpectRect(RectOf(badge)->WorldRect(), {1242 - 60, 2208 - 125, 50, 50}, "design screen");

    host.Screen().SetSize(1242, 2760);  // a taller phone: the canvas grows in height only
    ExpectRect(RectOf(bar)->WorldRect(), {0, 2760 - 200, 1242, 200}, "bar at the new top");
    ExpectRect(RectOf(badge)->WorldRect(), {1242 - 60, 2760 - 125, 50, 50}, "badge follows");

    // Moving the parent moves the child; the child's anchored position is untouched.
    RectOf(bar)->SetAnchoredPosition({0, -300});
    EXPECT_EQ(RectOf(badge)->AnchoredPosition(), (Vec2{-10, 0}));
    ExpectRect(RectOf(badge)->WorldRect(), {1242 - 60, 2760 - 425, 50, 50}, "after the parent moved");
}

TEST(RectTransformTest, LocalAndWorldPositionsAreAnchoredPositionsSeenFromTheParent) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    auto& corner = ui.Rect("corner", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
    RectTransform& r = *RectOf(corner);
    // The canvas's pivot is its centre: the lower-left anchor lies at (-621, -1104).
    EXPECT_EQ(r.LocalPosition(), (Vec3{-521, -1004, 0}));
    EXPECT_EQ(r.Position(), (Vec3{100, 100, 0}));  // the canvas's world space is the screen

    r.SetPosition({300, 400, 0});
    EXPECT_EQ(r.AnchoredPosition(), (Vec2{300, 400}));

    // Transform tweens drive the anchored position.
    TweenLocalMove(r, {-621 + 500, -1104 + 600, 0}, 0.25f);
    host.RunFrames(30);
    EXPECT_NEAR(r.AnchoredPosition().x, 500, 1e-3);
    EXPECT_NEAR(r.AnchoredPosition().y, 600, 1e-3);

    // A move to another parent keeps the anchored position (local placement).
    auto& other = ui.Rect("other", canvas, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400});
    ASSERT_TRUE(corner.SetParent(&other, false));
    EXPECT_EQ(r.AnchoredPosition(), (Vec2{500, 600}));
    ExpectRect(r.WorldRect(), {1242 - 400 + 500 - 25, 2208 - 400 + 600 - 25, 50, 50}, "under the new parent");
}

TEST(RectTransformTest, EdgeInsetsAndSizeSettersKeepTheOtherValues) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    auto& panel = ui.Box("panel", canvas, {0, 0}, {400, 300});
    auto& child = ui.Rect("child", panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& c = *RectOf(child);

    c.SetInsetAndSizeFromParentEdge(RectEdge::Top, 20, 60);
    c.SetInsetAndSizeFromParentEdge(RectEdge::Left, 30, 100);
    EXPECT_EQ(c.AnchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(c.AnchorMax(), (Vec2{0, 1}));
    EXPECT_EQ(c.GetRect(), (Rect{-50, -30, 100, 60}));
    ExpectRect(c.WorldRect(), {621 - 200 + 30, 1104 + 150 - 80, 100, 60}, "hung from the top-left");

    c.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 180);
    EXPECT_FLOAT_EQ(c.Size().x, 180);
    EXPECT_EQ(c.AnchorMin(), (Vec2{0, 1}));

    // Offsets read back what was set.
    c.SetAnchors({0, 0}, {1, 1});
    c.SetOffsetMin({5, 6});
    c.SetOffsetMax({-7, -8});
    EXPECT_EQ(c.OffsetMin(), (Vec2{5, 6}));
    EXPECT_EQ(c.OffsetMax(), (Vec2{-7, -8}));
    EXPECT_EQ(c.Size(), (Vec2{400 - 12, 300 - 14}));
}

TEST(RectTransformTest, ScalerMatchModes) {
    struct Case {
        ScreenMatchMode mode;
        float match;
        Vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {ScreenMatchMode::Expand, 0, {2484, 2208}, 1},         // wide: height limits
        {ScreenMatchMode::Shrink, 0, {2484, 2208}, 2},         // wide: width fills
        {ScreenMatchMode::MatchWidthOrHeight, 0, {2484, 2208}, 2},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {2484, 2208}, 1},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2484, 2208}, 1.41421356f},  // halfway in log space
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-5f) << static_cast<int>(c.mode) << " " << c.match;
    }
    CanvasScaler broken;
    broken.referenceResolution = {0, 0};
    EXPECT_EQ(broken.ScaleFor({100, 100}), 1);  // never a zero or infinite scale
}
