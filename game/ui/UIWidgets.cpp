/*
 * Registers the shared widget types in the global component registry under the names that template
 * files use. With each name, except TextAutoLimit's, goes a way to copy the template's JSON
 * parameters into the component's fields. Plain values come straight from the JSON with a default,
 * while parameters that point at other components are paths resolved through the template reader.
 * Types with common parameters share a helper: both scrollers use ReadScroller and both cells use
 * ReadCellButton.
 */
#include "game/ui/UIWidgets.h"

#include "engine/anim/Ease.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/AnimationSpeed.h"
#include "game/ui/ButtonEnhance.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/HalfPieChart.h"
#include "game/ui/LongPressButton.h"
#include "game/ui/Marquee.h"
#include "game/ui/Menu.h"
#include "game/ui/NumberInput.h"
#include "game/ui/RadarChart.h"
#include "game/ui/RedDot.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/SpriteStateButton.h"
#include "game/ui/StateButton.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/TextAutoLimit.h"
#include "game/ui/TextCaption.h"
#include "game/core/TextUtils.h"
#include "game/ui/UITemplateKinds.h"
#include "engine/ui/Label.h"
#include "game/ui/TextSizeFitter.h"
#include "game/ui/TickScroller.h"
#include "game/ui/TimeBar.h"

namespace game {

namespace {
using TR = engine::TemplateReader;
using engine::Json;

// The callers pass the field's present value as the fallback, so a colour the template leaves out
// stays as the component set it.
engine::Color Colour(const Json& j, const char* key, engine::Color fallback) { return TR::Colour(j, key, fallback); }

// Apart from the direction, a key that is absent leaves the scroller's own setting alone, so the
// two registered scroller types can keep different defaults.
void ReadScroller(Scroller& s, const Json& j) {
    // Only the exact text "Vertical" scrolls vertically. An absent or differently spelt value sets
    // Horizontal, even over a default of the component.
    s.scrollDirection = TR::String(j, "scrollDirection") == "Vertical" ? ScrollDirection::Vertical : ScrollDirection::Horizontal;
    std::string movement = TR::String(j, "movementType");
    // Any text other than these two, or none, keeps the movement type the component already has.
    if (movement == "Unrestricted") s.movementType = engine::MovementType::Unrestricted;
    if (movement == "Clamped") s.movementType = engine::MovementType::Clamped;
    s.elasticity = TR::Float(j, "elasticity", s.elasticity);
    s.scrollSensitivity = TR::Float(j, "scrollSensitivity", s.scrollSensitivity);
    s.inertia = TR::Bool(j, "inertia", s.inertia);
    s.decelerationRate = TR::Float(j, "decelerationRate", s.decelerationRate);
    // The nested snap settings are flat keys in the template: "snap" is the switch, and the
    // threshold and duration are read even when it is false.
    s.snap.enable = TR::Bool(j, "snap", s.snap.enable);
    s.snap.velocityThreshold = TR::Float(j, "snapVelocityThreshold", s.snap.velocityThreshold);
    s.snap.duration = TR::Float(j, "snapDuration", s.snap.duration);
    s.draggable = TR::Bool(j, "draggable", s.draggable);
    s.loop = TR::Bool(j, "loop", s.loop);
}

// Works for any cell type with a button member that can take a reference to an engine::Button.
template <class B>
void ReadCellButton(B& cell, const Json& j, TR& reader) {
    cell.button = RefTo<engine::Button>(j, "button", reader);
}
}  // namespace

// The strings are the contract with the template files: renaming one breaks the templates that use
// it. The lambdas do not run here but when a component of their type is read from a template.
void RegisterUIWidgetComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterCompositeStateHolder();
    RegisterUITemplateKinds();
    r.Register<TextCaption>("TextCaption", [](TextCaption& c, const Json& j, TR&) {
        c.textId = TR::Int(j, "textId", 0);
        // The caption is written to a label on the same object, looked up at this moment. Without
        // one, just textId is stored.
        if (auto* label = c.GetGameObject().GetComponent<engine::Label>()) label->SetText(TextUtils::GetText(c.textId));
    });
    // The state holder is assigned before the selected and interactable setters are called, so it
    // is already in place when they run. A button is unselected, enabled for states and
    // interactable unless the template says otherwise.
    r.Register<StateButton>("StateButton", [](StateButton& b, const Json& j, TR& reader) {
        b.stateHolder = RefTo<CompositeStateHolder>(j, "stateHolder", reader);
        b.toggle = TR::Bool(j, "toggle", false);
        b.SetSelectedSilently(TR::Bool(j, "selected", false));
        b.enableState = TR::Bool(j, "enableState", true);
        b.SetInteractable(TR::Bool(j, "interactable", true));
    });
    // Unlike StateButton, this reader takes no "selected" or "interactable" key.
    r.Register<SpriteStateButton>("SpriteStateButton", [](SpriteStateButton& b, const Json& j, TR& reader) {
        b.stateHolder = RefTo<CompositeStateHolder>(j, "stateHolder", reader);
        b.toggle = TR::Bool(j, "toggle", false);
        b.enableState = TR::Bool(j, "enableState", true);
    });
    // The buttons are added before the selected index is applied, because the index refers to that
    // list. Without the "selectedIndex" key no selection is made here.
    r.Register<StateButtonGroup>("StateButtonGroup", [](StateButtonGroup& g, const Json& j, TR& reader) {
        g.allowUnselect = TR::Bool(j, "allowUnselect", false);
        auto it = j.find("stateButtons");
        // An entry that is not a string still takes a slot, as a null reference, so that indexes
        // match the template's array: in ["A", 5, "C"], C stays at index 2.
        if (it != j.end() && it->is_array())
            for (const auto& path : *it)
                g.stateButtons.push_back(engine::Ref<StateButton>(
                    path.is_string() ? reader.ResolveComponent<StateButton>(path.get<std::string>()) : nullptr));
        // The tab a window opens on, where its code leaves that to the template.
        if (j.contains("selectedIndex")) g.SetSelectedIndex(TR::Int(j, "selectedIndex", -1));
    });
    r.Register<RedDot>("RedDot", [](RedDot& d, const Json& j, TR& reader) {
        d.redDotState = RefTo<CompositeStateHolder>(j, "redDotState", reader);
    });
    r.Register<Scroller>("Scroller", [](Scroller& s, const Json& j, TR&) { ReadScroller(s, j); });
    // Takes the same keys as Scroller, through the same helper.
    r.Register<TickScroller>("TickScroller", [](TickScroller& s, const Json& j, TR&) { ReadScroller(s, j); });
    r.Register<TabCell>("TabCell", [](TabCell& c, const Json& j, TR& reader) {
        ReadCellButton(c, j, reader);
        c.textLabel = RefTo<engine::Label>(j, "textLabel", reader);
    });
    RegisterCarouselComponent<TabScrollView>();
    r.Register<MenuCell>("MenuCell", [](MenuCell& c, const Json& j, TR& reader) {
        ReadCellButton(c, j, reader);
        c.textName = RefTo<engine::Label>(j, "textName", reader);
        c.selectState = RefTo<CompositeStateHolder>(j, "selectState", reader);
    });
    r.Register<MenuScrollView>("MenuScrollView", [](MenuScrollView& v, const Json& j, TR& reader) {
        // The settings common to recycled lists are read first; cellSize is then set on top, to
        // 100 when the template gives none.
        ReadRecycledScrollList(v, j, reader);
        v.cellSize = TR::Float(j, "cellSize", 100);
    });
    r.Register<Menu>("Menu", [](Menu& m, const Json& j, TR& reader) { m.menuList = RefTo<MenuScrollView>(j, "menuList", reader); });
    r.Register<RadarChart>("RadarChart", [](RadarChart& c, const Json& j, TR& reader) {
        c.color = Colour(j, "color", c.color);
        c.raycastTarget = TR::Bool(j, "raycastTarget", true);
        // From here to the rotation the fallbacks are literals, not the component's own values: a
        // template without these keys gets a drawn background, thickness 5, 3 sides and rotation
        // -90, whatever the class initialises.
        c.m_DrawRadarBg = TR::Bool(j, "drawRadarBg", true);
        c.m_Thickness = TR::Float(j, "thickness", 5);
        c.m_Sides = TR::Int(j, "sides", 3);
        c.m_Rotatioin = TR::Float(j, "rotation", -90);
        c.m_Color0 = Colour(j, "color0", c.m_Color0);
        c.m_Color1 = Colour(j, "color1", c.m_Color1);
        c.m_BorderColor = Colour(j, "borderColor", c.m_BorderColor);
        c.m_InnerColor = Colour(j, "innerColor", c.m_InnerColor);
        // Each string becomes an indicator with a starting value of 0. Other entries are skipped
        // without leaving a gap, so ["a", 4, "b"] adds two indicators.
        if (auto it = j.find("indicators"); it != j.end() && it->is_array())
            for (const auto& text : *it)
                if (text.is_string()) c.m_Indicators.push_back({text.get<std::string>(), 0});
        // Entries that are not strings are skipped here too, so the positions after one move up:
        // in ["A", null, "C"], C becomes the second apex.
        if (auto it = j.find("apexes"); it != j.end() && it->is_array())
            for (const auto& path : *it)
                if (path.is_string()) c.m_Apexes.push_back(engine::Ref<engine::GameObject>(reader.ResolveObject(path.get<std::string>())));
    });
    r.Register<HalfPieChart>("HalfPieChart", [](HalfPieChart& c, const Json& j, TR&) {
        c.color = Colour(j, "color", c.color);
        c.thickness = TR::Float(j, "thickness", 5);
        c.segments = TR::Int(j, "segments", 360);
        c.m_BorderColor = Colour(j, "borderColor", c.m_BorderColor);
        // The values get an empty name and are appended in order; [30, "x", 70] adds two entries,
        // 30 and 70.
        if (auto it = j.find("values"); it != j.end() && it->is_array())
            for (const auto& v : *it)
                if (v.is_number()) c.m_Data.push_back({"", v.get<float>()});
        // A colour that cannot be parsed is left out and the later ones move up, which changes the
        // index they have in m_Colors.
        if (auto it = j.find("colors"); it != j.end() && it->is_array())
            for (const auto& v : *it)
                if (auto colour = TR::ParseColour(v)) c.m_Colors.push_back(*colour);
    });
    r.Register<LongPressButton>("LongPressButton", [](LongPressButton& b, const Json& j, TR&) {
        b.pressTime = TR::Float(j, "pressTime", 1.0f);
        b.pressTimeInterval = TR::Float(j, "pressTimeInterval", 0.2f);
    });
    // Both step buttons must be LongPressButton components; the paths are resolved as that type
    // and not as a plain engine::Button.
    r.Register<NumberInput>("NumberInput", [](NumberInput& n, const Json& j, TR& reader) {
        n.textInputNum = RefTo<engine::InputField>(j, "textInputNum", reader);
        n.buttonAdd = RefTo<LongPressButton>(j, "buttonAdd", reader);
        n.buttonSub = RefTo<LongPressButton>(j, "buttonSub", reader);
        // The switch and the number are independent keys: "maxNum": 99 alone stores 99 but leaves
        // maxLimit false.
        n.maxLimit = TR::Bool(j, "maxLimit", false);
        n.maxNum = TR::Int(j, "maxNum", 0);
    });
    // Registered without a reader, so no template parameters are applied to it here.
    r.Register<TextAutoLimit>("TextAutoLimit");
    r.Register<TextSizeFitter>("TextSizeFitter", [](TextSizeFitter& f, const Json& j, TR&) {
        f.keepWidth = TR::Bool(j, "keepWidth", false);
        f.maxWidth = TR::Float(j, "maxWidth", 0);
        f.minWidth = TR::Float(j, "minWidth", 0);
    });
    r.Register<TimeBar>("TimeBar", [](TimeBar& t, const Json& j, TR& reader) { t.bar = RefTo<engine::GameObject>(j, "bar", reader); });
    r.Register<SpriteProgressBar>("SpriteProgressBar", [](SpriteProgressBar& s, const Json& j, TR& reader) {
        // The fallback is 1, so a template for a wider bar has to give its own maxWidth.
        s.maxWidth = TR::Float(j, "maxWidth", 1);
        s.bar = RefTo<engine::SpriteRenderer>(j, "bar", reader);
    });
    // The text is a path to the label, not the words to show; speed and both pauses fall back to
    // fixed numbers when absent.
    r.Register<Marquee>("Marquee", [](Marquee& m, const Json& j, TR& reader) {
        m.text = RefTo<engine::Label>(j, "text", reader);
        m.speed = TR::Float(j, "speed", 100);
        m.startPause = TR::Float(j, "startPause", 1);
        m.endPause = TR::Float(j, "endPause", 1);
    });
    r.Register<ButtonEnhance>("ButtonEnhance", [](ButtonEnhance& b, const Json& j, TR& reader) {
        b.grayState = RefTo<CompositeStateHolder>(j, "grayState", reader);
        // The click sound is on unless the template turns it off, and the audio id is 0 when none
        // is named.
        b.clickSound = TR::Bool(j, "clickSound", true);
        b.clickAudioId = TR::Int(j, "clickAudioId", 0);
    });
    r.Register<AnimationSpeed>("AnimationSpeed", [](AnimationSpeed& a, const Json& j, TR&) { a.speed = TR::Float(j, "speed", 1); });
}

}  // namespace game
