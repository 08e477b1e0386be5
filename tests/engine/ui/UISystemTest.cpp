/*
 * Checks what BuildDrawList gives for a tree of canvases: the order of items, which are left out,
 * and the colour and clip each one carries. The list can be built straight from the scene without
 * stepping a frame, and a frame hands the same items to the renderer. Templates are covered as
 * well: a JSON tree is read once and instantiated twice, and references between components must
 * land inside the copy that holds them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/TemplateReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UISystem.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.objectName);
    return out;
}
}  // namespace

TEST(UISystemTest, LayersDrawByCanvasOrderThenHierarchy) {
    HeadlessHost host;
    UiDriver ui(host);
    // The canvases are made in the order 10000, 2003, 1000, so a list in order of creation would
    // not pass.
    GameObject& top = ui.Canvas("top", 10000);
    ui.Box("blocker", top, {0, 0}, {10, 10}).AddComponent<Image>();
    GameObject& window = ui.Canvas("window", 2003);
    ui.Box("background", window, {0, 0}, {10, 10}).AddComponent<Image>();
    GameObject& panel = ui.Box("panel", window, {0, 0}, {10, 10});
    panel.AddComponent<Image>();
    ui.Box("child", panel, {0, 0}, {10, 10}).AddComponent<Image>();
    GameObject& popup = ui.Box("popup", window, {0, 0}, {10, 10});  // a nested canvas raised above the top layer
    auto& nested = popup.AddComponent<Canvas>();
    ui.Box("popupImage", popup, {0, 0}, {10, 10}).AddComponent<Image>();
    ui.Box("last", window, {0, 0}, {10, 10}).AddComponent<Image>();
    GameObject& main = ui.Canvas("main", 1000);
    ui.Box("mainImage", main, {0, 0}, {10, 10}).AddComponent<Image>();

    // Order 1000 comes first, then 2003, then 10000. Within a window a parent is drawn before its
    // children and siblings follow in order, so later items cover earlier ones. The nested canvas
    // does not override sorting yet, so popupImage keeps its place in the hierarchy, between child
    // and last.
    EXPECT_EQ(Names(host.UI().BuildDrawList()),
              (std::vector<std::string>{"mainImage", "background", "panel", "child", "popupImage", "last", "blocker"}));
    nested.overrideSorting = true;
    nested.sortingOrder = 20000;
    // With its own order of 20000 the nested canvas leaves the window's sequence and is drawn
    // after the 10000 layer, though it is still a child of the window.
    EXPECT_EQ(Names(host.UI().BuildDrawList()),
              (std::vector<std::string>{"mainImage", "background", "panel", "child", "last", "blocker", "popupImage"}));

    // Hidden: a disabled canvas, an inactive object, a disabled graphic.
    window.GetComponent<Canvas>()->SetEnabled(false);
    main.SetActive(false);
    top.FindChild("blocker")->GetComponent<Image>()->SetEnabled(false);
    // popupImage survives although its window's canvas is disabled: the nested canvas is enabled
    // itself and sorts on its own. Hiding a whole branch takes SetActive, as for main.
    EXPECT_EQ(Names(host.UI().BuildDrawList()), std::vector<std::string>{"popupImage"});

    host.Step();  // the frame pass hands the same list to the renderer after the camera views
    EXPECT_EQ(Names(host.Renderer().LastFrame().ui), std::vector<std::string>{"popupImage"});
}

TEST(UISystemTest, GroupsFadeAndMasksClipWhatIsDrawn) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& window = ui.Box("window", canvas, {0, 0}, {400, 400});
    window.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& view = ui.Box("view", window, {0, 0}, {200, 200});
    view.AddComponent<CanvasGroup>().alpha = 0.5f;
    view.AddComponent<RectMask2D>();
    Image& image = ui.Box("image", view, {150, 0}, {200, 100}).AddComponent<Image>();
    image.color = Color{1, 0, 0, 0.8f};
    Label& label = ui.Box("label", view, {0, 0}, {200, 100}).AddComponent<Label>();
    label.SetText("x");
    label.color = Color::Black();

    auto items = host.UI().BuildDrawList();
    ASSERT_EQ(items.size(), 2u);
    // Alphas of nested groups multiply: 0.5 × 0.5 = 0.25, so the image's 0.8 becomes 0.2 and the
    // opaque label 0.25. Red and black stay as they were, since groups touch alpha only. Items
    // follow sibling order, image first.
    EXPECT_EQ(items[0].vertices[0].color, (Color{1, 0, 0, 0.8f * 0.25f}));
    EXPECT_EQ(items[1].runs[0].color, (Color{0, 0, 0, 0.25f}));
    for (const auto& item : items) {
        EXPECT_TRUE(item.clipped);
        // The clip is the mask's own rect in screen space, 200 × 200 round the centre (621, 1104).
        // The image spans x 671 to 871, so everything right of 721 is cut.
        EXPECT_EQ(item.clip, (Rect{621 - 100, 1104 - 100, 200, 200}));
    }
    // The image sticks out of the mask; its vertices are where it is, the clip cuts it.
    EXPECT_FLOAT_EQ(items[0].vertices[2].position.x, 621 + 250);
}

TEST(UISystemTest, TemplatesNameTheComponentsAndCopiesPointAtTheirOwnParts) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    Json json = Json::parse(R"({
      "name": "UIShop",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
        { "name": "buttonBuy",
          "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 100], "sizeDelta": [300, 120] },
            { "type": "Button", "targetGraphic": "buttonBuy/face", "interactable": false } ],
          "children": [
            { "name": "face", "components": [ { "type": "RectTransform" }, { "type": "Image", "color": "#FF8800" } ] },
            { "name": "text", "components": [ { "type": "RectTransform" },
                { "type": "Label", "text": "购买", "fontSize": 48, "alignment": "MiddleCenter", "raycastTarget": false } ] } ] },
        { "name": "list",
          "components": [ { "type": "RectTransform", "sizeDelta": [600, 800] }, { "type": "RectMask2D" },
                          { "type": "ScrollRect", "content": "list/content", "horizontal": false, "movementType": "Clamped" } ],
          "children": [ { "name": "content", "components": [ { "type": "RectTransform", "sizeDelta": [600, 2000] } ] } ] }
      ]
    })");
    std::vector<AssetNeed> needs;
    auto tree = TemplateReader::Read(json, "Assets/Prefabs/UI/UIShop.prefab", &needs);
    // Both copies come from one tree, so a reference that still pointed at the tree or at the
    // first copy would show up in the second, which is the one checked below.
    GameObject& a = host.Scene().Instantiate(*tree, &canvas);
    GameObject& b = host.Scene().Instantiate(*tree, &canvas);

    Button* buy = b.FindChild("buttonBuy")->GetComponent<Button>();
    ASSERT_TRUE(buy);
    // The path "buttonBuy/face" starts at the template's root, not at the node holding the Button,
    // and names a child that appears later in the JSON than the Button itself.
    EXPECT_EQ(buy->targetGraphic.Get(), b.FindChild("buttonBuy/face")->GetComponent<Image>());
    EXPECT_NE(buy->targetGraphic.Get(), a.FindChild("buttonBuy/face")->GetComponent<Image>());
    EXPECT_FALSE(buy->Interactable());
    // The template sets interactable to false, and the disabled tint must already show without a
    // state change or a frame in between.
    EXPECT_EQ(buy->targetGraphic->Tint(), buy->colors.disabledColor);
    ScrollRect* list = b.FindChild("list")->GetComponent<ScrollRect>();
    EXPECT_EQ(list->content.Get(), RectOf(*b.FindChild("list/content")));
    EXPECT_EQ(list->movementType, MovementType::Clamped);
    Label* text = b.FindChild("buttonBuy/text")->GetComponent<Label>();
    EXPECT_EQ(text->Text(), "购买");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    // Anchor and pivot are both at the bottom middle, so the button stands 100 above the screen's
    // lower edge and reaches 150 to either side of x 621. The scale is 1 on this screen.
    EXPECT_EQ(RectOf(*b.FindChild("buttonBuy"))->WorldRect(), (Rect{621 - 150, 100, 300, 120}));

    // A reference to a node that is not there is a template error, not a silent null.
    Json bad = Json::parse(R"({ "name": "w", "components": [ { "type": "RectTransform" },
        { "type": "ScrollRect", "content": "missing" } ] })");
    EXPECT_THROW(TemplateReader::Read(bad, "bad", nullptr), TemplateError);
}
