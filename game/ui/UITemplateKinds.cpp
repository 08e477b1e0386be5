/*
 * Expands the short node kinds of the interface templates into plain nodes with a rect, components
 * and children. Each kind is a function from Json to Json: Base copies the keys that the kind does
 * not use itself, the function builds its own components and children, and Prepend puts these
 * before the given ones. Larger kinds are put together from the smaller builders, as a window is
 * from labels, buttons and bars. Components refer to nodes by relative paths such as "./Text", so
 * the child names written here must match those paths. RegisterUITemplateKinds has to run before
 * templates that use these kinds are expanded.
 */
#include "game/ui/UITemplateKinds.h"

#include <string>
#include <vector>

#include "engine/scene/TemplateExpander.h"
#include "engine/scene/TemplateReader.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstReward.h"
#include "game/core/Paths.h"

namespace game {

namespace {

using engine::Json;
using TR = engine::TemplateReader;

// The palette of the placeholder screens.
const Json kCanvas = {0.106, 0.133, 0.188, 1};
const Json kPanel = {0.180, 0.227, 0.306, 1};
const Json kPanelDark = {0.122, 0.153, 0.212, 1};
const Json kPanelLight = {0.243, 0.298, 0.392, 1};
const Json kBar = {0.141, 0.176, 0.243, 1};
const Json kButton = {0.212, 0.424, 0.706, 1};
const Json kConfirm = {0.180, 0.604, 0.322, 1};
const Json kDanger = {0.722, 0.231, 0.231, 1};
const Json kPlain = {0.290, 0.349, 0.447, 1};
const Json kClear = {0, 0, 0, 0};
const Json kText = {0.949, 0.957, 0.973, 1};
const Json kTabSelected = {0.949, 0.690, 0.224, 1};
const Json kBadge = {0.898, 0.224, 0.208, 1};
const Json kMask = {0, 0, 0, 0.6};

// These lay out the top bar. The back button starts 40 units in and is kBackSize + 40 = 160 wide,
// so it ends at 200; a left-aligned title starts at 40 + 120 + 60 = 220, which leaves a gap of 20.
constexpr float kTopBarHeight = 170;
constexpr float kBackSize = 120;
constexpr float kSafeInset = 40;

// The node without the kind's own keys, with its components and children kept for later.
Json Base(const Json& node, std::initializer_list<const char*> own) {
    // Keys outside `own`, such as name, rect and active, pass through unchanged. A key that a kind
    // newly reads must therefore be added to its list, or it also lands in the expanded node. Both
    // arrays exist afterwards, even when the node gave none.
    Json out = Json::object();
    for (const auto& [key, value] : node.items()) {
        bool mine = key == "kind";
        for (const char* o : own) mine = mine || key == o;
        if (!mine) out[key] = value;
    }
    if (!out.contains("components")) out["components"] = Json::array();
    if (!out.contains("children")) out["children"] = Json::array();
    return out;
}

// Components and children given with a kind come after the kind's own.
void Prepend(Json& out, const char* key, Json first) {
    // Both lists must be arrays. With [Image] as `first` and [A, B] given, the result is [Image,
    // A, B]. A second call for the same key would put its items before those of the first.
    Json& list = out[key];
    Json merged = std::move(first);
    for (auto& item : list) merged.push_back(item);
    list = std::move(merged);
}

// An explicit "color" is copied unchecked and wins over the colour of a style.
Json ColourOf(const Json& node, const Json& fallback) {
    auto it = node.find("color");
    return it != node.end() ? *it : fallback;
}

std::string AlignmentOf(const Json& node, const char* fallback) {
    static const std::vector<std::pair<std::string, std::string>> names = {
        {"left", "MiddleLeft"},
        {"center", "MiddleCenter"},
        {"right", "MiddleRight"},
        {"top", "UpperCenter"},
        {"topleft", "UpperLeft"},
        {"topright", "UpperRight"},
        {"bottom", "LowerCenter"},
        {"bottomleft", "LowerLeft"},
        {"bottomright", "LowerRight"},
    };
    // The fallback goes through the table too, so callers may pass short names: "left" becomes
    // "MiddleLeft". A name that is not in the table, such as "UpperLeft", comes back unchanged,
    // and so does a misspelt one.
    std::string a = TR::String(node, "align", fallback);
    for (const auto& [name, anchor] : names)
        if (a == name) return anchor;
    return a;  // an engine name given as it is
}

// A label component with its caption component (the text id) where one is given.
Json LabelComponents(const Json& node, float defaultSize, const char* defaultAlign) {
    // Reads only the text keys of `node`, so a button or tab can pass its whole node. The label
    // takes no raycast, which leaves touches to the control it lies on.
    Json label = {{"type", "Label"},
                  {"text", TR::String(node, "text")},
                  {"fontSize", TR::Float(node, "size", defaultSize)},
                  {"color", ColourOf(node, kText)},
                  {"alignment", AlignmentOf(node, defaultAlign)},
                  {"horizontalOverflow", TR::Bool(node, "wrap", true) ? "Wrap" : "Overflow"},
                  {"verticalOverflow", "Truncate"},
                  {"richText", TR::Bool(node, "rich", true)},
                  {"raycastTarget", false}};
    if (TR::Bool(node, "bold", false)) label["fontStyle"] = "Bold";
    Json components = Json::array({label});
    // The caption is a second component beside the label, and the id is copied as given. A node
    // may have both "text" and "caption".
    if (auto it = node.find("caption"); it != node.end()) components.push_back({{"type", "TextCaption"}, {"textId", *it}});
    return components;
}

Json FillRect() { return {{"anchor", "fill"}}; }

// `from` supplies the text keys only; the name and rect come from the arguments, so a child does
// not take over its parent's. A "size" or "align" in `from` wins over the two defaults passed
// here.
Json LabelNode(const std::string& name, const Json& from, float size, const char* align, Json rect = FillRect()) {
    Json node = {{"name", name}, {"rect", std::move(rect)}, {"components", LabelComponents(from, size, align)}};
    return node;
}

// Unknown names get the same colour as "primary", which has no case of its own.
Json ButtonColour(const std::string& style) {
    if (style == "confirm") return kConfirm;
    if (style == "danger") return kDanger;
    if (style == "plain") return kPlain;
    if (style == "clear") return kClear;
    return kButton;
}

// The default style "panel" and unknown names both end at kPanel.
Json PanelColour(const std::string& style) {
    if (style == "dark") return kPanelDark;
    if (style == "light") return kPanelLight;
    if (style == "clear") return kClear;
    if (style == "bar") return kBar;
    return kPanel;
}

// A clear image (a touch area over other pictures) draws the empty picture, which shows
// nothing whatever alpha a fade gives it; a plain image faded in would be a black square.
Json ClearPicture(Json image, const std::string& style) {
    // The style decides, not the colour: an explicit colour with alpha 0 does not bring in the
    // empty picture, and a "clear" image given an explicit colour still does.
    if (style == "clear") image["sprite"] = Paths::EMPTY_PATH;
    return image;
}

// A panel lets touches through unless "raycast" is set, so a purely decorative panel does not
// block what lies under it.
Json Panel(const Json& node) {
    Json out = Base(node, {"style", "color", "raycast"});
    const std::string style = TR::String(node, "style", "panel");
    Prepend(out, "components",
            Json::array({ClearPicture({{"type", "Image"},
                                       {"color", ColourOf(node, PanelColour(style))},
                                       {"raycastTarget", TR::Bool(node, "raycast", false)}},
                                      style)}));
    return out;
}

Json Label(const Json& node) {
    Json out = Base(node, {"caption", "text", "size", "align", "color", "bold", "wrap", "rich"});
    Prepend(out, "components", LabelComponents(node, 40, "left"));
    return out;
}

Json Icon(const Json& node) {
    Json out = Base(node, {"sprite", "color", "raycast", "stretch"});
    // clang-format off
    Json image = {{"type", "Image"}, {"color", ColourOf(node, Json{1, 1, 1, 1})}, {"preserveAspect", !TR::Bool(node, "stretch", false)},
                  {"raycastTarget", TR::Bool(node, "raycast", false)}};
    // clang-format on
    if (auto sprite = TR::String(node, "sprite"); !sprite.empty()) image["sprite"] = sprite;
    // "sprite" is set only when a name is given; an icon without one has no such key at all. The
    // picture keeps its proportions unless "stretch" is set.
    Prepend(out, "components", Json::array({image}));
    return out;
}

// A red dot in the parent's upper right corner; its holder shows the dot in state 1.
Json Badge(const Json& node) {
    Json out = Base(node, {});
    // A given rect replaces this one whole, not key by key. The default is a 40 × 40 dot set 4
    // units in from the right and 4 down from the top.
    if (!out.contains("rect")) out["rect"] = {{"anchor", "topright"}, {"pos", {-4, -4}}, {"size", {40, 40}}};
    if (!out.contains("name")) out["name"] = "redDot";
    // The first entry of "show" is state 0 and lists nothing; the second is state 1 and lists
    // "./dot". That path needs the child's name below, and the child starts inactive to agree with
    // state 0.
    Prepend(out, "components",
            Json::array({{{"type", "CompositeStateHolder"}, {"show", Json::array({Json::array(), Json::array({"./dot"})})}},
                         {{"type", "RedDot"}, {"redDotState", "."}}}));
    Prepend(out, "children",
            Json::array({{{"name", "dot"},
                          {"active", false},
                          {"rect", FillRect()},
                          {"components", Json::array({{{"type", "Image"}, {"color", kBadge}, {"raycastTarget", false}}})}}}));
    return out;
}

// Only the name differs from a plain badge; the default corner rect applies.
Json BadgeNamed(const std::string& name) { return Badge(Json{{"name", name}}); }

Json Button(const Json& node) {
    Json out = Base(node, {"style", "caption", "text", "size", "icon", "color", "state", "badge", "align"});
    // Switches the component type from Button to StateButton; picture, text and badge are built
    // the same way for both. The image always takes raycasts, whatever the style, because the
    // button is touched through it.
    const bool state = TR::Bool(node, "state", false);
    const std::string style = TR::String(node, "style", "primary");
    Json components = Json::array({ClearPicture({{"type", "Image"}, {"color", ColourOf(node, ButtonColour(style))}, {"raycastTarget", true}}, style),
                                   {{"type", state ? "StateButton" : "Button"}, {"targetGraphic", "."}}});
    Prepend(out, "components", components);
    // Collected in the order icon, text, badge, and the node's own children follow. Each is made
    // only when its key is present. For the text the key alone is enough, even with an empty
    // string. "size" is the font size here; the button's extent comes from its rect.
    Json children = Json::array();
    if (auto sprite = TR::String(node, "icon"); !sprite.empty())
        children.push_back({{"name", "Icon"},
                            {"rect", {{"anchor", "fill"}, {"inset", {12, 12, 12, 12}}}},
                            // clang-format off
                            {"components", Json::array({{{"type", "Image"}, {"sprite", sprite}, {"preserveAspect", true},
                                                         {"raycastTarget", false}}})}});
                            // clang-format on
    if (node.contains("caption") || node.contains("text"))
        children.push_back(LabelNode("Text", node, TR::Float(node, "size", 44), "center",
                                     {{"anchor", "fill"}, {"inset", {8, 4, 8, 4}}}));
    if (auto badge = TR::String(node, "badge"); !badge.empty()) children.push_back(BadgeNamed(badge));
    Prepend(out, "children", children);
    return out;
}

// One tab: a state button with a normal and a selected look.
Json Tab(const Json& tab, size_t index, size_t count, bool vertical, float gap) {
    // Tabs share the parent's length equally. The second of four (index 1) runs from 0.25 to 0.5.
    // In a vertical list the heights are turned over, since y grows upwards: that tab gets 1 - 0.5
    // = 0.5 to 1 - 0.25 = 0.75, and the first tab is at the top.
    const float from = static_cast<float>(index) / static_cast<float>(count);
    const float to = static_cast<float>(index + 1) / static_cast<float>(count);
    Json rect = vertical ? Json{{"min", {0, 1 - to}}, {"max", {1, 1 - from}}}
                         : Json{{"min", {from, 0}}, {"max", {to, 1}}};
    rect["anchor"] = "fill";
    // Half the gap goes on either side along the tab direction: a gap of 12 gives insets of 6, so
    // neighbours are 12 apart and the outer tabs stay 6 from the ends.
    rect["inset"] = vertical ? Json{0, gap / 2, 0, gap / 2} : Json{gap / 2, 0, gap / 2, 0};
    Json node = Base(tab, {"caption", "text", "badge", "icon", "size"});
    // Replaces any rect that the tab gave itself, as the position follows from its index.
    node["rect"] = rect;
    // The first state is kPlain with kText lettering, the second kButton with kTabSelected. Both
    // colour "./Text", so the Text child below is made even for a tab without a caption. The image
    // starts in the colour of the first state.
    Prepend(node, "components",
            Json::array({{{"type", "Image"}, {"color", kPlain}, {"raycastTarget", true}},
                         {{"type", "StateButton"}, {"targetGraphic", "."}, {"stateHolder", "."}, {"toggle", true}},
                         {{"type", "CompositeStateHolder"},
                          {"states", Json::array({{{"properties", Json::array({{{"targetType", 101}, {"target", "."}, {"color", kPlain}},
                                                                               {{"targetType", 300}, {"target", "./Text"}, {"color", kText}}})}},
                                                  {{"properties", Json::array({{{"targetType", 101}, {"target", "."}, {"color", kButton}},
                                                                               {{"targetType", 300}, {"target", "./Text"}, {"color", kTabSelected}}})}}})}}}));
    Json children = Json::array();
    if (auto sprite = TR::String(tab, "icon"); !sprite.empty())
        children.push_back({{"name", "Icon"},
                            {"rect", {{"anchor", "top"}, {"pos", {0, -12}}, {"size", {90, 90}}}},
                            // clang-format off
                            {"components", Json::array({{{"type", "Image"}, {"sprite", sprite}, {"preserveAspect", true},
                                                         {"raycastTarget", false}}})}});
                            // clang-format on
    children.push_back(LabelNode("Text", tab, TR::Float(tab, "size", 40), "center",
                                 {{"anchor", "fill"}, {"inset", {6, 4, 6, 4}}}));
    if (auto badge = TR::String(tab, "badge"); !badge.empty()) children.push_back(BadgeNamed(badge));
    Prepend(node, "children", children);
    return node;
}

Json Tabs(const Json& node) {
    Json out = Base(node, {"tabs", "direction", "gap", "selected"});
    auto tabs = node.find("tabs");
    // An empty list stops here, so Tab never divides by a count of zero.
    if (tabs == node.end() || !tabs->is_array() || tabs->empty()) throw engine::TemplateError("tabs: \"tabs\" lists no tab");
    const bool vertical = TR::String(node, "direction", "horizontal") == "vertical";
    const float gap = TR::Float(node, "gap", 12);
    Json buttons = Json::array();
    Json children = Json::array();
    for (size_t i = 0; i < tabs->size(); ++i) {
        const Json& tab = (*tabs)[i];
        // The name is required because the group finds each button by the path made from it.
        if (!tab.is_object() || TR::String(tab, "name").empty()) throw engine::TemplateError("tabs: a tab has no name");
        // Paths and nodes are added in the same pass, so position i in the group is tab i on the
        // screen, and "selected" counts from 0 in template order if the group does.
        buttons.push_back("./" + TR::String(tab, "name"));
        children.push_back(Tab(tab, i, tabs->size(), vertical, gap));
    }
    Json group = {{"type", "StateButtonGroup"}, {"stateButtons", buttons}};
    if (auto it = node.find("selected"); it != node.end()) group["selectedIndex"] = *it;
    Prepend(out, "components", Json::array({group}));
    Prepend(out, "children", children);
    return out;
}

Json Bar(const Json& node) {
    const std::string name = TR::String(node, "name");
    // The kind yields two nested nodes. The inner fill keeps the template's name, components and
    // children; the outer one gets the name with "Back" added. A bar "hp" becomes "hpBack" holding
    // "hp", so a lookup of "hp" finds the image whose fill amount changes.
    Json fill = Base(node, {"fill", "color", "rect", "active"});
    fill["rect"] = FillRect();
    Prepend(fill, "components",
            Json::array({{{"type", "Image"},
                          {"color", ColourOf(node, kConfirm)},
                          {"imageType", "Filled"},
                          {"fillMethod", "Horizontal"},
                          {"fillAmount", TR::Float(node, "fill", 1)},
                          {"raycastTarget", false}}}));
    Json back = {{"name", name + "Back"},
                 {"components", Json::array({{{"type", "Image"}, {"color", kPanelDark}, {"raycastTarget", false}}})},
                 {"children", Json::array({fill})}};
    // The rect and the active flag belong to the outer node, so the bar is placed and hidden
    // together with its background, and the fill spans it entirely.
    if (auto it = node.find("rect"); it != node.end()) back["rect"] = *it;
    if (auto it = node.find("active"); it != node.end()) back["active"] = *it;
    return back;
}

Json Input(const Json& node) {
    Json out = Base(node, {"placeholder", "limit", "password", "size", "text", "align"});
    // clang-format off
    Json field = {{"type", "InputField"}, {"targetGraphic", "."}, {"textComponent", "./Text"},
                  {"characterLimit", TR::Int(node, "limit", 0)}, {"text", TR::String(node, "text")}};
    // clang-format on
    if (TR::Bool(node, "password", false)) field["contentType"] = "Password";
    Json children = Json::array();
    // The path and the child are added together, so the field does not point to a placeholder that
    // was not made. The placeholder's value is a text id, not the text itself.
    if (auto it = node.find("placeholder"); it != node.end()) {
        field["placeholder"] = "./Placeholder";
        Json from = {{"caption", *it}, {"color", {0.6, 0.65, 0.72, 1}}};
        children.push_back(LabelNode("Placeholder", from, TR::Float(node, "size", 40), "left",
                                     {{"anchor", "fill"}, {"inset", {20, 6, 20, 6}}}));
    }
    // Built from a fresh node that holds only the alignment: the initial text belongs to the
    // field's own "text" key, and the label starts empty. Its name must stay "Text" for the
    // field's textComponent path.
    children.push_back(LabelNode("Text", Json{{"align", TR::String(node, "align", "left")}}, TR::Float(node, "size", 40), "left",
                                 {{"anchor", "fill"}, {"inset", {20, 6, 20, 6}}}));
    Prepend(out, "components", Json::array({{{"type", "Image"}, {"color", kPanelDark}, {"raycastTarget", true}}, field}));
    Prepend(out, "children", children);
    return out;
}

Json List(const Json& node) {
    Json out = Base(node, {"view", "cell", "horizontal", "background"});
    const bool horizontal = TR::Bool(node, "horizontal", false);
    // The clear image takes raycasts, so a drag that starts between two cells still reaches the
    // list. It must stay first, since "background" recolours components[0]. Exactly one scroll
    // direction is enabled.
    Json components = Json::array({{{"type", "Image"}, {"color", kClear}, {"raycastTarget", true}},
                                   {{"type", "RectMask2D"}},
                                   {{"type", "ScrollRect"},
                                    {"content", "./Content"},
                                    {"viewport", "."},
                                    {"horizontal", horizontal},
                                    {"vertical", !horizontal},
                                    {"movementType", "Elastic"}}});
    if (auto it = node.find("background"); it != node.end()) components[0]["color"] = *it;
    if (auto it = node.find("view"); it != node.end()) {
        if (!it->is_object() || TR::String(*it, "type").empty())
            throw engine::TemplateError("list: \"view\" is not a component with a type");
        Json view = *it;
        // These defaults fill only what the view leaves out, so a template can still name another
        // scroll rect or cell. The "./cell" path is set only when the node brings a cell, as the
        // child exists only then.
        if (!view.contains("scrollRect")) view["scrollRect"] = ".";
        if (!view.contains("cellTemplate") && node.contains("cell")) view["cellTemplate"] = "./cell";
        if (horizontal && !view.contains("horizontal")) view["horizontal"] = true;
        components.push_back(view);
    }
    Prepend(out, "components", components);
    Json content = {{"name", "Content"},
                    {"rect", horizontal ? Json{{"anchor", "left-fill"}, {"size", {0, 0}}}
                                        : Json{{"anchor", "top-fill"}, {"size", {0, 0}}}}};
    Json children = Json::array({content});
    if (auto it = node.find("cell"); it != node.end()) {
        // Works on a copy and overrides its name and active flag: "./cell" has to find it, and the
        // pattern itself must not show in the list.
        Json cell = *it;
        cell["name"] = "cell";
        cell["active"] = false;
        children.push_back(cell);
    }
    Prepend(out, "children", children);
    return out;
}

// The face a top bar's resource and energy bars share: the icon at the left, the amount and
// the add button at the right.
// The amount's size keeps the widest amounts on one line between the icon and the button: four
// figures with a point and a unit ("5.542万"), or an energy's "n/max" of up to seven figures.
Json TopBarFaceChildren(const std::string& iconSprite, const std::string& label, const std::string& text) {
    // The insets follow from the two neighbours. The icon covers 6 to 78 from the left and the
    // button 2 to 86 from the right, so insets of 84 and 92 leave 6 units at either side. On a bar
    // 300 wide the amount gets 300 - 84 - 92 = 124 units.
    constexpr float textSize = 32;
    return Json::array({{{"name", "icon"},
                         {"rect", {{"anchor", "left"}, {"pos", {6, 0}}, {"size", {72, 72}}}},
                         {"components", Json::array({{{"type", "Image"},
                                                      {"sprite", iconSprite},
                                                      {"preserveAspect", true},
                                                      {"raycastTarget", false}}})}},
                        LabelNode(label, Json{{"text", text}}, textSize, "right", {{"anchor", "fill"}, {"inset", {84, 0, 92, 0}}}),
                        Button(Json{{"name", "buttonAdd"},
                                    {"style", "confirm"},
                                    {"text", "+"},
                                    {"size", 52},
                                    {"rect", {{"anchor", "right"}, {"pos", {-2, 0}}, {"size", {84, 84}}}}})});
}

// `pos` counts from the parent's top right corner. The component's two paths rely on the label
// name passed to TopBarFaceChildren and on the button name used there. The currency id picks both
// the icon file and the rewardParam.
Json ResourceBarNode(const std::string& name, int32_t currency, Json pos) {
    Json bar = {{"name", name},
                {"rect", {{"anchor", "topright"}, {"pos", std::move(pos)}, {"size", {300, 84}}}},
                {"components", Json::array({{{"type", "Image"}, {"color", kPanelDark}, {"raycastTarget", false}},
                                            {{"type", "ResourceBar"},
                                             {"textNum", "./textNum"},
                                             {"buttonAdd", "./buttonAdd"},
                                             {"rewardType", ConstReward::REWARD_CURRENCY},
                                             {"rewardParam", currency}}})},
                {"children", TopBarFaceChildren("Assets/Art/UI/Currency/" + std::to_string(currency) + ".png", "textNum", "0")}};
    return bar;
}

// The energy bar of a top bar: the campaign's EnergyBar over the same face as a resource bar,
// the energy's icon, "n/max" and the add button that offers the energy dialog.
Json EnergyBarNode(const std::string& name, Json rect) {
    // Unlike a ResourceBar, the component gets no paths to its label and button here.
    return {{"name", name},
            {"rect", std::move(rect)},
            {"components", Json::array({{{"type", "Image"}, {"color", kPanelDark}, {"raycastTarget", false}},
                                        {{"type", "EnergyBar"}}})},
            {"children", TopBarFaceChildren("Assets/Art/UI/Currency/energy.png", "textEnergy", "0/0")}};
}

// "energy": an energy bar where the node's rect puts it (300 × 84 at the top right unless said).
Json Energy(const Json& node) {
    // Does not go through Base: of the node's keys only name, rect and active count, and
    // components or children given with it are dropped. A given rect replaces the default whole,
    // size included.
    Json rect = node.contains("rect") ? node["rect"]
                                      : Json{{"anchor", "topright"}, {"pos", {-kSafeInset, -52}}, {"size", {300, 84}}};
    Json out = EnergyBarNode(TR::String(node, "name", "energyBar"), std::move(rect));
    if (node.contains("active")) out["active"] = node["active"];
    return out;
}

Json Window(const Json& node) {
    // "children" is listed as the kind's own key, so the root starts with an empty list and the
    // given children go into the panel or the content instead. Components given with the window
    // stay on the root, after the view. A given rect is overwritten, because a window fills its
    // parent.
    Json root = Base(node, {"view", "screen", "popup", "mask", "maskColor", "title", "titleName", "close", "topbar", "back",
                            "resources", "energy", "children"});
    auto view = node.find("view");
    if (view == node.end() || !view->is_object() || TR::String(*view, "type").empty())
        throw engine::TemplateError("window: \"view\" is not a component with a type");
    root["rect"] = FillRect();
    Prepend(root, "components", Json::array({*view}));
    Json given = node.contains("children") ? node["children"] : Json::array();

    Json content = {{"name", "content"}, {"rect", FillRect()}, {"components", Json::array({{{"type", "UIContent"}}})}};
    Json children = Json::array();
    // The background and the mask cover the whole screen, outside the content (which keeps
    // itself below a height on very tall screens).
    Json backdrops = Json::array();
    if (TR::Bool(node, "screen", false))
        backdrops.push_back({{"name", "screenBackground"},
                             {"rect", FillRect()},
                             {"components", Json::array({{{"type", "Image"}, {"color", kCanvas}, {"raycastTarget", true}}})}});
    // A popup gets the mask even when "mask" is false. It takes raycasts, so touches beside the
    // panel stop there instead of reaching what lies behind.
    if (node.contains("popup") || TR::Bool(node, "mask", false))
        backdrops.push_back({{"name", "mask"},
                             {"rect", FillRect()},
                             {"components", Json::array({{{"type", "Image"}, {"color", node.value("maskColor", kMask)}, {"raycastTarget", true}}})}});
    if (auto popup = node.find("popup"); popup != node.end()) {
        // Checks the shape only; the two entries are copied as the panel's size.
        if (!popup->is_array() || popup->size() != 2) throw engine::TemplateError("window: \"popup\" is not [width, height]");
        Json panel = {{"name", "panel"},
                      {"rect", {{"anchor", "center"}, {"size", *popup}}},
                      {"components", Json::array({{{"type", "Image"}, {"color", kPanel}, {"raycastTarget", true}}})}};
        Json inside = Json::array();
        // The title strip is 300 narrower than the panel, 150 at each side. The close button
        // reaches 20 + 120 = 140 in from the right, so the two do not overlap.
        if (auto title = node.find("title"); title != node.end())
            inside.push_back(LabelNode(TR::String(node, "titleName", "title"), Json{{"caption", *title}, {"bold", true}}, 60,
                                       "center", {{"anchor", "top-fill"}, {"pos", {0, -30}}, {"size", {-300, 90}}}));
        for (const auto& c : given) inside.push_back(c);
        // "close" is the name that the button gets, not a flag, and without it there is no button.
        // It comes after the given children so that they do not cover it.
        if (auto close = TR::String(node, "close"); !close.empty())
            inside.push_back(Button(Json{{"name", close},
                                         {"style", "plain"},
                                         {"text", "×"},
                                         {"size", 64},
                                         {"rect", {{"anchor", "topright"}, {"pos", {-20, -20}}, {"size", {120, 120}}}}}));
        panel["children"] = inside;
        children.push_back(panel);
    } else {
        // Without a popup the children sit directly in the content. "close" has no effect then,
        // and "title" shows only with a top bar.
        for (const auto& c : given) children.push_back(c);
    }
    // Added after the children, so the bar lies over them. They are not moved down for it: a
    // template has to leave the top 170 units free itself.
    if (TR::Bool(node, "topbar", false)) {
        Json bar = {{"name", "topBar"},
                    {"rect", {{"anchor", "top-fill"}, {"size", {0, kTopBarHeight}}}},
                    {"components", Json::array({{{"type", "Image"}, {"color", kBar}, {"raycastTarget", true}}})}};
        Json inside = Json::array();
        inside.push_back(Button(Json{{"name", TR::String(node, "back", "buttonBack")},
                                     {"style", "plain"},
                                     {"caption", 90001},
                                     {"size", 40},
                                     {"rect", {{"anchor", "left"}, {"pos", {kSafeInset, -8}}, {"size", {kBackSize + 40, kBackSize}}}}}));
        // With the resource bars at the right (from 40 + 320 + 300 units in), the title keeps
        // to the room between them and the back button. Two bars fit beside a title on the
        // reference width: the energy takes the gold's place when both are asked for.
        const bool energy = TR::Bool(node, "energy", false);
        // Energy alone also takes room at the right, so it moves the title to the left as the
        // currencies do. The left title runs from 220 to 560.
        const bool resources = TR::Bool(node, "resources", false) || energy;
        if (auto title = node.find("title"); title != node.end())
            inside.push_back(LabelNode(TR::String(node, "titleName", "title"), Json{{"caption", *title}, {"bold", true}}, 60,
                                       resources ? "left" : "center",
                                       resources ? Json{{"anchor", "left"}, {"pos", {kSafeInset + kBackSize + 60, -8}}, {"size", {340, 110}}}
                                                 : Json{{"anchor", "center"}, {"pos", {0, -8}}, {"size", {420, 110}}}));
        // Asked again without the energy, which must not bring in the coin bar by itself.
        // Resources alone give coin at -40 and gold at -360; with energy as well, coin stays and
        // energy takes -360; energy alone sits at -40. The step of 320 is a bar's 300 plus a gap
        // of 20.
        const bool currencies = TR::Bool(node, "resources", false);
        if (currencies) inside.push_back(ResourceBarNode("coinBar", ConstCurrency::CURRENCY_COIN, {-kSafeInset, -52}));
        if (currencies && !energy)
            inside.push_back(ResourceBarNode("goldBar", ConstCurrency::CURRENCY_GOLD, {-kSafeInset - 320, -52}));
        if (energy)
            inside.push_back(EnergyBarNode(
                "energyBar", {{"anchor", "topright"}, {"pos", {currencies ? -kSafeInset - 320 : -kSafeInset, -52}}, {"size", {300, 84}}}));
        bar["children"] = inside;
        children.push_back(bar);
    }
    content["children"] = children;
    // The content goes last, after the background and the mask, so that it shows over both.
    backdrops.push_back(content);
    root["children"] = backdrops;
    return root;
}

}  // namespace

void RegisterUITemplateKinds() {
    // The static's initialiser runs once, so further calls register nothing again.
    static const bool registered = [] {
        engine::TemplateExpander::RegisterKind("window", Window);
        engine::TemplateExpander::RegisterKind("panel", Panel);
        engine::TemplateExpander::RegisterKind("label", Label);
        engine::TemplateExpander::RegisterKind("button", Button);
        engine::TemplateExpander::RegisterKind("tabs", Tabs);
        engine::TemplateExpander::RegisterKind("badge", Badge);
        engine::TemplateExpander::RegisterKind("icon", Icon);
        engine::TemplateExpander::RegisterKind("bar", Bar);
        engine::TemplateExpander::RegisterKind("input", Input);
        engine::TemplateExpander::RegisterKind("list", List);
        engine::TemplateExpander::RegisterKind("energy", Energy);
        return true;
    }();
    (void)registered;
}

}  // namespace game
