#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(LabelTest, PreferredSizeOfRichTextWithTheFixedMeasurer) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    Label& label = ui.Box("text", canvas, {0, 0}, {723, 100}).AddComponent<Label>();
    label.fontSize = 40;

    struct Case {
        std::string text;
        float width;  // layout width (0: none)
        Vec2 size;
    };
    // Of the 723 offered, 18 wide characters use 720 and a 19th would need 760, so the text wraps.
    // The size reported is that of the widest line, 720, not the width offered. An empty text is 0
    // wide but still one line high.
    const Case cases[] = {
        {"hello", 0, {100, 40}},
        {"<b>hel</b>lo", 0, {100, 40}},                         // tags take no room
        {"<size=60>大</size>字", 0, {60 + 40, 60}},              // wide characters, a taller run
        {"一二三四五六七八九十一二三四五六七八九", 723, {720, 80}},  // 19 × 40: 18 on the first line
        {"short", 723, {100, 40}},
        {"line one\nline two", 0, {160, 80}},
        {"", 723, {0, 40}},
    };
    for (const Case& c : cases) {
        label.SetText(c.text);
        EXPECT_EQ(label.GetPreferredSize(c.width), c.size) << c.text;
    }
    label.SetText("一二三四五六七八九十一二三四五六七八九");
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 760);   // unwrapped
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 80);   // wrapped at the rect's width
    // The factor counts for every line, the last included: 2 × 40 × 1.5 = 120, not 40 + 60.
    label.lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 120);
    // A wrap adds no line break to the visible text.
    EXPECT_EQ(label.VisibleText(), "一二三四五六七八九十一二三四五六七八九");
}

TEST(LabelTest, TextChangesAreToldByTheLabelAndToEveryListener) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    Label& a = ui.Box("a", canvas, {0, 0}, {100, 100}).AddComponent<Label>();
    Label& b = ui.Box("b", canvas, {0, 0}, {100, 100}).AddComponent<Label>();
    std::vector<std::string> own, any;
    a.onTextChanged.Add([&](const std::string& t) { own.push_back(t); });
    // This event passes the label, not the text, so Text() must already return the new value when
    // it is raised.
    host.UI().onAnyTextChanged.Add([&](Label& l) { any.push_back(l.GetGameObject().Name() + "=" + l.Text()); });
    a.SetText("x");
    a.SetText("x");  // the same text: nothing
    b.SetText("y");
    EXPECT_EQ(own, std::vector<std::string>{"x"});
    EXPECT_EQ(any, (std::vector<std::string>{"a=x", "b=y"}));
}

TEST(LabelTest, DrawnRunsSitByAlignmentInsideTheRect) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("text", canvas, {0, 0}, {400, 200});  // screen rect x 421..821, y 1004..1204
    Label& label = o.AddComponent<Label>();
    label.SetText("ab<color=red>cd</color>");
    struct Case {
        TextAnchor anchor;
        float x, y;  // top-left of the first run
    };
    // Screen y grows upward and a run's y is its top edge. The line is 4 × 20 = 80 wide and 40
    // high, so centring puts its left edge 40 left of the rect's middle and its top 20 above it.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 421, 1204},
        {TextAnchor::MiddleCenter, 621 - 40, 1104 + 20},
        {TextAnchor::LowerRight, 821 - 80, 1004 + 40},
    };
    for (const Case& c : cases) {
        label.alignment = c.anchor;
        auto items = host.UI().BuildDrawList();
        ASSERT_EQ(items.size(), 1u);
        // The color tag splits the one line into two runs, "ab" and "cd".
        ASSERT_EQ(items[0].runs.size(), 2u);
        const UITextRun& first = items[0].runs[0];
        EXPECT_FLOAT_EQ(first.x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(first.y, c.y) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(first.width, 40);
        EXPECT_EQ(items[0].runs[1].text, "cd");
        EXPECT_EQ(items[0].runs[1].color, (Color{1, 0, 0, 1}));
    }
    // Truncation keeps only the lines that fit the rect's height.
    label.alignment = TextAnchor::UpperLeft;
    // Six lines need 240 and the rect has 200, so the sixth is left out.
    label.SetText("1\n2\n3\n4\n5\n6");
    label.verticalOverflow = VerticalWrapMode::Truncate;
    auto items = host.UI().BuildDrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].runs.size(), 5u);  // 5 × 40 = 200
}
