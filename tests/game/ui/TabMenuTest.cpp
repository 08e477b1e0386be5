/*
 * Checks a wheel of tabs laid out on an arc and a pop-up menu list, both of which fill their cells
 * from an inactive template. Data goes in through the view, a stepped frame lays out the cells,
 * and a press on a cell comes back as a changed selected index or a callback. Cells are looked up
 * among the visible ones, so a lookup has to follow the step that lays them out.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/ui/Menu.h"
#include "game/ui/TabScrollView.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace game;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(TabMenuTest, TabsStandOnTheArcByTheirPlace) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("tab", canvas, {0, 0}, {100, 50});
    GameObject& text = ui.Box("text", o, {0, 0}, {100, 50});
    auto& label = text.AddComponent<Label>();
    auto& cell = o.AddComponent<TabCell>();
    cell.textLabel = Ref<Label>(&label);
    struct Case {
        float position, scale, alpha, x, y;
    };
    // The arc has radius 320, and its angle runs from 1.4 at position 0 through 0 at 0.5 to -1.4
    // at 1. Position 0.375 gives 0.35, so x is about 19.4 and y about 109.7. Scale and alpha fall
    // faster than the angle: at a quarter of the full angle they have already lost half of what
    // they lose in total.
    const float c = std::cos(1.4f), s = std::sin(1.4f);
    for (Case k : {Case{0.5f, 1, 1, 0, 0}, Case{0.375f, 0.9f, 0.75f, 320 - 320 * std::cos(0.35f), 320 * std::sin(0.35f)},
                   Case{0, 0.8f, 0.5f, 320 - 320 * c, 320 * s}, Case{1, 0.8f, 0.5f, 320 - 320 * c, -320 * s}}) {
        cell.UpdatePosition(k.position);
        Vec3 p = o.GetTransform().LocalPosition();
        EXPECT_NEAR(o.GetTransform().LocalScale().x, k.scale, 1e-5f) << k.position;
        EXPECT_NEAR(label.color.a, k.alpha, 1e-5f) << k.position;
        // Coordinates reach about 315, where neighbouring floats lie roughly 3e-5 apart, so the
        // 1e-5 used for scale and alpha would be too tight here.
        EXPECT_NEAR(p.x, k.x, 1e-3f) << k.position;
        EXPECT_NEAR(p.y, k.y, 1e-3f) << k.position;
    }
}

TEST(TabMenuTest, ClickingTheFrontTabFoldsTheBagPanelAndASideTabTurnsTheWheel) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& root = ui.Box("tabs", canvas, {0, 0}, {800, 300});
    auto& scroller = root.AddComponent<Scroller>();
    GameObject& templ = ui.Box("cell", root, {0, 0}, {120, 60});
    templ.AddComponent<Image>();
    auto& button = templ.AddComponent<Button>();
    auto& tab = templ.AddComponent<TabCell>();
    tab.button = Ref<Button>(&button);
    templ.SetActive(false);
    auto& view = root.AddComponent<TabScrollView>();
    view.cellTemplate = Ref<GameObject>(&templ);
    view.scroller = Ref<Scroller>(&scroller);
    int folds = 0;
    // The callback is static and captures a local by reference, so it is cleared at the end of the
    // test to keep later tabs from calling into a dead variable.
    TabCell::expandOrFold = [&] { ++folds; };
    view.UpdateData({{"道具", 0}, {"装备", 1}, {"碎片", 2}});
    view.SelectCellNow(0);
    host.Step();
    // The tab in the middle of the arc has angle 0 and so y near 0. While the wheel is between two
    // tabs there may be no such cell, and the result is null.
    auto front = [&]() -> TabCell* {
        for (auto* c : view.VisibleCells())
            if (std::fabs(c->GetTransform().LocalPosition().y) < 0.01f) return static_cast<TabCell*>(c);
        return nullptr;
    };
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(front()->Index, 0);
    ASSERT_TRUE(ui.Press(front()->GetGameObject()));
    EXPECT_EQ(folds, 1);
    TabCell* side = nullptr;
    for (auto* c : view.VisibleCells())
        if (c->Index == 1) side = static_cast<TabCell*>(c);
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(ui.Press(side->GetGameObject()));
    EXPECT_EQ(folds, 1);
    // The selected index changes with the press, while the wheel needs further frames to bring tab
    // 1 to the front.
    EXPECT_EQ(view.Context->SelectedIndex, 1);
    host.RunFrames(40);
    EXPECT_EQ(front()->Index, 1);
    TabCell::expandOrFold = nullptr;
}

namespace {
struct MenuFixture {
    HeadlessHost host;
    UiDriver ui{host};
    Menu* menu = nullptr;
    MenuScrollView* list = nullptr;
    std::vector<int> picked;
    MenuFixture() {
        GameObject& canvas = ui.Canvas();
        GameObject& root = ui.Box("menu", canvas, {0, 0}, {400, 600});
        GameObject& view = ui.Box("list", root, {0, 0}, {400, 600});
        GameObject& content = ui.Rect("content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& scroll = view.AddComponent<ScrollRect>();
        scroll.content = Ref<RectTransform>(RectOf(content));
        GameObject& templ = ui.Box("cell", view, {0, 0}, {400, 80});
        templ.AddComponent<Image>();
        auto& button = templ.AddComponent<Button>();
        GameObject& name = ui.Box("name", templ, {0, 0}, {400, 80});
        auto& label = name.AddComponent<Label>();
        auto& holder = templ.AddComponent<CompositeStateHolder>();
        holder.states->resize(2);
        auto& cell = templ.AddComponent<MenuCell>();
        cell.button = Ref<Button>(&button);
        cell.textName = Ref<Label>(&label);
        cell.selectState = Ref<CompositeStateHolder>(&holder);
        templ.SetActive(false);
        list = &view.AddComponent<MenuScrollView>();
        list->cellTemplate = Ref<GameObject>(&templ);
        // Matches the template's height. A 600 high list has room for seven full rows, so the two
        // or three entries used by the tests are all visible.
        list->cellSize = 80;
        menu = &root.AddComponent<Menu>();
        menu->menuList = Ref<MenuScrollView>(list);
        menu->onMenuClick.Add([this](int32_t id) { picked.push_back(id); });
        // Starts the menu hidden, so a later open state can only come from OpenMenu.
        menu->HideMenu();
        host.Step();
    }
    // Returns null when the entry has no visible cell, so step the host after opening the menu
    // before asking for one.
    MenuCell* Cell(int index) {
        for (auto* c : list->VisibleCells())
            if (c->Index == index) return static_cast<MenuCell*>(c);
        return nullptr;
    }
};
}  // namespace

TEST(TabMenuTest, MenuSelectsTheLastEntryOfTheDefaultIdAndReportsThePick) {
    MenuFixture f;
    std::vector<MenuItemData> entries{{"三", 3}, {"五", 5}, {"又五", 5}};
    // No entry has id 9, so the menu opens with nothing selected, shown as -1.
    f.menu->OpenMenu(9, entries);
    EXPECT_TRUE(f.menu->IsOpen());
    EXPECT_EQ(f.list->Context->SelectedIndex, -1);
    // Id 5 fits rows 1 and 2, and the later one wins. The menu is already open, so this also
    // covers opening it twice in a row.
    f.menu->OpenMenu(5, entries);
    EXPECT_EQ(f.list->Context->SelectedIndex, 2);
    f.host.Step();
    ASSERT_NE(f.Cell(2), nullptr);
    EXPECT_EQ(f.Cell(2)->selectState->CurrentState(), 1);
    EXPECT_EQ(f.Cell(0)->selectState->CurrentState(), 0);
    EXPECT_EQ(f.Cell(1)->textName->Text(), "五");

    // Row 0 carries id 3, so the expected 3 shows that the id is reported and not the row. The
    // pick also closes the menu and moves the selection from 2 to 0.
    ASSERT_TRUE(f.ui.Press(f.Cell(0)->GetGameObject()));
    EXPECT_EQ(f.picked, std::vector<int>{3});  // once: reopening added no second callback
    EXPECT_FALSE(f.menu->IsOpen());
    EXPECT_EQ(f.list->Context->SelectedIndex, 0);
}

TEST(TabMenuTest, AMenuOpenedWithoutADefaultReportsNothing) {
    MenuFixture f;
    // The fixture still listens for picks, so the silence comes from this form of opening, which
    // takes no default id. Unlike a reported pick, the press also leaves the menu open.
    f.menu->OpenMenu({{"一", 1}, {"二", 2}});
    f.host.Step();
    ASSERT_TRUE(f.ui.Press(f.Cell(1)->GetGameObject()));
    EXPECT_TRUE(f.picked.empty());
    EXPECT_TRUE(f.menu->IsOpen());
}
