/*
 * Builds three tabs in one ToggleGroup and records each change with the index of its tab, so both
 * the state and the order of notifications can be checked. The group first insists on one tab
 * being on, then is allowed to have none.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(ToggleTest, ClicksFlipItAndAGroupKeepsOneOn) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    auto& group = canvas.AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 3; ++i) {
        // Centres 300 apart with boxes 200 wide leave gaps, so a press reaches one tab only.
        GameObject& o = ui.Box("tab", canvas, {-300.0f + 300 * i, 0}, {200, 100});
        o.AddComponent<Image>();
        GameObject& check = ui.Box("check", o, {0, 0}, {50, 50});
        Toggle& t = o.AddComponent<Toggle>();
        t.graphic = Ref<Graphic>(&check.AddComponent<Image>());
        t.SetGroup(&group);
        // i is captured by value because each listener must keep its own index after the loop
        // moves on.
        t.onValueChanged.Add([&changes, i](bool on) { changes.push_back({i, on}); });
        tabs.push_back(&t);
    }
    host.Step();  // the group's start turns the first on
    EXPECT_TRUE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[0]->graphic->IsEnabled());
    EXPECT_FALSE(tabs[1]->graphic->IsEnabled());

    ASSERT_TRUE(ui.Press(tabs[2]->GetGameObject()));
    EXPECT_FALSE(tabs[0]->IsOn());
    EXPECT_TRUE(tabs[2]->IsOn());
    // There is no {0, true} here: the group turned the first tab on at its start without telling
    // the listeners.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, false}, {2, true}}));  // the old one goes first

    changes.clear();
    ASSERT_TRUE(ui.Press(tabs[2]->GetGameObject()));  // the one that is on stays on
    EXPECT_TRUE(tabs[2]->IsOn());
    EXPECT_TRUE(changes.empty());

    group.allowSwitchOff = true;
    ASSERT_TRUE(ui.Press(tabs[2]->GetGameObject()));
    EXPECT_FALSE(group.AnyTogglesOn());

    tabs[1]->SetIsOnWithoutNotify(true);
    // The press that switched tab 2 off was told; turning tab 1 on silently added nothing, yet the
    // group counts it as active.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{tabs[1]});
}
