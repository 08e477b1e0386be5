#pragma once
// The bound elements of a window's view. A view component declares each element once, as a
// field and a name, in its Bind:
//
//   void Bind(ViewBinder& b) override { b(buttonOK, "buttonOK"); b(textContent, "textContent"); }
//
// and the binder does with the declaration what the moment needs:
// - Build: a template made from the declaration alone (no template file for the window):
//   every element becomes a child of the view's "content" object, of the field's kind, laid
//   out in rows from the top-left corner;
// - Resolve: a template read from a file: each element is the first descendant of the view
//   root with that name (or at the path the template gives for it) that has the field's kind;
//   the names that find none are collected;
// - Remap: a copy of the view (Instantiate): each field moves to the copy of its element.
//
// An element's kind is the field's type: engine::GameObject (the object itself), a transform
// kind, or any component type. A component type may give its element more parts in a built
// template with a function `DecorateViewElement(T&)` of its own namespace, declared where the
// view component's Bind is defined.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class ViewBindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace viewelement {
// The extra parts and the size of an element of the engine's kinds in a built template.
inline void Decorate(engine::Component&) {}
void Decorate(engine::Button& button);
void Decorate(engine::Label& label);
void Decorate(engine::Image& image);
inline engine::Vec2 SizeOf(const engine::Component*) { return {200, 100}; }
engine::Vec2 SizeOf(const engine::Button*);
engine::Vec2 SizeOf(const engine::Label*);
engine::Vec2 SizeOf(const engine::Image*);
}  // namespace viewelement

class ViewBinder {
public:
    enum class Mode {
        Build,
        Resolve,
        Remap
    };

    // Builds the declared elements under `root` (a detached template root).
    static ViewBinder Builder(engine::GameObject& root);
    // Finds the declared elements among the descendants of `root`; `paths` may name the path
    // of an element from the root.
    static ViewBinder Resolver(engine::GameObject& root, std::map<std::string, std::string> paths = {});
    static ViewBinder Remapper(const engine::CloneContext& context);

    Mode GetMode() const { return mode; }
    // Resolve: the declared names that found no element of their kind, in declaration order.
    const std::vector<std::string>& Missing() const { return missing; }

    // The view's content object: in a built template a full-size child of the root that
    // every later element goes under; otherwise found like any element.
    void Content(engine::RectTransform*& field, std::string_view name);

    template <class T>
    void operator()(T*& field, std::string_view name) {
        switch (mode) {
            case Mode::Remap:
                field = context->Remap(field);
                return;
            case Mode::Resolve: {
                field = nullptr;
                if (engine::GameObject* found = Find(name, [](engine::GameObject& o) { return ElementOf<T>(o) != nullptr; }))
                    field = ElementOf<T>(*found);
                if (!field) missing.emplace_back(name);
                return;
            }
            case Mode::Build:
                field = &Make<T>(name);
                return;
        }
    }

    // An element held by a Ref (the fields of a recycled cell) binds as a pointer does.
    template <class T>
    void operator()(engine::Ref<T>& field, std::string_view name) {
        T* raw = field.Get();
        (*this)(raw, name);
        field = engine::Ref<T>(raw);
    }

    // An element that some templates leave out (a cell template carries the buttons that fit
    // its list): resolved when the template has it, else left null and not counted missing.
    template <class T>
    void Optional(T*& field, std::string_view name) {
        if (mode != Mode::Resolve) return (*this)(field, name);
        field = nullptr;
        if (engine::GameObject* found = Find(name, [](engine::GameObject& o) { return ElementOf<T>(o) != nullptr; }))
            field = ElementOf<T>(*found);
    }

    // The element of kind T that an object carries, or null.
    template <class T>
    static T* ElementOf(engine::GameObject& o) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return &o;
        else if constexpr (std::is_same_v<T, engine::Transform>)
            return &o.GetTransform();
        else if constexpr (std::is_same_v<T, engine::RectTransform>)
            return engine::RectOf(o);
        else
            return o.template GetComponent<T>();
    }

private:
    ViewBinder(Mode mode) : mode(mode) {}

    template <class T>
    T& Make(std::string_view name) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            return Place(name, {200, 100});
        } else if constexpr (std::is_same_v<T, engine::Transform> || std::is_same_v<T, engine::RectTransform>) {
            return *engine::RectOf(Place(name, {200, 100}));
        } else {
            static_assert(std::is_base_of_v<engine::Component, T>, "a bound element is an object, a transform or a component");
            engine::GameObject& object = Place(name, viewelement::SizeOf(static_cast<const T*>(nullptr)));
            T& made = object.template AddComponent<T>();
            viewelement::Decorate(made);
            if constexpr (requires { DecorateViewElement(made); }) DecorateViewElement(made);
            return made;
        }
    }

    engine::GameObject* Find(std::string_view name, bool (*accepts)(engine::GameObject&)) const;
    // A new element object of `size` at the next free place of the row layout.
    engine::GameObject& Place(std::string_view name, engine::Vec2 size);

    Mode mode;
    engine::GameObject* root = nullptr;
    engine::GameObject* parent = nullptr;  // Build: where elements go
    const engine::CloneContext* context = nullptr;
    std::map<std::string, std::string> paths;
    std::vector<std::string> missing;
    // Build: the row layout's cursor, from the content's top-left corner.
    float cursorX = 0, cursorY = 0, rowHeight = 0;
};

}  // namespace game
