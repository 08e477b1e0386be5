// The layout rules see what a player sees misdrawn: each small window below breaks one rule
// the way a window of the game did (a translucent popup, a strip over a hero's glyph, a badge
// over a caption, a list cell past its list's end, a toast over the screen's buttons, an
// amount's unit wrapped out of its field, a name over a lock's caption, a reward taller than
// its list ...) and
// is reported at the element that breaks it; a window drawn as the screens are meant to be
// drawn is reported for none of them.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/campaign/UIGuide.h"
#include "game/ui/UIWindowRegistry.h"
#include "game/ui/StandInArtMaker.h"
#include "game/ui/UIViewTemplates.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tools/gallery/LayoutCheck.h"

namespace {

using uitest::PlainCtrl;

// A page hides the windows beneath it while it is on top, so a page case has only its own children
// to clash with. Popup and strip cases use PlainCtrl, because their reports concern the window
// below.
struct PageCtrl : PlainCtrl {
    PageCtrl() { hideOtherScreenWhenThisOnTop = true; }
};

// Each window takes the template of its own name, which the tests write into the memory assets
// before opening it. UILayoutFixture serves both the popup and the strip cases; UILayoutUnder is
// the window beneath.
UITEST_WINDOW(UILayoutFixture, PlainCtrl)
UITEST_WINDOW(UILayoutPage, PageCtrl)
UITEST_WINDOW(UILayoutUnder, PlainCtrl)

// The view's own button, somewhere out of the way.
constexpr const char* kClose =
    R"({"name": "buttonClose", "kind": "button", "text": "x", "rect": {"anchor": "bottomleft", "pos": [40, 40], "size": [140, 120]}})";
// An element's badge (a circle with its glyph, 火): its mark is 0.62 of its side high.
constexpr const char* kBadgeSprite = "Assets/Art/Gameplay/Battle/Element/fire.png";

// One parameter of LayoutRulesTest: the piece of template to build and the report it must lead to.
struct Case {
    // Also becomes the test's name once its punctuation is replaced, so two cases must differ in
    // more than punctuation.
    const char* name;
    // The fixture window's template: a full-screen page ("page"), a popup over a mask ("popup")
    // or a window with neither over another window ("strip").
    const char* kind;
    // One or more JSON objects parted by commas, without brackets around them and without a comma
    // at the end: Open writes the brackets and adds a comma and the close button. It must not be
    // empty, or the array would begin with a comma.
    std::string children;
    // The element reported and what is said of it; both empty: no problem at all.
    std::string element, what;
};
// GoogleTest finds this function through the namespace of Case, so the two have to stay together.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// `rect` is pasted in as it is, so it must be a complete JSON object, and `name` must need no
// escaping. The size in `rect` decides whether the mark can be read: a badge of 160 has a mark of
// 0.62 × 160 = 99.2, one of 40 a mark of 24.8, which the report rounds to 25.
std::string Badge(const std::string& name, const std::string& rect) {
    return R"({"name": ")" + name + R"(", "kind": "icon", "sprite": ")" + kBadgeSprite + R"(", "rect": )" + rect + "}";
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The last case is the counterpart of the others: with `element` and `what` empty it allows no
// report at all, so a rule that becomes too strict fails there.
const std::vector<Case>& Cases() {
    // Some of the sizes: the gold field is 300 - 84 - 92 = 124 wide. "6.248万" at size 38 needs 5 ×
    // 19 + 38 = 133 and wraps; "5.6万" needs 95 and fits, yet its field is reported, since a
    // ResourceBar's field is judged by the amounts it may have to hold. The last list cell begins
    // 520 down and ends at 820 in a content 400 high. The reward is 270 high in a viewport of 150.
    static const std::vector<Case> cases = {
        {"a popup's panel at 90 % alpha over the mask", "popup",
         R"({"name": "card", "kind": "panel", "color": [0.18, 0.23, 0.31, 0.9], "rect": {"anchor": "center", "size": [900, 600]},
             "children": [{"name": "title", "kind": "label", "text": "获得奖励", "size": 60, "align": "center",
                           "rect": {"anchor": "top-fill", "pos": [0, -30], "size": [-100, 90]}}]})",
         "content/card", "is a translucent panel (alpha 0.90) over the window below"},
        {"a field's old name under a popup panel at 97 %", "page",
         R"({"name": "oldName", "kind": "label", "text": "苏清歌", "size": 52, "align": "center",
             "rect": {"anchor": "center", "size": [600, 120]}},
            {"name": "popupPanel", "kind": "panel", "color": [0.18, 0.23, 0.31, 0.97], "rect": {"anchor": "center", "size": [900, 500]},
             "children": [{"name": "typed", "kind": "label", "text": "Aster", "size": 48, "rect": {"anchor": "center", "size": [600, 100]}}]})",
         "content/popupPanel", "is a translucent panel (alpha 0.97) over content/oldName"},
        {"a picture whose address names nothing", "page",
         R"({"name": "art", "kind": "icon", "sprite": "Assets/Art/UI/Nowhere/Thing.png", "rect": {"anchor": "center", "size": [300, 300]}})",
         "content/art", "draws a plain panel: Assets/Art/UI/Nowhere/Thing.png names nothing known"},
        {"a level strip over the lower half of a glyph", "page",
         Badge("card", R"({"anchor": "center", "size": [200, 200]})") +
             R"(, {"name": "strip", "kind": "panel", "color": [0.08, 0.1, 0.14, 1], "rect": {"anchor": "center", "pos": [0, -60], "size": [200, 80]}})",
         "content/strip", "covers the mark \"火\" of content/card"},
        {"a touch area turned black over a portrait", "page",
         Badge("portrait", R"({"anchor": "center", "size": [150, 150]})") +
             R"(, {"name": "cover", "kind": "panel", "color": [0, 0, 0, 1], "rect": {"anchor": "center", "size": [150, 150]}})",
         "content/cover", "covers the mark \"火\" of content/portrait"},
        {"a reward range printed over its coin", "page",
         Badge("coin", R"({"anchor": "center", "size": [160, 160]})") +
             R"(, {"name": "range", "kind": "label", "text": "2000-3000", "size": 40, "align": "center", "wrap": false,
                  "rect": {"anchor": "center", "size": [200, 60]}})",
         "content/range", "its text is printed over the mark \"火\" of content/coin"},
        {"an element badge too small to read", "page", Badge("element", R"({"anchor": "center", "size": [40, 40]})"),
         "content/element", "its mark \"火\" is 25 units high, too small to read"},
        {"a badge over a tab's caption", "page",
         R"({"name": "tab", "kind": "button", "text": "领取礼物领取礼物", "size": 40, "rect": {"anchor": "center", "size": [340, 120]},
             "children": [{"name": "redDot", "rect": {"anchor": "right", "pos": [-10, 0], "size": [40, 40]},
                           "components": [{"type": "RedDot"}],
                           "children": [{"name": "dot", "rect": {"anchor": "fill"},
                                         "components": [{"type": "Image", "color": [0.9, 0.22, 0.2, 1], "raycastTarget": false}]}]}]})",
         "content/tab/redDot", "is a badge over the text of content/tab/Text"},
        {"a list's last cell past the end of its content", "page",
         R"({"name": "list", "rect": {"anchor": "center", "size": [1000, 600]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": true}, {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": "./content", "viewport": ".", "horizontal": false, "vertical": true}],
             "children": [{"name": "content", "rect": {"anchor": "top", "size": [1000, 400]},
                           "children": [{"name": "first", "kind": "panel", "rect": {"anchor": "topleft", "pos": [0, 0], "size": [1000, 300]}},
                                        {"name": "last", "kind": "panel", "rect": {"anchor": "topleft", "pos": [0, -520], "size": [1000, 300]}}]}]})",
         "content/list/content/last", "past the end of its list's content"},
        {"two add-friend buttons on one screen", "page",
         R"({"name": "buttonAddFriend", "kind": "button", "text": "添加好友", "size": 40, "rect": {"anchor": "top", "pos": [-300, -300], "size": [300, 120]}},
            {"name": "buttonAddFriend_Page", "kind": "button", "text": "添加好友", "size": 40, "rect": {"anchor": "top", "pos": [300, -300], "size": [300, 120]}})",
         "content/buttonAddFriend_Page", "bears the caption \"添加好友\" of content/buttonAddFriend again"},
        {"a slider's track in its panel's colour", "page",
         R"({"name": "settings", "kind": "panel", "style": "dark", "rect": {"anchor": "center", "size": [900, 300]},
             "children": [{"name": "slider", "rect": {"anchor": "center", "size": [600, 120]},
                           "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": true},
                                          {"type": "Slider", "targetGraphic": "./handle", "fillRect": "./track/fill", "handleRect": "./handle", "value": 0.5}],
                           "children": [{"name": "track", "kind": "panel", "style": "dark", "rect": {"anchor": "middle-fill", "size": [-60, 30]},
                                         "children": [{"name": "fill", "kind": "panel", "color": [0.21, 0.42, 0.71, 1], "rect": {"anchor": "fill"}}]},
                                        {"name": "handle", "kind": "panel", "color": [0.95, 0.96, 0.97, 1], "rect": {"anchor": "left", "size": [60, 100]}}]}]})",
         "content/settings/slider/track", "is a slider's track that does not show against content/settings"},
        {"a toast over the buttons of the window below", "strip",
         R"({"name": "toast", "kind": "button", "style": "plain", "rect": {"anchor": "top", "pos": [0, -300], "size": [1040, 220]}})",
         "content/toast", "lies over UILayoutUnder/content/buttonQuest of the window below"},
        {"a top bar's gold whose unit wraps out of its one-line field", "page",
         R"({"name": "goldBar", "kind": "panel", "style": "dark", "rect": {"anchor": "top", "pos": [0, -300], "size": [300, 84]},
             "children": [{"name": "textNum", "kind": "label", "text": "6.248万", "size": 38, "align": "right",
                           "rect": {"anchor": "fill", "inset": [84, 0, 92, 0]}}]})",
         "content/goldBar/textNum", "is a one-line field (84 high at size 38) whose text \"6.248万\" wraps onto 2 lines"},
        {"a top bar's gold field too narrow for four figures and a unit", "page",
         R"({"name": "goldBar", "kind": "panel", "style": "dark", "rect": {"anchor": "top", "pos": [0, -300], "size": [300, 84]},
             "components": [{"type": "ResourceBar", "textNum": "./textNum", "rewardType": 3, "rewardParam": 4}],
             "children": [{"name": "textNum", "kind": "label", "text": "5.6万", "size": 38, "align": "right",
                           "rect": {"anchor": "fill", "inset": [84, 0, 92, 0]}}]})",
         "content/goldBar/textNum", "is an amount field 124 wide that cannot hold"},
        {"a locked icon's name printed over its lock's caption", "page",
         R"({"name": "lock", "kind": "panel", "style": "dark", "rect": {"anchor": "center", "size": [348, 214]},
             "children": [{"name": "lockName", "kind": "label", "text": "装备", "size": 44, "align": "center",
                           "rect": {"anchor": "bottom-fill", "pos": [0, 10], "size": [-20, 60]}},
                          {"name": "lockText", "kind": "label", "text": "未开放", "size": 40, "align": "center",
                           "rect": {"anchor": "bottom", "pos": [0, 4], "size": [300, 56]}}]})",
         "content/lock/lockText", "its text \"未开放\" is printed over the text \"装备\" of content/lock/lockName"},
        {"an achievement row's reward taller than its reward list", "page",
         R"({"name": "rewardList", "rect": {"anchor": "center", "size": [780, 150]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": true}, {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": "./content", "viewport": ".", "horizontal": false, "vertical": true}],
             "children": [{"name": "content", "rect": {"anchor": "top", "size": [780, 270]},
                           "children": [{"name": "reward", "kind": "panel", "rect": {"anchor": "topleft", "pos": [0, 0], "size": [220, 270]}}]}]})",
         "content/rewardList/content/reward", "longer than its list's viewport"},
        {"a list cell's amount below the cell", "page",
         R"({"name": "list", "rect": {"anchor": "center", "size": [1000, 600]},
             "components": [{"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": true}, {"type": "RectMask2D"},
                            {"type": "ScrollRect", "content": "./content", "viewport": ".", "horizontal": false, "vertical": true}],
             "children": [{"name": "content", "rect": {"anchor": "top", "size": [1000, 600]},
                           "children": [{"name": "row", "kind": "panel", "rect": {"anchor": "topleft", "pos": [0, 0], "size": [1000, 150]},
                                         "children": [{"name": "amount", "kind": "label", "text": "×20", "size": 40, "wrap": false,
                                                       "rect": {"anchor": "bottomleft", "pos": [20, -40], "size": [200, 60]}}]}]}]})",
         "content/list/content/row", "whose text \"×20\" of amount"},
        {"a popup drawn as the screens are", "popup",
         R"({"name": "card", "kind": "panel", "rect": {"anchor": "center", "size": [1000, 900]},
             "children": [{"name": "title", "kind": "label", "text": "获得新英雄", "size": 60, "align": "center",
                           "rect": {"anchor": "top-fill", "pos": [0, -30], "size": [-100, 90]}},
                          {"name": "badge", "kind": "icon", "sprite": "Assets/Art/Gameplay/Battle/Element/fire.png",
                           "rect": {"anchor": "center", "size": [160, 160]}},
                          {"name": "count", "kind": "label", "text": "5", "size": 28, "align": "right", "wrap": false,
                           "rect": {"anchor": "center", "pos": [60, -64], "size": [40, 32]}},
                          {"name": "shade", "kind": "panel", "color": [0, 0, 0, 0.6], "rect": {"anchor": "center", "size": [160, 160]}},
                          {"name": "buttonOK", "kind": "button", "style": "confirm", "text": "确定",
                           "rect": {"anchor": "bottom", "pos": [0, 40], "size": [360, 130]}}]})",
         "", ""},
    };
    return cases;
}

// Runs its test body once for each Case. UiTest supplies the host and the opening of windows,
// WithParamInterface the GetParam that hands over the case.
class LayoutRulesTest : public uitest::UiTest, public testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function; the macro makes
        // this one stop as well, before it uses a host that is not ready.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        game::StandInArtMaker::Install(engine::AssetCatalogue::Current());
        // The same size is handed to CheckLayout in the test, and the two have to be changed
        // together.
        host.Screen().SetSize(1242, 2208);
    }

    // The fixture window of the case's kind, opened with the case's children and the view's
    // button; null (the failure recorded) when it did not load.
    game::IUIView* Open(const Case& c) {
        // `kind` is a plain character pointer; wrapping it in a string compares the text and not
        // the address.
        const bool page = std::string(c.kind) == "page";
        const std::string name = page ? "UILayoutPage" : "UILayoutFixture";
        // Only the "view" object is closed here. The window object stays open for the optional
        // keys that follow and is closed by the last "]}" below. The view type has to match the
        // controller the window class was declared with: PageCtrl for UILayoutPage, PlainCtrl for
        // UILayoutFixture.
        std::string window = R"({"name": ")" + name + R"(", "kind": "window", "view": {"type": ")" + (page ? "PageCtrl" : "PlainCtrl") + "\"}";
        if (page) window += R"(, "screen": true)";
        // A strip gets neither "screen" nor "mask", which leaves it a bare window above
        // UILayoutUnder.
        if (std::string(c.kind) == "popup") window += R"(, "mask": true)";
        // The template must be in place before OpenLoaded asks for the window. For a page it
        // reads: name UILayoutPage, kind window, view PageCtrl, screen true, then the case's
        // children followed by the close button.
        host.MemoryAssets().Add(game::UIViewTemplates::Address(name), window + R"(, "children": [)" + c.children + ", " + kClose + "]}");
        // The two window types have no common pointer type of their own for the conditional, so
        // one branch is cast to the base and the other converts to it.
        game::IUIView* shown = page ? static_cast<game::IUIView*>(OpenLoaded<UILayoutPage>()) : OpenLoaded<UILayoutFixture>();
        // A window can exist and still have failed to load, so both are tested. ADD_FAILURE is
        // used because a fatal assertion cannot stand in a function that returns a value; the
        // caller has to check for null.
        if (!shown || shown->LoadFailed()) {
            ADD_FAILURE() << name << " did not load";
            return nullptr;
        }
        host.RunFrames(3);
        return shown;
    }
};

TEST_P(LayoutRulesTest, TheRuleBrokenIsReportedAtItsElement) {
    const Case& c = GetParam();
    // Opened before the fixture so that it lies beneath it. Measured from the top edge, the toast
    // covers 300 to 520 and reaches 520 to either side of the middle; the quest button takes 360
    // to 480, from 100 to 200 + 100 = 300 right of the middle, and so falls wholly under it.
    if (std::string(c.kind) == "strip") {
        // The screen below: its quest button where the toast falls.
        host.MemoryAssets().Add(game::UIViewTemplates::Address("UILayoutUnder"),
                                std::string(R"({"name": "UILayoutUnder", "kind": "window", "view": {"type": "PlainCtrl"}, "children": [
            {"name": "buttonQuest", "kind": "button", "text": "前往", "rect": {"anchor": "top", "pos": [200, -360], "size": [200, 120]}}, )") +
                                    kClose + "]}");
        ASSERT_NE(OpenLoaded<UILayoutUnder>(), nullptr);
    }
    game::IUIView* window = Open(c);
    ASSERT_NE(window, nullptr);

    // Each report is joined into one "element: what" string, so that a single matcher can test
    // both halves and a failure prints the whole list.
    std::vector<std::string> problems;
    for (const auto& p : gallery::CheckLayout(*window, {1242, 2208})) problems.push_back(p.element + ": " + p.what);
    // The clean case must bring no report, not even one about the close button added to every
    // fixture. It returns here because an empty element would leave the matcher below looking for
    // a path that is only ": ".
    if (c.element.empty()) {
        EXPECT_THAT(problems, testing::IsEmpty());
        return;
    }
    // One and the same report has to match both the element and the wording, while further reports
    // beside it are allowed. The ": " marks the end of the path, so a report on content/tab/redDot
    // cannot pass for one on content/tab.
    EXPECT_THAT(problems, testing::Contains(testing::AllOf(testing::StartsWith(c.element + ": "), testing::HasSubstr(c.what))));
}

// The tutorial's box over the quest it points at: reported at the box, with the text it
// covers; the same box away from the quest's panel is not.
class GuideBoxRuleTest : public uitest::UiTest {};

TEST_F(GuideBoxRuleTest, TheGuidesBoxOverTheTextOfWhatItPointsAtIsReported) {
    ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
    game::StandInArtMaker::Install(engine::AssetCatalogue::Current());
    host.Screen().SetSize(1242, 2208);
    // The guide is a window of the game and not one of the fixtures declared above, so it is
    // registered here before it is opened.
    game::UIWindowRegistry::Instance().Register<game::UIGuide>();
    // The panel's middle is 500 above the screen's, and at 220 high it spans 390 to 610. Its text,
    // 70 high, takes 465 to 535, so a box placed at height 500 falls on it. The button stands at
    // the right end of the same panel, apart from the text.
    host.MemoryAssets().Add(game::UIViewTemplates::Address("UILayoutUnder"),
                            std::string(R"({"name": "UILayoutUnder", "kind": "window", "view": {"type": "PlainCtrl"}, "children": [
        {"name": "questPanel", "kind": "panel", "rect": {"anchor": "center", "pos": [0, 500], "size": [1000, 220]},
         "children": [{"name": "textQuest", "kind": "label", "text": "击败遗迹守卫", "size": 44, "wrap": false,
                       "rect": {"anchor": "left", "pos": [40, 0], "size": [520, 70]}},
                      {"name": "buttonGo", "kind": "button", "style": "confirm", "text": "前往",
                       "rect": {"anchor": "right", "pos": [-40, 0], "size": [300, 130]}}]}, )") +
                                kClose + "]}");
    // Opened before the guide, which has to lie on top for its box to cover anything here.
    auto* under = OpenLoaded<UILayoutUnder>();
    ASSERT_NE(under, nullptr);
    auto* guide = OpenLoaded<game::UIGuide>();
    ASSERT_NE(guide, nullptr);
    const engine::GameObject* go = under->PanelRoot()->FindDescendant("buttonGo");
    ASSERT_NE(go, nullptr);
    const engine::Rect button = engine::RectOf(*go)->WorldRect();
    // The rect gives a corner and a size, while the centre is passed on here, so half the size is
    // added: a button with its corner at 100 and a width of 300 is circled around 250.
    guide->CircleRect({button.x + button.width / 2, button.y + button.height / 2, button.width, button.height});

    // The guide keeps its box off what it points at; the rule is checked with the box set
    // where a step could still put it.
    engine::GameObject* explain = guide->PanelRoot()->FindDescendant("explain");
    ASSERT_NE(explain, nullptr);
    // Puts the box at height `y`, lets the guide run and returns what the check says of it, so the
    // covering and the clear position go through the same steps.
    auto problems = [&](float y) {
        guide->ShowExplain("点击前往，去击败遗迹守卫", y);
        // Has to come after ShowExplain, which places the box itself and would otherwise undo this
        // position.
        engine::RectOf(*explain)->SetAnchoredPosition({0, y});
        host.RunFrames(2);
        std::vector<std::string> found;
        // The check is given the guide alone, yet it also looks at the window beneath: the text
        // expected below is named with UILayoutUnder at the head of its path.
        for (const auto& p : gallery::CheckLayout(*guide, {1242, 2208})) found.push_back(p.element + ": " + p.what);
        return found;
    };
    // Both parts must stand in the same report: the box as the culprit and the quest's text, with
    // its full path, as what it covers.
    EXPECT_THAT(problems(500), testing::Contains(testing::AllOf(testing::StartsWith("content/explain: is the guide's box"),
                                                                testing::HasSubstr("\"击败遗迹守卫\" of UILayoutUnder/content/questPanel/textQuest"))));
    // At -300 the box is 800 lower than before, well below the panel, whose lower edge is at 390.
    // Only the rule about the guide's box must stay silent; other reports would not fail the test.
    EXPECT_THAT(problems(-300), testing::Not(testing::Contains(testing::HasSubstr("the guide's box"))));
}

// Makes one test of each case and names it after the case, so that a failure, or a filter on the
// command line, points at the rule concerned.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutRulesTest, testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in these names, and no name twice.
    // "a popup's panel at 90 % alpha" becomes "a_popup_s_panel_at_90___alpha". The cast is needed
    // because isalnum is undefined for negative values, which a plain char can hold.
    for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

}  // namespace
