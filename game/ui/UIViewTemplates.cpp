/*
 * Builds a window's template address from its class name and supplies the shared steps behind the
 * header's Prepare, Build and RegisterViewComponent. For a template file, the settings are read
 * into the view component first, then the element paths go to the binder, and after binding a
 * check refuses a view with gaps. A template built from the declaration begins with the root setup
 * instead and skips the settings. RegisterComponents fills the global component registry, so it
 * has to run before a template that names those components is read.
 */
#include "game/ui/UIViewTemplates.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UICtrlBase.h"
#include "game/ui/ResourceBar.h"
#include "game/ui/UIContent.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIWidgets.h"

namespace game {

// "UILogin" gives "Assets/Prefabs/UI/UILogin.prefab". The name goes in unchecked, so it must match
// the template file's name exactly.
std::string UIViewTemplates::Address(std::string_view uiName) {
    std::string address(UI_PREFAB_ROOT);
    address.append(uiName);
    address.append(PREFAB_EXTENSION);
    return address;
}

// Anchors from (0,0) to (1,1) with a zero size delta stretch the root over its whole parent. Build
// calls this before it adds the view component.
void UIViewTemplates::PrepareRoot(engine::GameObject& root) {
    auto& rect = root.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::CanvasScaler>();
}

// Each key falls back to the value the component already holds, so what its constructor set
// survives unless the template overrides it.
void UIViewTemplates::ReadSettings(UICtrlBase& ctrl, const engine::Json& params) {
    using TR = engine::TemplateReader;
    // Priorities above the window layers would reach the top layer; they are held to the
    // highest window priority.
    const int priority = std::clamp(TR::Int(params, "sceenPriority", static_cast<int>(ctrl.sceenPriority)), 0,
                                    static_cast<int>(ESceenPriority::PriorityLobbyForNewPlayerGuide0));
    // The clamp covers the component's own default as well as the template's number; a template's
    // -5 becomes 0.
    ctrl.sceenPriority = static_cast<ESceenPriority>(priority);
    ctrl.useMask = TR::Bool(params, "useMask", ctrl.useMask);
    ctrl.alwaysShow = TR::Bool(params, "alwaysShow", ctrl.alwaysShow);
    ctrl.hideOtherScreenWhenThisOnTop = TR::Bool(params, "hideOtherScreenWhenThisOnTop", ctrl.hideOtherScreenWhenThisOnTop);
}

// A missing or non-object "elements" gives an empty map, and an entry whose path is not a string
// is dropped: {"buttonOK": "Panel/OK", "textTip": 3} yields buttonOK alone. Elements left out here
// are looked up by name.
std::map<std::string, std::string> UIViewTemplates::ElementPaths(const engine::Json& params) {
    std::map<std::string, std::string> paths;
    auto it = params.find("elements");
    if (it == params.end() || !it->is_object()) return paths;
    for (const auto& [name, path] : it->items())
        if (path.is_string()) paths[name] = path.get<std::string>();
    return paths;
}

// Call it after BindView, when the binder has collected its misses. One error then lists them
// together, for example "source: the view lacks its elements textTip, buttonOK".
void UIViewTemplates::ThrowIfMissing(const ViewBinder& binder, const std::string& source) {
    const auto& missing = binder.Missing();
    if (missing.empty()) return;
    std::string names;
    for (const auto& name : missing) names += (names.empty() ? "" : ", ") + name;
    throw engine::TemplateError(source + ": the view lacks its elements " + names);
}

void UIViewTemplates::RegisterComponents() {
    // The shared widgets and the template kinds every window template uses.
    RegisterUIWidgetComponents();
    RegisterLoginComponents();
    // The static's initialiser runs once per process, so these three types are registered a single
    // time; the two calls above it run on every call.
    static const bool registered = [] {
        auto& registry = engine::ComponentRegistry::Global();
        registry.Register<UIContent>("UIContent", [](UIContent& content, const engine::Json& params, engine::TemplateReader&) {
            content.maxHeight = engine::TemplateReader::Float(params, "maxHeight", UIContent::MAX_HEIGHT);
        });
        registry.Register<FloatMessage>("FloatMessage", [](FloatMessage& item, const engine::Json& params,
                                                           engine::TemplateReader& reader) {
            // Without a path nothing is resolved and textContent keeps its value.
            if (auto path = engine::TemplateReader::String(params, "textContent"); !path.empty())
                item.textContent = reader.ResolveComponent<engine::Label>(path);
        });
        registry.Register<ResourceBar>("ResourceBar", [](ResourceBar& bar, const engine::Json& params,
                                                         engine::TemplateReader& reader) {
            using TR = engine::TemplateReader;
            if (auto path = TR::String(params, "textNum"); !path.empty()) bar.textNum = reader.ResolveComponent<engine::Label>(path);
            if (auto path = TR::String(params, "buttonAdd"); !path.empty())
                bar.buttonAdd = reader.ResolveComponent<engine::Button>(path);
            bar.rewardType = TR::Int(params, "rewardType", 0);
            bar.rewardParam = TR::Int(params, "rewardParam", 0);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace game
