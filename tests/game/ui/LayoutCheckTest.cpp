// The layout check's line rule: a label whose rect leaves its text no way but to begin a line
// with a closing mark, end one with an opening mark or cut a word is reported; the lines the
// line breaker gives Chinese sentences in an ordinary rect are not. The fixed-advance
// measurer at size 40: an ideograph or a full-width mark is 40 wide, a Latin letter 20.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"
#include "tools/gallery/LayoutCheck.h"

namespace {

using engine::Label;

TEST(LayoutCheckTest, ALineThatBreaksTheChineseRulesIsReported) {
    testsupport::HeadlessHost host;
    testsupport::UiDriver ui(host);
    engine::GameObject& canvas = ui.Canvas();
    Label& label = ui.Box("textTip", canvas, {0, 0}, {100, 400}).AddComponent<Label>();
    label.fontSize = 40;
    auto problemAt = [&](const std::string& text, float width) {
        label.SetText(text);
        engine::RectOf(label.GetGameObject())->SetSizeDelta({width, 400});
        return gallery::LineBreakProblem(label);
    };
    struct Case {
        const char* text;
        float width;
        const char* problem;  // null: none
    };
    const Case cases[] = {
        {"拖动珠子，让三个相同的珠子连成一线！", 700, nullptr},
        {"本次战斗没有选择助战英雄，确定直接出战吗？", 820, nullptr},
        {"队长技：自身攻击提高300点（相当于20%）", 540, nullptr},
        {"<color=#FFD700>升到Lv.30</color>后可领取1200金币", 120, nullptr},
        {"Tap the bead, then drag it.", 200, nullptr},
        {"好好好", 1000, nullptr},
        // One mark a line: the rect is too narrow for the rules to be kept.
        {"！！！", 40, "its lines \"！\" and \"！\" break before a closing mark"},
        {"《《《", 40, "its lines \"《\" and \"《\" break after an opening mark"},
        {"Supercalifragilistic", 200, "its lines \"Supercalif\" and \"ragilistic\" break inside a word or a number"},
        {"好12345", 60, "its lines \"123\" and \"45\" break inside a word or a number"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> problem = problemAt(c.text, c.width);
        if (c.problem)
            EXPECT_EQ(problem, std::optional<std::string>(c.problem)) << c.text;
        else
            EXPECT_EQ(problem, std::nullopt) << c.text;
    }
}

}  // namespace
