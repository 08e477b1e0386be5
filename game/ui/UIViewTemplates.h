#pragma once
// Window templates by address. A window's template is the window-template folder followed by
// the window's class name and ".prefab". A template file names its view component by the
// component's class name, with the view's settings and, optionally, the paths of its bound
// elements:
//
//   { "type": "UIConfirmCtrl", "sceenPriority": 40, "hideOtherScreenWhenThisOnTop": false,
//     "elements": { "buttonOK": "Panel/Buttons/OK" } }
//
// an element without a path is the nearest descendant of the view root with its name. A
// template that lacks a declared element fails to load, naming what is missing.
//
// When no file exists for a window, the catalogue builds its template from the view
// component's declaration (ViewBinder's Build mode): a full-screen root with the component,
// a "content" child, and every element in rows inside it.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/AssetCatalogue.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/ESceenPriority.h"
#include "game/ui/ViewBinder.h"

namespace game {

class UICtrlBase;

class UIViewTemplates {
public:
    static constexpr std::string_view UI_PREFAB_ROOT = "Assets/Prefabs/UI/";
    static constexpr std::string_view UI_BASE_ROOT = "Assets/Prefabs/UIBase/";
    static constexpr std::string_view PREFAB_EXTENSION = ".prefab";

    // The template address of a window class.
    static std::string Address(std::string_view uiName);

    // Makes the template of window `uiName` with view component C loadable in the live
    // catalogue; returns its address.
    template <class C>
    static std::string Prepare(const std::string& uiName) {
        RegisterViewComponent<C>();
        // A view whose template names components of its subsystem registers them first.
        if constexpr (requires { C::RegisterTemplateParts(); }) C::RegisterTemplateParts();
        std::string address = Address(uiName);
        auto& catalogue = engine::AssetCatalogue::Current();
        if (!catalogue.HasFallbackTemplate(address))
            catalogue.RegisterFallbackTemplate(address, [uiName] { return Build<C>(uiName); });
        return address;
    }

    // The template of a view component's declaration.
    template <class C>
    static std::unique_ptr<engine::GameObject> Build(const std::string& uiName) {
        auto root = engine::GameObject::CreateDetached(uiName);
        PrepareRoot(*root);
        C& ctrl = root->template AddComponent<C>();
        auto binder = ViewBinder::Builder(*root);
        ctrl.BindView(binder);
        return root;
    }

    // Registers C under its class name, so that template files can name it (once per type).
    template <class C>
    static void RegisterViewComponent() {
        static const bool registered = [] {
            engine::ComponentRegistry::Global().Register<C>(
                detail::ShortTypeName(typeid(C)), [](C& ctrl, const engine::Json& params, engine::TemplateReader& reader) {
                    ReadSettings(ctrl, params);
                    auto binder = ViewBinder::Resolver(ctrl.GetGameObject(), ElementPaths(params));
                    ctrl.BindView(binder);
                    ThrowIfMissing(binder, reader.Source());
                });
            return true;
        }();
        (void)registered;
    }

    // Registers the components of this layer that templates may name (idempotent).
    static void RegisterComponents();

private:
    static void PrepareRoot(engine::GameObject& root);
    static void ReadSettings(UICtrlBase& ctrl, const engine::Json& params);
    static std::map<std::string, std::string> ElementPaths(const engine::Json& params);
    static void ThrowIfMissing(const ViewBinder& binder, const std::string& source);
};

}  // namespace game
