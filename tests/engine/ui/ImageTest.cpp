/*
 * Checks the geometry an Image puts into a mesh and the size it takes from its sprite. Each test
 * builds a box on a canvas through UiDriver, sets the image's fields, lets PopulateMesh fill a new
 * UIMeshBuilder and measures the result. Area and Bounds reduce the mesh to a number and a rect,
 * so the checks don't depend on how the shape is split into triangles.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// Half the cross product of two edges is a triangle's area; the absolute value makes winding
// irrelevant. Overlapping triangles count twice. An empty mesh gives 0, as the zero fill case
// expects.
float Area(const UIMeshBuilder& m) {
    float area = 0;
    // The size is unsigned, so i < size() - 2 would wrap round for an empty index list.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// An empty mesh would return the inverted start values, so ask only where something is drawn.
Rect Bounds(const UIMeshBuilder& m) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : m.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}
}  // namespace

TEST(ImageTest, FilledImagesDrawTheirShareOfTheRect) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    Image& image = ui.Box("bar", canvas, {0, 0}, {200, 100}).AddComponent<Image>();  // local rect −100..100, −50..50
    image.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        Rect bounds;  // for the bars
    };
    // The full rect is 200 × 100 = 20000. A radial amount is a share of the angle, not of the
    // area: an eighth of a turn cuts a triangle with legs of 50 and 50, so 1250 and not 2500.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 5000, {-100, -50, 50, 100}},
        {FillMethod::Horizontal, 1, true, 0.25f, 5000, {50, -50, 50, 100}},
        {FillMethod::Vertical, 1, true, 0.5f, 10000, {-100, 0, 200, 50}},
        {FillMethod::Radial360, 0, true, 0.5f, 10000, {}},   // a half turn from the bottom: the left half
        {FillMethod::Radial360, 2, false, 0.125f, 1250, {}}, // 45° from the top, counter-clockwise: to (−50, 50)
        {FillMethod::Radial90, 0, true, 1.0f, 20000, {}},
        {FillMethod::Radial180, 0, true, 0.5f, 10000, {}},   // about the bottom edge's middle: a quarter turn
        {FillMethod::Radial360, 1, true, 0.0f, 0, {}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        UIMeshBuilder mesh;
        image.PopulateMesh(mesh);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " " << c.amount);
        EXPECT_NEAR(Area(mesh), c.area, 0.5f);
        if (c.bounds.width > 0) EXPECT_EQ(Bounds(mesh), c.bounds);
    }
    // Half a clockwise turn from the bottom covers the left half.
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = 0;
    image.fillClockwise = true;
    image.SetFillAmount(0.5f);
    UIMeshBuilder half;
    image.PopulateMesh(half);
    // The area can't tell the halves apart, as both measure 10000; the bounds can.
    EXPECT_EQ(Bounds(half), (Rect{-100, -50, 100, 100}));

    image.SetFillAmount(7);  // held to 0..1
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);
    // NaN fails every ordered comparison, so a clamp built from those alone could let it through.
    image.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
}

TEST(ImageTest, NativeSizeAndAspectComeFromTheSprite) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("icon", canvas, {0, 0}, {300, 300});
    Image& image = o.AddComponent<Image>();
    image.SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(RectOf(o)->Size(), (Vec2{300, 300}));
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 120;
    sprite->height = 60;
    image.SetSprite(sprite);
    EXPECT_FLOAT_EQ(image.PreferredSize(RectAxis::Horizontal), 120);
    image.preserveAspect = true;
    UIMeshBuilder mesh;
    image.PopulateMesh(mesh);
    // The sprite is 2:1, and the largest such shape in 300 × 300 is 300 × 150, centred: y from −75
    // to 75.
    EXPECT_EQ(Bounds(mesh), (Rect{-150, -75, 300, 150}));
    image.SetNativeSize();
    EXPECT_EQ(RectOf(o)->Size(), (Vec2{120, 60}));
}
