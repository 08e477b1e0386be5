#pragma once
// Registration of the shared widgets with the component registry, so that window templates can
// name them, and the template parameters the list bases share (for the feature lists, which
// register themselves).

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Ref.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/MonoSingleton.h"
#include "game/ui/PositionedCellView.h"
#include "game/ui/RecycledScrollList.h"
#include "game/ui/Scroller.h"
#include "game/ui/ViewBinder.h"

namespace game {

// Registers every shared widget (idempotent).
void RegisterUIWidgetComponents();

// A reference to another node's component (or object) by its path; a missing key leaves none.
template <class T>
engine::Ref<T> RefTo(const engine::Json& j, const char* key, engine::TemplateReader& reader) {
    if (!j.contains(key)) return {};
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return engine::Ref<T>(reader.ResolveObject(engine::TemplateReader::String(j, key)));
    else
        return engine::Ref<T>(reader.ResolveComponent<T>(engine::TemplateReader::String(j, key)));
}

// "scrollRect", "cellTemplate" (paths), "paddingTop", "paddingBottom", "spacing", "spacingX",
// "cellsPerRow", "horizontal" (the rows are columns that go right).
template <class T, class C>
void ReadRecycledScrollList(RecycledScrollList<T, C>& list, const engine::Json& j, engine::TemplateReader& reader) {
    using TR = engine::TemplateReader;
    if (auto* s = reader.ResolveComponent<engine::ScrollRect>(TR::String(j, "scrollRect"))) list.scrollRect = engine::Ref<engine::ScrollRect>(s);
    if (auto* t = reader.ResolveObject(TR::String(j, "cellTemplate"))) list.cellTemplate = engine::Ref<engine::GameObject>(t);
    list.SetPaddingHead(TR::Float(j, "paddingTop", 0));
    list.SetPaddingTail(TR::Float(j, "paddingBottom", 0));
    list.SetSpacing(TR::Float(j, "spacing", 0));
    list.SetCellSpacing(TR::Float(j, "spacingX", 0));
    list.SetCellsPerRow(TR::Int(j, "cellsPerRow", 1));
    if (TR::Bool(j, "horizontal", false)) list.SetHorizontal(true);
}

// "cellContainer", "cellTemplate" (paths), "cellInterval", "scrollOffset", "loop".
template <class T, class C>
void ReadPositionedCellView(PositionedCellView<T, C>& view, const engine::Json& j, engine::TemplateReader& reader) {
    using TR = engine::TemplateReader;
    if (auto* o = reader.ResolveObject(TR::String(j, "cellContainer")); o && j.contains("cellContainer"))
        view.cellContainer = engine::Ref<engine::GameObject>(o);
    if (auto* t = reader.ResolveObject(TR::String(j, "cellTemplate")); t && j.contains("cellTemplate"))
        view.cellTemplate = engine::Ref<engine::GameObject>(t);
    view.cellInterval = TR::Float(j, "cellInterval", view.cellInterval);
    view.scrollOffset = TR::Float(j, "scrollOffset", view.scrollOffset);
    view.loop = TR::Bool(j, "loop", view.loop);
}

// "scroller" (path), "cellSize", and the positioned view's parameters above.
template <class V>
void ReadCarousel(V& view, const engine::Json& j, engine::TemplateReader& reader) {
    ReadPositionedCellView(view, j, reader);
    view.scroller = RefTo<Scroller>(j, "scroller", reader);
    view.SetCellSize(engine::TemplateReader::Float(j, "cellSize", 100));
}

// Registers a carousel (a CommonScrollView) under its class name, with the parameters above
// (once per type).
template <class V>
void RegisterCarouselComponent() {
    static const bool registered = [] {
        engine::ComponentRegistry::Global().Register<V>(
            detail::ShortTypeName(typeid(V)),
            [](V& view, const engine::Json& j, engine::TemplateReader& reader) { ReadCarousel(view, j, reader); });
        return true;
    }();
    (void)registered;
}

// Registers a list (a RecycledScrollList) under its class name, with the shared list
// parameters above (once per type).
template <class L>
void RegisterListComponent() {
    static const bool registered = [] {
        engine::ComponentRegistry::Global().Register<L>(
            detail::ShortTypeName(typeid(L)),
            [](L& list, const engine::Json& j, engine::TemplateReader& reader) { ReadRecycledScrollList(list, j, reader); });
        return true;
    }();
    (void)registered;
}

// Registers a list of items of different heights (a VHScrollView) under its class name:
// "scrollRect" (its scroll rect; the rect's content holds the cells), "cellTemplate", "space",
// "paddingTop", "paddingBottom" (once per type).
template <class L>
void RegisterVHListComponent() {
    static const bool registered = [] {
        engine::ComponentRegistry::Global().Register<L>(
            detail::ShortTypeName(typeid(L)), [](L& list, const engine::Json& j, engine::TemplateReader& reader) {
                using TR = engine::TemplateReader;
                if (auto* s = reader.ResolveComponent<engine::ScrollRect>(TR::String(j, "scrollRect"))) {
                    list.scroller = engine::Ref<engine::ScrollRect>(s);
                    list.cellContainer = s->content;
                }
                if (auto* t = reader.ResolveObject(TR::String(j, "cellTemplate")); t && j.contains("cellTemplate"))
                    list.cellTemplate = engine::Ref<engine::GameObject>(t);
                list.space = TR::Float(j, "space", list.space);
                list.paddingTop = TR::Float(j, "paddingTop", list.paddingTop);
                list.paddingBottom = TR::Float(j, "paddingBottom", list.paddingBottom);
            });
        return true;
    }();
    (void)registered;
}

// Registers a component that declares its elements with Bind(ViewBinder&) (a list cell, a
// panel inside a view) under its class name (once per type). Its elements are found among its
// object's descendants as a view's are ("elements" may give their paths), and a template
// lacking one fails to load, naming it. A cell's click target is the Button of its own object
// unless "button" names another. `readMore` reads the component's own parameters (a slot id,
// a function name) when it has any; only the first registration's counts.
template <class C>
void RegisterBoundComponent(void (*readMore)(C&, const engine::Json&, engine::TemplateReader&) = nullptr) {
    static const bool registered = [readMore] {
        engine::ComponentRegistry::Global().Register<C>(
            detail::ShortTypeName(typeid(C)), [readMore](C& component, const engine::Json& j, engine::TemplateReader& reader) {
                std::map<std::string, std::string> paths;
                if (auto it = j.find("elements"); it != j.end() && it->is_object())
                    for (const auto& [name, path] : it->items())
                        if (path.is_string()) paths[name] = path.get<std::string>();
                auto binder = ViewBinder::Resolver(component.GetGameObject(), std::move(paths));
                component.Bind(binder);
                if (!binder.Missing().empty()) {
                    std::string names;
                    for (const auto& name : binder.Missing()) names += (names.empty() ? "" : ", ") + name;
                    throw engine::TemplateError(reader.Source() + ": " + detail::ShortTypeName(typeid(C)) +
                                                " lacks its elements " + names);
                }
                if constexpr (requires { component.button; }) {
                    // A cell holds its click target as a Ref or as a plain pointer.
                    engine::Ref<engine::Button> button =
                        j.contains("button") ? RefTo<engine::Button>(j, "button", reader)
                                             : engine::Ref<engine::Button>(component.GetGameObject().template GetComponent<engine::Button>());
                    const bool given = j.contains("button") || !component.button;
                    if constexpr (std::is_pointer_v<decltype(component.button)>) {
                        if (given) component.button = button.Get();
                    } else if (given) {
                        component.button = button;
                    }
                }
                if (readMore) readMore(component, j, reader);
            });
        return true;
    }();
    (void)registered;
}

}  // namespace game
