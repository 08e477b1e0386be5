/*
 * Checks where layout groups put their children and what sizes the groups and a ContentSizeFitter
 * give. Each test builds a group with children, sets the public fields, runs a pass through
 * Layout() or a host step, and then reads the rects. InGroup converts world rects to positions
 * from the group's upper-left corner, so the expected values read from top to bottom.
 */
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// Rects relative to the group's upper-left corner, y down: (left, top, width, height).
Rect InGroup(const GameObject& group, const GameObject& child) {
    // World y grows upward, so the distance from the top is the gap between the two upper edges:
    // 300 for the group and 270 for the child give 30.
    Rect g = RectOf(group)->WorldRect();
    Rect c = RectOf(child)->WorldRect();
    return {c.x - g.x, g.YMax() - c.YMax(), c.width, c.height};
}

// The order of declaration matters: ui is built from host, and canvas from ui. Children start at
// {0, 0}, so their places in the group come from the layout pass.
struct Fixture {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject* canvas = &ui.Canvas();
    GameObject& Group(Vec2 size) { return ui.Box("group", *canvas, {0, 0}, size); }
    GameObject& Child(GameObject& group, const char* name, Vec2 size) { return ui.Box(name, group, {0, 0}, size); }
    void Layout() { host.UI().UpdateLayout(); }
};
}  // namespace

TEST(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
    Fixture f;
    GameObject& g = f.Group({400, 600});
    auto& v = g.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below show.
    v.padding = {10, 20, 30, 40};
    v.spacing = 5;
    v.childForceExpandWidth = v.childForceExpandHeight = false;
    GameObject& a = f.Child(g, "a", {100, 50});
    GameObject& b = f.Child(g, "b", {200, 60});
    GameObject& hidden = f.Child(g, "hidden", {300, 300});
    hidden.SetActive(false);  // inactive children take no room

    v.childAlignment = TextAnchor::UpperLeft;
    f.Layout();
    // The left and top padding place the first child; the second follows at 30 + 50 + 5 = 85.
    EXPECT_EQ(InGroup(g, a), (Rect{10, 30, 100, 50}));
    EXPECT_EQ(InGroup(g, b), (Rect{10, 85, 200, 60}));
    // Along the stack the sizes add up with padding and spacing; across it the widest child
    // counts. The hidden child's 300 enters neither.
    EXPECT_FLOAT_EQ(v.PreferredSize(RectAxis::Vertical), 30 + 50 + 5 + 60 + 40);
    EXPECT_FLOAT_EQ(v.PreferredSize(RectAxis::Horizontal), 10 + 200 + 20);

    v.childAlignment = TextAnchor::LowerRight;  // inner area 370 × 530, content 115 high
    f.Layout();
    // Across the stack each child aligns by itself, a at 280 and b at 180. Along it the block
    // moves as one: a at 445, b at 500.
    EXPECT_EQ(InGroup(g, a), (Rect{400 - 20 - 100, 600 - 40 - 115, 100, 50}));
    EXPECT_EQ(InGroup(g, b), (Rect{400 - 20 - 200, 600 - 40 - 60, 200, 60}));

    v.childAlignment = TextAnchor::MiddleCenter;
    f.Layout();
    // The centre is that of the inner area, so unequal padding shifts it: x is 10 + 135 = 145, y
    // is 30 + 207.5 = 237.5.
    EXPECT_EQ(InGroup(g, a), (Rect{10 + (370 - 100) / 2.0f, 30 + (530 - 115) / 2.0f, 100, 50}));
}

TEST(LayoutGroupTest, HorizontalGroupGivesPreferredSizesAndSharesWhatIsLeft) {
    Fixture f;
    GameObject& g = f.Group({500, 100});
    auto& h = g.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    // The group now sets the sizes; the children are made 0 × 0, so any extent they show comes
    // from it.
    h.childControlWidth = h.childControlHeight = true;
    h.childForceExpandWidth = false;
    h.childForceExpandHeight = true;
    GameObject& icon = f.Child(g, "icon", {0, 0});
    auto& fixed = icon.AddComponent<LayoutElement>();
    fixed.preferredWidth = 80;
    GameObject& text = f.Child(g, "text", {0, 0});
    text.AddComponent<Label>().SetText("abcd");  // preferred width 4 × 20
    GameObject& filler = f.Child(g, "filler", {0, 0});
    filler.AddComponent<LayoutElement>().flexibleWidth = 1;

    f.Layout();
    EXPECT_EQ(InGroup(g, icon), (Rect{0, 0, 80, 100}));
    EXPECT_EQ(InGroup(g, text), (Rect{90, 0, 80, 100}));
    // Two widths of 80 and two gaps of 10 use 180; the only flexible child gets the other 320.
    EXPECT_EQ(InGroup(g, filler), (Rect{180, 0, 500 - 180, 100}));  // takes the rest

    filler.AddComponent<LayoutElement>().ignoreLayout = true;  // out of the row, left where it is
    // No rule of the row would give 33 × 33, so finding it after the pass shows the group left the
    // child alone.
    RectOf(filler)->SetSizeDelta({33, 33});
    f.Layout();
    EXPECT_EQ(RectOf(filler)->Size(), (Vec2{33, 33}));
    EXPECT_EQ(InGroup(g, text), (Rect{90, 0, 80, 100}));
}

TEST(LayoutGroupTest, GridFillsRowsFromItsStartCorner) {
    Fixture f;
    GameObject& g = f.Group({350, 400});
    auto& grid = g.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    std::vector<GameObject*> cells;
    // The 1 × 1 size must give way to cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(&f.Child(g, "cell", {1, 1}));

    f.Layout();  // three fit across: 100 + 10 + 100 + 10 + 100 = 320 ≤ 350
    EXPECT_EQ(InGroup(g, *cells[0]), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(InGroup(g, *cells[2]), (Rect{220, 0, 100, 50}));
    // The fourth cell opens the second row, at 50 + 5 = 55. Two rows make 2 × 50 + 5 = 105.
    EXPECT_EQ(InGroup(g, *cells[3]), (Rect{0, 55, 100, 50}));
    EXPECT_FLOAT_EQ(grid.PreferredSize(RectAxis::Vertical), 105);

    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.startCorner = GridCorner::UpperRight;
    f.Layout();
    // Only the order within the block is mirrored: two columns are 210 wide and stay at the
    // group's left, so the first cell is at 110, not at 250.
    EXPECT_EQ(InGroup(g, *cells[0]), (Rect{110, 0, 100, 50}));  // first cell on the right
    EXPECT_EQ(InGroup(g, *cells[1]), (Rect{0, 0, 100, 50}));
    EXPECT_EQ(InGroup(g, *cells[4]), (Rect{110, 110, 100, 50}));

    grid.constraintCount = 0;  // nonsense counts as one column
    f.Layout();
    // The fifth cell is in the fifth row: 4 × 55 = 220.
    EXPECT_EQ(InGroup(g, *cells[4]), (Rect{0, 220, 100, 50}));
}

TEST(LayoutGroupTest, FitterSizesContentToItsChildrenAndWrappedTextAtTheSetWidth) {
    Fixture f;
    // The height starts at 0 and is left to the fitter; the width of 300 stays until horizontalFit
    // is set.
    GameObject& content = f.ui.Rect("content", *f.canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 0});
    auto& v = content.AddComponent<VerticalLayoutGroup>();
    v.childControlWidth = v.childControlHeight = true;
    v.childForceExpandHeight = false;
    v.spacing = 10;
    auto& fit = content.AddComponent<ContentSizeFitter>();
    fit.verticalFit = FitMode::PreferredSize;
    Label& first = f.Child(content, "first", {0, 0}).AddComponent<Label>();
    first.SetText("一二三四五六七八九十");  // 400 wide: two lines at the width of 300
    Label& second = f.Child(content, "second", {0, 0}).AddComponent<Label>();
    second.SetText("short");

    f.Layout();
    // Width has to be settled before height: at 300 a line holds seven wide characters, so ten
    // need two lines, 80 high. The second label gets the full 300 though its text needs only 100.
    EXPECT_EQ(RectOf(first)->Size(), (Vec2{300, 80}));
    EXPECT_EQ(RectOf(second)->Size(), (Vec2{300, 40}));
    EXPECT_FLOAT_EQ(RectOf(content)->Size().y, 80 + 10 + 40);

    first.SetText("一");
    f.host.Step();  // the frame's own layout pass
    EXPECT_FLOAT_EQ(RectOf(content)->Size().y, 40 + 10 + 40);

    fit.horizontalFit = FitMode::PreferredSize;  // now as wide as the widest unwrapped child
    second.SetText("a much longer line");
    f.Layout();
    // The text has 18 characters of 20 each. Its unwrapped width counts, so the earlier 300
    // doesn't hold it back.
    EXPECT_FLOAT_EQ(RectOf(content)->Size().x, 18 * 20);
}
