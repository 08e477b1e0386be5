#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/GridView.h"
#include "game/ui/ScrollView.h"
#include "game/ui/VHScrollView.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using game::Alignment;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {

// Counts every fill, so that a test can tell a reused cell that kept its item from a refill.
int fills = 0;

class NumberCell : public game::GridViewCell<int> {
public:
    int shown = -1;
    bool selected = false;
    void UpdateContent(const int& item) override {
        shown = item;
        selected = Context && Context->SelectedIndex == Index;
        ++fills;
    }
};

class NumberGrid : public game::GridView<int> {
public:
    Ref<NumberCell> cell;
    void SetupCellTemplate() override { SetupCells(cell.Get()); }
};

class RowCell : public game::ScrollViewCell<int> {
public:
    int shown = -1;
    int countSeen = 0;
    void UpdateContent(const int& item) override {
        shown = item;
        countSeen = Context->DataCount;
    }
};
class RowList : public game::ScrollView<int> {};

// A 600 × 800 view over a grid of 100 × 100 cells with a clickable button each.
struct GridFixture {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    NumberGrid* grid = nullptr;

    explicit GridFixture(int perRow = 3) {
        fills = 0;
        GameObject& canvas = ui.Canvas();
        view = &ui.Box("view", canvas, {0, 0}, {600, 800});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject& content = ui.Rect("content", *view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        scroll = &view->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(RectOf(content));
        scroll->horizontal = false;
        GameObject& templ = ui.Box("cell", *view, {0, 0}, {100, 100});
        templ.AddComponent<Image>();
        auto& button = templ.AddComponent<Button>();
        auto& cell = templ.AddComponent<NumberCell>();
        cell.button = Ref<Button>(&button);
        templ.SetActive(false);
        grid = &view->AddComponent<NumberGrid>();
        grid->cell = Ref<NumberCell>(&cell);
        grid->SetCellsPerRow(perRow);
        host.Step();
    }
    std::vector<NumberCell*> Cells() {
        std::vector<NumberCell*> out;
        for (auto* c : grid->VisibleCells()) out.push_back(static_cast<NumberCell*>(c));
        return out;
    }
    std::vector<int> ShownIndices() {
        std::vector<int> out;
        for (auto* c : Cells()) out.push_back(c->Index);
        return out;
    }
    static std::vector<int> Items(int n) {
        std::vector<int> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = 1000 + i;
        return v;
    }
};

}  // namespace

TEST(ListViewTest, AlignmentFractionsAndCircularIndices) {
    EXPECT_EQ(game::GetAlignment(Alignment::Upper), 0.0f);
    EXPECT_EQ(game::GetAlignment(Alignment::Middle), 0.5f);
    EXPECT_EQ(game::GetAlignment(Alignment::Lower), 1.0f);
    EXPECT_EQ(game::GetAlignment(static_cast<Alignment>(3)), 0.5f);
    EXPECT_EQ(game::GetAlignment(static_cast<Alignment>(-1)), 0.5f);
    struct Case {
        int index, count, expected;
    };
    for (Case c : {Case{-1, 5, 4}, Case{-6, 5, 4}, Case{7, 5, 2}, Case{-5, 5, 0}, Case{4, 5, 4}, Case{3, 0, 0}, Case{-2, 0, 0}})
        EXPECT_EQ(game::CircularIndex(c.index, c.count), c.expected) << c.index << " of " << c.count;
}

TEST(ListViewTest, GridRecyclesCellsWhileScrollingAndTellsEachItsItem) {
    GridFixture f;
    f.grid->UpdateContents(GridFixture::Items(100));  // 34 rows
    f.host.Step();
    // The view is 800 tall: 8 rows of 3 show at the top.
    EXPECT_EQ(f.Cells().size(), 24u);
    for (auto* c : f.Cells()) EXPECT_EQ(c->shown, 1000 + c->Index);
    EXPECT_FLOAT_EQ(RectOf(*f.scroll->content)->Size().y, 3400);

    // Scrolling half a row shows one more row, never more than fit plus one.
    f.grid->UpdatePosition(50);
    EXPECT_EQ(f.Cells().size(), 27u);
    size_t most = f.grid->PoolSize();
    EXPECT_LE(most, 27u);

    // Far down, the shown cells are the rows at that place, filled with their items, from the
    // same cells.
    int before = fills;
    f.grid->UpdatePosition(2000);  // rows 20 .. 27
    std::vector<int> indices = f.ShownIndices();
    ASSERT_EQ(indices.size(), 24u);
    EXPECT_EQ(indices.front(), 60);
    EXPECT_EQ(indices.back(), 83);
    for (auto* c : f.Cells()) EXPECT_EQ(c->shown, 1000 + c->Index);
    EXPECT_EQ(f.grid->PoolSize(), most);
    EXPECT_EQ(fills - before, 24);

    // A cell's place: row 20, column 1, with a 100 × 100 cell centred in a 300-wide row.
    auto* cell61 = f.Cells()[1];
    EXPECT_EQ(cell61->Index, 61);
    EXPECT_EQ(RectOf(*cell61)->AnchoredPosition(), (Vec2{0, -2050}));

    // Moving by less than a row keeps the cells that stay and fills only the new row.
    before = fills;
    f.grid->UpdatePosition(2040);
    EXPECT_EQ(fills - before, 3);
    // Refresh fills every shown cell again.
    before = fills;
    f.grid->Refresh();
    EXPECT_EQ(fills - before, static_cast<int>(f.Cells().size()));
}

TEST(ListViewTest, ASidewaysGridRunsItsColumnsRightAndScrollsAlongX) {
    GridFixture f(2);  // two cells in each column
    f.grid->SetHorizontal(true);
    f.grid->UpdateContents(GridFixture::Items(20));  // 10 columns
    f.host.Step();
    EXPECT_TRUE(f.scroll->horizontal);
    EXPECT_FALSE(f.scroll->vertical);
    EXPECT_FLOAT_EQ(RectOf(*f.scroll->content)->Size().x, 1000);
    EXPECT_FLOAT_EQ(f.grid->MaxScrollPosition(), 400);  // the view is 600 wide
    EXPECT_EQ(f.Cells().size(), 12u);                    // columns 0 .. 5

    f.grid->UpdatePosition(250);
    std::vector<int> indices = f.ShownIndices();
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(indices.front(), 4);  // column 2 onwards
    EXPECT_EQ(indices.back(), 17);  // to column 8, which ends past the view's right edge
    for (auto* c : f.Cells()) EXPECT_EQ(c->shown, 1000 + c->Index);
    // Column 2, lower cell: 200 from the content's left end, below the column's middle.
    auto* cell5 = f.Cells()[1];
    EXPECT_EQ(cell5->Index, 5);
    EXPECT_EQ(RectOf(*cell5)->AnchoredPosition(), (Vec2{250, -50}));
    EXPECT_FLOAT_EQ(RectOf(*f.scroll->content)->AnchoredPosition().x, -250);

    // Back to vertical: the content is hung from the top again, 10 rows of 2.
    f.grid->SetHorizontal(false);
    f.host.Step();
    EXPECT_TRUE(f.scroll->vertical);
    EXPECT_FLOAT_EQ(RectOf(*f.scroll->content)->Size().y, 1000);
    EXPECT_EQ(f.ShownIndices().front(), 0);
}

TEST(ListViewTest, DraggingTheScrollRectMovesTheCells) {
    GridFixture f;
    f.grid->UpdateContents(GridFixture::Items(60));
    f.host.Step();
    Vec2 c = UiDriver::Centre(*f.view);
    f.ui.Drag(c, c + Vec2{0, 400}, 8, 16);  // content moves up: later rows come in
    f.host.RunFrames(120);
    float p = f.grid->ScrollPosition();
    EXPECT_GT(p, 300);
    EXPECT_LE(p, f.grid->MaxScrollPosition() + 0.01f);
    int firstRow = static_cast<int>(p / 100);
    EXPECT_EQ(f.ShownIndices().front(), firstRow * 3);
    for (auto* cell : f.Cells()) EXPECT_EQ(cell->shown, 1000 + cell->Index);
}

TEST(ListViewTest, JumpToAndScrollToPlaceTheItemByAlignment) {
    GridFixture f(1);
    f.grid->SetPaddingTop(20);
    f.grid->SetSpacingY(10);
    f.grid->UpdateContents(GridFixture::Items(50));  // stride 110, content 20 + 50·100 + 49·10
    struct Case {
        int index;
        Alignment alignment;
        float position;
    };
    for (Case c : {Case{10, Alignment::Upper, 20 + 1100}, Case{10, Alignment::Middle, 1120 - 350},
                   Case{10, Alignment::Lower, 1120 - 700}, Case{0, Alignment::Lower, 0},  // clamped at the top
                   Case{49, Alignment::Upper, 5510 - 800}}) {                           // and at the bottom
        f.grid->JumpTo(c.index, c.alignment);
        EXPECT_FLOAT_EQ(f.grid->ScrollPosition(), c.position) << c.index;
    }
    f.grid->JumpTo(3, Alignment::Upper);
    EXPECT_FLOAT_EQ(f.grid->GetIndex(), 3);

    // An animated scroll eases there over its duration and calls back once.
    int done = 0;
    f.grid->ScrollTo(20, 0.5f, Ease::Linear, 0.0f, [&] { ++done; });
    f.host.Step(250);
    EXPECT_NEAR(f.grid->ScrollPosition(), (350 + 2220) / 2.0f, 0.5f);
    f.host.RunFrames(40);
    EXPECT_FLOAT_EQ(f.grid->ScrollPosition(), 2220);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(f.ShownIndices().front(), 20);
}

TEST(ListViewTest, SelectionRefreshesOnlyOnChangeAndClicksReportTheIndex) {
    GridFixture f;
    f.grid->UpdateContents(GridFixture::Items(9));
    f.host.Step();
    int before = fills;
    f.grid->UpdateSelection(-1);  // unchanged
    EXPECT_EQ(fills, before);
    f.grid->UpdateSelection(4);
    EXPECT_EQ(fills - before, 9);
    for (auto* c : f.Cells()) EXPECT_EQ(c->selected, c->Index == 4);

    // Clicks before a callback do nothing; then the callback hears the cell's index.
    ASSERT_TRUE(f.ui.Press(f.Cells()[7]->GetGameObject()));
    std::vector<int> clicked;
    f.grid->OnCellClicked([&](int32_t i) { clicked.push_back(i); });
    ASSERT_TRUE(f.ui.Press(f.Cells()[7]->GetGameObject()));
    EXPECT_EQ(clicked, std::vector<int>{7});
}

TEST(ListViewTest, ChangingTheCellsPerRowAndEmptyLists) {
    GridFixture f;
    f.grid->UpdateContents(GridFixture::Items(10));
    EXPECT_EQ(f.Cells().size(), 10u);
    f.grid->MaxCellCount(5);
    f.grid->ForceInitialize();
    f.host.Step();
    EXPECT_EQ(f.Cells().size(), 10u);
    EXPECT_FLOAT_EQ(RectOf(*f.scroll->content)->Size().y, 200);
    EXPECT_EQ(RectOf(*f.Cells()[9])->AnchoredPosition(), (Vec2{200, -150}));
    f.grid->UpdateContents({});
    EXPECT_TRUE(f.Cells().empty());
    EXPECT_FALSE(f.grid->Scrollable());
}

TEST(ListViewTest, ScrollViewUsesItsCellSizeAndTellsTheCount) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& view = ui.Box("view", canvas, {0, 0}, {400, 300});
    GameObject& content = ui.Rect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(RectOf(content));
    GameObject& templ = ui.Box("cell", view, {0, 0}, {400, 10});
    templ.AddComponent<RowCell>();
    templ.SetActive(false);
    auto& list = view.AddComponent<RowList>();
    list.cellTemplate = Ref<GameObject>(&templ);
    list.cellSize = 60;
    list.SetSpacing(15);
    list.UpdateData({7, 8, 9});
    ASSERT_EQ(list.VisibleCells().size(), 3u);
    for (auto* c : list.VisibleCells()) EXPECT_EQ(static_cast<RowCell*>(c)->countSeen, 3);
    EXPECT_EQ(RectOf(*list.VisibleCells()[2])->AnchoredPosition(), (Vec2{0, -(150 + 30)}));
    list.UpdateSelection(1);
    EXPECT_EQ(list.Context->DataCount, 3);
}

namespace {
class PageCell : public game::CommonCell<int> {
public:
    int shown = -1;
    void UpdateContent(const int& item) override { shown = item; }
};
class PageView : public game::CommonScrollView<int> {};

struct CarouselFixture {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject* root = nullptr;
    game::Scroller* scroller = nullptr;
    PageView* view = nullptr;
    std::vector<int> selections;

    explicit CarouselFixture(bool loop = true, int count = 5) {
        GameObject& canvas = ui.Canvas();
        root = &ui.Box("carousel", canvas, {0, 0}, {1000, 300});
        root->AddComponent<Image>();
        scroller = &root->AddComponent<game::Scroller>();
        scroller->loop = loop;
        scroller->scrollSensitivity = 200;
        GameObject& templ = ui.Box("cell", *root, {0, 0}, {150, 150});
        templ.AddComponent<Image>();
        auto& button = templ.AddComponent<Button>();
        templ.AddComponent<PageCell>().button = Ref<Button>(&button);
        templ.SetActive(false);
        view = &root->AddComponent<PageView>();
        view->cellTemplate = Ref<GameObject>(&templ);
        view->scroller = Ref<game::Scroller>(scroller);
        view->SetCellSize(400);
        view->OnSelectionChanged([this](int32_t i) { selections.push_back(i); });
        std::vector<int> items;
        for (int i = 0; i < count; ++i) items.push_back(100 + i);
        view->UpdateData(items);
        host.Step();
    }
    PageCell* CellAt(float x) {
        for (auto* c : view->VisibleCells())
            if (std::fabs(c->GetTransform().LocalPosition().x - x) < 0.5f) return static_cast<PageCell*>(c);
        return nullptr;
    }
};
}  // namespace

TEST(ListViewTest, CarouselCellsStandByTheirPlace) {
    CarouselFixture f(false);
    // Position 0: item 0 in the middle, items 1 and 2 a quarter and a half of the window to the
    // right (cellInterval 0.25): x = 2 · 400 · place − 400.
    ASSERT_NE(f.CellAt(0), nullptr);
    EXPECT_EQ(f.CellAt(0)->shown, 100);
    EXPECT_EQ(f.CellAt(200)->shown, 101);
    EXPECT_EQ(f.CellAt(400)->shown, 102);
    EXPECT_EQ(f.view->VisibleCells().size(), 3u);
    f.view->SelectCellNow(2);
    EXPECT_EQ(f.CellAt(0)->shown, 102);
    EXPECT_EQ(f.CellAt(-400)->shown, 100);
    EXPECT_EQ(f.view->VisibleCells().size(), 5u);
    EXPECT_EQ(f.selections, std::vector<int>{2});
}

TEST(ListViewTest, CarouselSelectionDoesNothingForTheSelectedIndexAndWraps) {
    CarouselFixture f;
    f.view->SelectCellNow(0);
    EXPECT_EQ(f.selections, std::vector<int>{0});
    f.view->SelectCellNow(0);
    f.view->SelectCell(0);
    f.view->UpdateSelection(0);
    EXPECT_EQ(f.selections, std::vector<int>{0});
    EXPECT_FALSE(f.scroller->IsScrolling());

    // Previous from the first wraps to the last and turns the short way (one step back).
    f.view->SelectPrevCell();
    EXPECT_EQ(f.selections.back(), 4);
    f.host.RunFrames(40);
    EXPECT_FLOAT_EQ(f.scroller->Position(), -1);
    EXPECT_EQ(f.CellAt(0)->shown, 104);
    EXPECT_EQ(f.CellAt(0)->Index, 4);

    // A click on a side cell selects it and brings it to the middle in 0.5 s.
    ASSERT_TRUE(f.ui.Press(f.CellAt(200)->GetGameObject()));
    EXPECT_EQ(f.selections.back(), 0);
    f.host.RunFrames(40);
    EXPECT_FLOAT_EQ(f.scroller->Position(), 0);
    EXPECT_EQ(f.selections, (std::vector<int>{0, 4, 0}));
}

TEST(ListViewTest, CarouselFlickSettlesOnAWholeItemTheSameWayEachTime) {
    // Where the carousel rests and what it selected; none when it never came to rest.
    auto run = [](float pixels, int steps = 6) -> std::optional<std::pair<float, int>> {
        CarouselFixture f;
        f.view->SelectCellNow(0);
        Vec2 c = UiDriver::Centre(*f.root);
        f.ui.Drag(c, c - Vec2{pixels, 0}, steps, 16);
        if (!f.host.RunUntil([&] { return !f.scroller->IsScrolling() && f.scroller->Velocity() == 0 && !f.scroller->IsDragging(); }, 600))
            return std::nullopt;
        return std::make_pair(f.scroller->Position(), f.selections.back());
    };
    const auto flicked = run(500);
    ASSERT_TRUE(flicked);
    auto [position, selected] = *flicked;
    EXPECT_EQ(position, std::round(position));
    EXPECT_GE(position, 3);  // 2.5 items dragged, then carried on by the flick
    EXPECT_EQ(selected, game::CircularIndex(static_cast<int>(position), 5));
    EXPECT_EQ(run(500), flicked);
    // A slow short drag snaps back to the nearest item without inertia carrying it.
    const auto slow = run(40, 40);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->first, 0);
}

TEST(ListViewTest, CarouselWithoutLoopSpringsBackFromTheEnds) {
    CarouselFixture f(false, 3);
    Vec2 c = UiDriver::Centre(*f.root);
    f.ui.Drag(c, c + Vec2{300, 0}, 6, 16);  // pulls before the first item
    EXPECT_LT(f.scroller->Position(), 0);
    EXPECT_GT(f.scroller->Position(), -1);  // with resistance: less than a whole item
    ASSERT_TRUE(f.host.RunUntil([&] { return !f.scroller->IsScrolling() && f.scroller->Velocity() == 0; }, 600));
    EXPECT_EQ(f.scroller->Position(), 0);
    f.view->StopScroll();
    EXPECT_EQ(f.view->Context->SelectedIndex, 0);
}

namespace {
struct Line : game::VHItemData {
    explicit Line(float h) : height(h) {}
    float height;
};
int measured = 0, lineFills = 0;
class LineCell : public game::VHCell<Line> {
public:
    float GetHeightOf(const Line& item) override {
        ++measured;
        return item.height;
    }
    void UpdateContent(const Line&) override { ++lineFills; }
};
class LineList : public game::VHScrollView<Line> {};

struct VHFixture {
    HeadlessHost host;
    UiDriver ui{host};
    LineList* list = nullptr;
    VHFixture() {
        measured = lineFills = 0;
        GameObject& canvas = ui.Canvas();
        GameObject& view = ui.Box("view", canvas, {0, 0}, {500, 400});
        GameObject& container = ui.Rect("cells", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        GameObject& templ = ui.Rect("cell", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50});
        templ.AddComponent<LineCell>();
        templ.SetActive(false);
        list = &view.AddComponent<LineList>();
        list->cellContainer = Ref<RectTransform>(RectOf(container));
        list->cellTemplate = Ref<GameObject>(&templ);
        list->space = 10;
    }
    static std::vector<std::shared_ptr<Line>> Lines(std::initializer_list<float> heights) {
        std::vector<std::shared_ptr<Line>> out;
        for (float h : heights) out.push_back(std::make_shared<Line>(h));
        return out;
    }
    std::vector<int> Shown() {
        std::vector<int> out;
        for (auto& c : list->Pool())
            if (c && c->IsVisible()) out.push_back(c->Index);
        return out;
    }
};
}  // namespace

TEST(ListViewTest, VariableHeightItemsThatFitSitAtTheBottom) {
    VHFixture f;
    f.list->UpdateContents(VHFixture::Lines({100, 50}));
    EXPECT_EQ(f.Shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.list->CurrentPosition(), 0);
    // 400 − 160 = 240 of space above: the first line starts 240 down.
    EXPECT_EQ(RectOf(*f.list->Pool()[0])->AnchoredPosition(), (Vec2{0, -240}));
    EXPECT_EQ(RectOf(*f.list->Pool()[1])->AnchoredPosition(), (Vec2{0, -350}));
    EXPECT_EQ(measured, 2);
    f.list->Relayout();
    EXPECT_EQ(measured, 2);  // heights are kept in the items
}

TEST(ListViewTest, VariableHeightListShowsTheOverlappingRunAndRefillsOnlyWhenAsked) {
    {
        VHFixture f;
    // Content 10 · 100 + 9 · 10 = 1090, scrollable 690; an item of 1000 covers a whole view.
        auto lines = VHFixture::Lines({100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
        f.list->UpdateContents(lines);
        EXPECT_EQ(f.Shown(), (std::vector<int>{0, 1, 2, 3}));
        f.list->UpdatePosition(1.0f);  // the bottom: items 6 .. 9
        EXPECT_EQ(f.Shown(), (std::vector<int>{6, 7, 8, 9}));
        int before = lineFills;
        f.list->Relayout();
        EXPECT_EQ(lineFills, before);
        f.list->Refresh();
        EXPECT_EQ(lineFills - before, 4);
    }
    VHFixture tall;
    tall.list->UpdateContents(VHFixture::Lines({50, 1000, 50}));
    tall.list->UpdatePosition(0.5f);  // 320 of 640 down: inside the tall item
    EXPECT_EQ(tall.Shown(), std::vector<int>{1});
}
