// Registration of the interface components with the component registry, and their template
// parameters. Parameters are named as the fields; enumerations by their names ("UpperLeft",
// "Filled" ...), case-blind; references to other nodes by their path from the template root.

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {
using TR = TemplateReader;

// Reads through the three-component reader and drops z, so the fallback's z of 0 is never seen.
Vec2 Vector2(const Json& j, const char* key, Vec2 fallback) {
    Vec3 v = TR::Vector(j, key, {fallback.x, fallback.y, 0});
    return {v.x, v.y};
}

std::string LowerName(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// An enumeration by name; an unknown name keeps `fallback`.
template <class E>
E Enum(const Json& j, const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names) {
    // Both the template's word and the listed names are lowered before they are compared, so
    // "upperleft" and "UPPERLEFT" both match "UpperLeft".
    std::string v = LowerName(TR::String(j, key));
    if (v.empty()) return fallback;
    for (const auto& [name, value] : names)
        if (v == LowerName(name)) return value;
    // A misspelt name ends here without an error, unlike a misspelt node path, which makes RefTo
    // throw.
    return fallback;
}

// Shared by the label's alignment and the layout groups' childAlignment, so the same nine names
// work in all of them.
TextAnchor Anchor(const Json& j, const char* key, TextAnchor fallback) {
    return Enum(j, key, fallback,
                // clang-format off
                {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight}});
                // clang-format on
}

// A reference to another node's component; missing paths leave the ref empty.
template <class T>
Ref<T> RefTo(const Json& j, const char* key, TemplateReader& reader) {
    auto it = j.find(key);
    // An absent key, or one that is not a string, means the reference is simply not set; only a
    // string is looked up.
    if (it == j.end() || !it->is_string()) return {};
    // The lookup asks for the component type T, so a slider's "fillRect" must lead to a
    // RectTransform and a toggle's "group" to a ToggleGroup.
    T* found = reader.ResolveComponent<T>(it->get<std::string>());
    // A path that was given but finds nothing stops the load. The message holds the template's
    // source, the key and the path, enough to find the bad entry.
    if (!found)
        throw TemplateError(reader.Source() + ": \"" + key + "\" names no " + "suitable node: \"" +
                            it->get<std::string>() + "\"");
    return Ref<T>(found);
}

// Takes either four numbers in an array or an object with named sides. Anything else, such as an
// array of three, passes both tests and yields the default padding.
RectPadding Padding(const Json& j) {
    RectPadding p;
    auto it = j.find("padding");
    if (it == j.end()) return p;
    if (it->is_array() && it->size() == 4) {
        // An entry that is not a number counts as 0 and the others still apply: [4, "x", 2, 2] is
        // read as 4, 0, 2, 2.
        auto at = [&](size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
        return {at(0), at(1), at(2), at(3)};
    }
    if (it->is_object()) {
        // Sides left out of the object are 0, so {"left": 8} pads one side only.
        p.left = TR::Float(*it, "left", 0);
        p.right = TR::Float(*it, "right", 0);
        p.top = TR::Float(*it, "top", 0);
        p.bottom = TR::Float(*it, "bottom", 0);
    }
    return p;
}

// The component's current values serve as fallbacks, so what its constructor chose survives a
// template that is silent. A SkeletonGraphic, for one, starts with raycastTarget off and stays so
// unless the template turns it on.
void ReadGraphic(Graphic& g, const Json& j) {
    g.color = TR::Colour(j, "color", g.color);
    g.raycastTarget = TR::Bool(j, "raycastTarget", g.raycastTarget);
}

// Common to button, toggle, slider and input field, each of which calls it before reading its own
// parameters. The tint colours are not template parameters here and keep the values ColorBlock
// gives them.
void ReadSelectable(Selectable& s, const Json& j, TemplateReader& reader) {
    s.SetInteractable(TR::Bool(j, "interactable", true));
    s.transition = Enum(j, "transition", s.transition, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    // Left empty when not named; the control then tints the graphic on its own object.
    s.targetGraphic = RefTo<Graphic>(j, "targetGraphic", reader);
}

// Serves the horizontal and the vertical group alike, so both share one set of parameters and
// defaults. Unless told otherwise a group does not control its children's sizes but does force
// them to expand.
void ReadRowGroup(HorizontalOrVerticalLayoutGroup& g, const Json& j) {
    g.padding = Padding(j);
    g.spacing = TR::Float(j, "spacing", 0);
    g.childAlignment = Anchor(j, "childAlignment", TextAnchor::UpperLeft);
    g.childControlWidth = TR::Bool(j, "childControlWidth", false);
    g.childControlHeight = TR::Bool(j, "childControlHeight", false);
    g.childForceExpandWidth = TR::Bool(j, "childForceExpandWidth", true);
    g.childForceExpandHeight = TR::Bool(j, "childForceExpandHeight", true);
}

// Called once for each axis, so a fitter can fit its height to "PreferredSize" while its width
// stays unconstrained.
FitMode Fit(const Json& j, const char* key) {
    return Enum(j, key, FitMode::Unconstrained,
                {{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize}, {"PreferredSize", FitMode::PreferredSize}});
}
}  // namespace

// Each call ties a component's name, as a template's "type" gives it, to a function that fills a
// component from its JSON. Some fallbacks are the component's current value and some are constants
// written here; changing a field's initial value in its class therefore affects only the first
// kind.
void RegisterUIComponents() {
    auto& r = ComponentRegistry::Global();
    r.Register<RectTransform>("RectTransform", [](RectTransform& t, const Json& j, TemplateReader&) {
        // Every fallback in this block is the rect's present value, so a template that names only
        // "pivot" leaves anchors, size and position alone. SetAnchors takes both anchors at once,
        // hence the two reads in one call.
        t.SetAnchors(Vector2(j, "anchorMin", t.AnchorMin()), Vector2(j, "anchorMax", t.AnchorMax()));
        t.SetPivot(Vector2(j, "pivot", t.Pivot()));
        t.SetSizeDelta(Vector2(j, "sizeDelta", t.SizeDelta()));
        t.SetAnchoredPosition(Vector2(j, "anchoredPosition", t.AnchoredPosition()));
    });
    r.Register<Canvas>("Canvas", [](Canvas& c, const Json& j, TemplateReader& reader) {
        c.renderMode = Enum(j, "renderMode", c.renderMode,
                            {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                             {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}});
        // These fall back to fixed values, whereas an absent or unknown "renderMode" keeps the one
        // the canvas has.
        c.sortingOrder = TR::Int(j, "sortingOrder", 0);
        c.sortingLayerID = TR::Int(j, "sortingLayerID", 0);
        c.overrideSorting = TR::Bool(j, "overrideSorting", false);
        c.pixelPerfect = TR::Bool(j, "pixelPerfect", false);
        c.planeDistance = TR::Float(j, "planeDistance", 100);
        // May be left out, but a path that is given must lead to a node with a Camera or the load
        // fails.
        c.worldCamera = RefTo<Camera>(j, "worldCamera", reader);
    });
    r.Register<CanvasScaler>("CanvasScaler", [](CanvasScaler& s, const Json& j, TemplateReader&) {
        s.uiScaleMode = Enum(j, "uiScaleMode", s.uiScaleMode,
                             {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
        // A vector in the template replaces the whole resolution; without one the scaler's own is
        // kept.
        s.referenceResolution = Vector2(j, "referenceResolution", s.referenceResolution);
        s.screenMatchMode = Enum(j, "screenMatchMode", s.screenMatchMode,
                                 {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                  {"Expand", ScreenMatchMode::Expand},
                                  {"Shrink", ScreenMatchMode::Shrink}});
        s.matchWidthOrHeight = TR::Float(j, "matchWidthOrHeight", 0);
        s.scaleFactor = TR::Float(j, "scaleFactor", 1);
    });
    r.Register<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Json& j, TemplateReader&) {
        g.alpha = TR::Float(j, "alpha", 1);
        g.interactable = TR::Bool(j, "interactable", true);
        g.blocksRaycasts = TR::Bool(j, "blocksRaycasts", true);
        g.ignoreParentGroups = TR::Bool(j, "ignoreParentGroups", false);
    });
    r.Register<Image>("Image", [](Image& image, const Json& j, TemplateReader& reader) {
        ReadGraphic(image, j);
        // "type" names the component itself, so the image's own type goes under "imageType".
        image.type = Enum(j, "imageType", image.type,
                          {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
        // The fill parameters are read whatever the image type is, so a template may prepare them
        // for an image that code later switches to Filled.
        image.fillMethod = Enum(j, "fillMethod", image.fillMethod,
                                // clang-format off
                                {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                                 {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
                                 {"Radial360", FillMethod::Radial360}});
                                // clang-format on
        image.fillOrigin = TR::Int(j, "fillOrigin", 0);
        image.fillClockwise = TR::Bool(j, "fillClockwise", true);
        image.SetFillAmount(TR::Float(j, "fillAmount", 1));
        image.preserveAspect = TR::Bool(j, "preserveAspect", false);
        std::string sprite = TR::String(j, "sprite");
        // The sprite is delivered through a callback that holds the image by reference, so the
        // image must still exist at the same address when it runs. Without a sprite name nothing
        // is requested.
        if (!sprite.empty())
            reader.NeedAsset<Sprite>(sprite, [&image](std::shared_ptr<const Sprite> s) { image.SetSprite(std::move(s)); });
    });
    r.Register<Label>("Label", [](Label& l, const Json& j, TemplateReader&) {
        ReadGraphic(l, j);
        l.SetText(TR::String(j, "text"));
        // Size, style, alignment and the two overflow modes keep the label's own values when
        // absent; richText and lineSpacing go to true and 1.
        l.fontSize = TR::Float(j, "fontSize", l.fontSize);
        l.fontStyle = Enum(j, "fontStyle", l.fontStyle,
                           // clang-format off
                           {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
                            {"BoldAndItalic", FontStyle::BoldAndItalic}});
                           // clang-format on
        l.alignment = Anchor(j, "alignment", l.alignment);
        l.richText = TR::Bool(j, "richText", true);
        l.lineSpacing = TR::Float(j, "lineSpacing", 1);
        l.horizontalOverflow = Enum(j, "horizontalOverflow", l.horizontalOverflow,
                                    {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
        l.verticalOverflow = Enum(j, "verticalOverflow", l.verticalOverflow,
                                  {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    });
    r.Register<MeshGraphic>("MeshGraphic", [](MeshGraphic& g, const Json& j, TemplateReader&) { ReadGraphic(g, j); });
    // Two readers share one JSON object: ReadGraphic takes the colour and the raycast flag,
    // ReadSkeletonFigure what concerns the figure.
    r.Register<SkeletonGraphic>("SkeletonGraphic", [](SkeletonGraphic& g, const Json& j, TemplateReader& reader) {
        ReadGraphic(g, j);
        ReadSkeletonFigure(g, j, reader);
    });
    // Registered without a reader function, as it takes no parameters from a template.
    r.Register<RectMask2D>("RectMask2D");
    r.Register<HoleRaycastFilter>("HoleRaycastFilter", [](HoleRaycastFilter& f, const Json& j, TemplateReader& reader) {
        auto it = j.find("hole");
        // Only an array of exactly four entries replaces the hole; any other shape leaves the
        // filter's present one. As with padding, an entry that is not a number counts as 0.
        if (it != j.end() && it->is_array() && it->size() == 4) {
            auto at = [&](size_t i) { return (*it)[i].is_number() ? (*it)[i].get<float>() : 0.0f; };
            f.hole = {at(0), at(1), at(2), at(3)};
        }
        f.holeTarget = RefTo<RectTransform>(j, "holeTarget", reader);
    });
    r.Register<Physics2DRaycaster>("Physics2DRaycaster", [](Physics2DRaycaster& p, const Json& j, TemplateReader&) {
        // The default of -1 converts to 0xFFFFFFFF, a mask with all 32 bits set. A template value
        // of 5 sets bits 0 and 2 only.
        p.eventMask = static_cast<uint32_t>(TR::Int(j, "eventMask", -1));
    });
    r.Register<Button>("Button", [](Button& b, const Json& j, TemplateReader& reader) { ReadSelectable(b, j, reader); });
    r.Register<Toggle>("Toggle", [](Toggle& t, const Json& j, TemplateReader& reader) {
        ReadSelectable(t, j, reader);
        t.graphic = RefTo<Graphic>(j, "graphic", reader);
        // The state is set before the group is joined, so SetGroup sees the final isOn and, when
        // the toggle is active, turns off members that were already on. No event is fired for the
        // toggle itself.
        t.SetIsOnWithoutNotify(TR::Bool(j, "isOn", false));
        // Without a "group" key SetGroup is not called at all.
        if (auto group = RefTo<ToggleGroup>(j, "group", reader)) t.SetGroup(group.Get());
    });
    r.Register<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Json& j, TemplateReader&) {
        g.allowSwitchOff = TR::Bool(j, "allowSwitchOff", false);
    });
    r.Register<Slider>("Slider", [](Slider& s, const Json& j, TemplateReader& reader) {
        ReadSelectable(s, j, reader);
        s.fillRect = RefTo<RectTransform>(j, "fillRect", reader);
        s.handleRect = RefTo<RectTransform>(j, "handleRect", reader);
        s.direction = Enum(j, "direction", s.direction,
                           // clang-format off
                           {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                            {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
                           // clang-format on
        s.minValue = TR::Float(j, "minValue", 0);
        s.maxValue = TR::Float(j, "maxValue", 1);
        s.wholeNumbers = TR::Bool(j, "wholeNumbers", false);
        // Must stay last. Set clamps against the range and whole-number flag and then moves the
        // fill and handle along the direction, so all of these have to be in place. Read before
        // maxValue, a value of 7 on a 0 to 10 slider would be cut to the initial maximum of 1. A
        // missing value starts at minValue.
        s.SetValueWithoutNotify(TR::Float(j, "value", s.minValue));
    });
    r.Register<InputField>("InputField", [](InputField& f, const Json& j, TemplateReader& reader) {
        ReadSelectable(f, j, reader);
        f.textComponent = RefTo<Label>(j, "textComponent", reader);
        f.placeholder = RefTo<Graphic>(j, "placeholder", reader);
        // A negative limit is raised to 0, so -5 gives the same result as leaving the key out.
        f.characterLimit = std::max(0, TR::Int(j, "characterLimit", 0));
        f.lineType = Enum(j, "lineType", f.lineType,
                          // clang-format off
                          {{"SingleLine", InputLineType::SingleLine}, {"MultiLineSubmit", InputLineType::MultiLineSubmit},
                           {"MultiLineNewline", InputLineType::MultiLineNewline}});
                          // clang-format on
        f.contentType = Enum(j, "contentType", f.contentType,
                             {{"Standard", InputContentType::Standard}, {"Password", InputContentType::Password}});
        // Set after the label, limit, line type and content type, so the field already holds its
        // template settings when the text arrives.
        f.SetTextWithoutNotify(TR::String(j, "text"));
    });
    r.Register<ScrollRect>("ScrollRect", [](ScrollRect& s, const Json& j, TemplateReader& reader) {
        // Both rects are optional here, but a path that leads nowhere throws. The remaining
        // numbers and flags fall back to the constants given, not to the component's own values.
        s.content = RefTo<RectTransform>(j, "content", reader);
        s.viewport = RefTo<RectTransform>(j, "viewport", reader);
        s.horizontal = TR::Bool(j, "horizontal", true);
        s.vertical = TR::Bool(j, "vertical", true);
        s.movementType = Enum(j, "movementType", s.movementType,
                              {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
        s.elasticity = TR::Float(j, "elasticity", 0.1f);
        s.inertia = TR::Bool(j, "inertia", true);
        s.decelerationRate = TR::Float(j, "decelerationRate", 0.135f);
        s.scrollSensitivity = TR::Float(j, "scrollSensitivity", 1);
    });
    // The row and column groups differ only in their class; their parameters are read by the same
    // function.
    r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup",
                                      [](HorizontalLayoutGroup& g, const Json& j, TemplateReader&) { ReadRowGroup(g, j); });
    r.Register<VerticalLayoutGroup>("VerticalLayoutGroup",
                                    [](VerticalLayoutGroup& g, const Json& j, TemplateReader&) { ReadRowGroup(g, j); });
    r.Register<GridLayoutGroup>("GridLayoutGroup", [](GridLayoutGroup& g, const Json& j, TemplateReader&) {
        g.padding = Padding(j);
        g.childAlignment = Anchor(j, "childAlignment", TextAnchor::UpperLeft);
        g.cellSize = Vector2(j, "cellSize", g.cellSize);
        // The grid takes a vector, one gap for each axis, where the row groups read "spacing" as a
        // single number.
        g.spacing = Vector2(j, "spacing", g.spacing);
        g.startCorner = Enum(j, "startCorner", g.startCorner,
                             // clang-format off
                             {{"UpperLeft", GridCorner::UpperLeft}, {"UpperRight", GridCorner::UpperRight},
                              {"LowerLeft", GridCorner::LowerLeft}, {"LowerRight", GridCorner::LowerRight}});
                             // clang-format on
        g.startAxis = Enum(j, "startAxis", g.startAxis,
                           {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
        g.constraint = Enum(j, "constraint", g.constraint,
                            // clang-format off
                            {{"Flexible", GridConstraint::Flexible}, {"FixedColumnCount", GridConstraint::FixedColumnCount},
                             {"FixedRowCount", GridConstraint::FixedRowCount}});
                            // clang-format on
        g.constraintCount = TR::Int(j, "constraintCount", 2);
    });
    r.Register<LayoutElement>("LayoutElement", [](LayoutElement& e, const Json& j, TemplateReader&) {
        e.ignoreLayout = TR::Bool(j, "ignoreLayout", false);
        // A size that is left out becomes -1, which keeps it distinct from an explicit 0 in the
        // template.
        e.minWidth = TR::Float(j, "minWidth", -1);
        e.minHeight = TR::Float(j, "minHeight", -1);
        e.preferredWidth = TR::Float(j, "preferredWidth", -1);
        e.preferredHeight = TR::Float(j, "preferredHeight", -1);
        e.flexibleWidth = TR::Float(j, "flexibleWidth", -1);
        e.flexibleHeight = TR::Float(j, "flexibleHeight", -1);
        e.layoutPriority = TR::Int(j, "layoutPriority", 1);
    });
    r.Register<ContentSizeFitter>("ContentSizeFitter", [](ContentSizeFitter& f, const Json& j, TemplateReader&) {
        // Each axis is read on its own; an absent or unknown name gives Unconstrained, even if the
        // fitter held another mode.
        f.horizontalFit = Fit(j, "horizontalFit");
        f.verticalFit = Fit(j, "verticalFit");
    });
}

}  // namespace engine
