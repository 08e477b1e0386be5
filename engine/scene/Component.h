#pragma once
// Component: behaviour and data attached to a GameObject. The scene calls, for objects that
// live in it (never for templates):
//   Awake      once, when the component is added to an object that is active in the
//              hierarchy, or at the object's first activation after that;
//   OnEnable   after Awake, and whenever it becomes enabled and active again;
//   Start      once, before its first Update;
//   Update, LateUpdate  each frame while enabled and active, in creation order;
//   OnDisable  when it stops being enabled and active (also before it is destroyed);
//   OnDestroy  once, when it is destroyed (only if it was awakened).
//
// The scene's frame loop visits only the components whose type has work there: a type that
// overrides none of Start, Update and LateUpdate is never visited, one that overrides Start
// alone is visited until it has started, and one that overrides Update or LateUpdate every
// frame. What a type overrides is read from the type where the component is made (its
// concrete type is known there); an override this cannot see counts as work.
//
// Copies (Instantiate) are made by the copy constructor of the concrete type, which
// AddComponent<T> and the registry record; the base part of a copy is fresh (not attached,
// not awakened). A type that holds refs into its own object tree maps them to the copy's in
// RemapReferences.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;

// Original → copy, for the objects and components of one Instantiate.
class CloneContext {
public:
    void Add(const Object* original, Object* copy) {
        pairs.emplace_back(original, copy);
        sorted = false;
    }
    // The copy of `target` when it lies in the copied tree; otherwise `target` itself.
    template <class T>
    T* Remap(T* target) const {
        if (!target) return nullptr;
        Object* copy = Find(target);
        return copy ? ObjectCast<T>(copy) : target;
    }
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        return Ref<T>(Remap(ref.Get()));
    }

private:
    // The pairs are added while the tree is copied and looked up after, so one sorted list
    // does (a map would allocate a node for every object and component of every copy).
    Object* Find(const Object* original) const {
        if (!sorted) {
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            sorted = true;
        }
        auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& pair, const Object* key) { return pair.first < key; });
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }

    mutable std::vector<std::pair<const Object*, Object*>> pairs;
    mutable bool sorted = true;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other)
        : Object(other), enabled(other.enabled), frameWork(other.frameWork), cloner(other.cloner) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    Scene* GetScene() const;
    // Fires when the component's object is destroyed.
    CancelToken LifetimeToken() const;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // A new component of the same concrete type with the same state, not yet attached.
    // Throws std::logic_error for a type that cannot be copied.
    virtual std::unique_ptr<Component> Clone() const;
    // After Instantiate has copied every component of a tree: point refs at the copies.
    virtual void RemapReferences(const CloneContext&) {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;
    template <class T>
    friend std::unique_ptr<Component> CloneAs(const Component&);

    // The lifecycle calls a type has work in (FrameWorkOf); every call for a component made
    // where its type was not known.
    static constexpr uint8_t kStartWork = 1, kUpdateWork = 2, kLateUpdateWork = 4;
    static constexpr uint8_t kAllFrameWork = kStartWork | kUpdateWork | kLateUpdateWork;

    template <class T>
    static constexpr uint8_t FrameWorkOf();
    // Records what the concrete type T of a new component knows: how to copy it, and where it
    // has frame work.
    template <class T>
    static void MarkAs(Component& made);

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awakened = false;
    bool enableNotified = false;  // OnEnable called without a matching OnDisable
    bool started = false;
    bool destroying = false;
    uint8_t frameWork = kAllFrameWork;
    std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
};

// An override's address is only formed here when it is Component's own (the members of
// Component may name its protected members through a derived type); a type whose lookup finds
// another declaration, or one that cannot be named here, has its own.
template <class T>
constexpr uint8_t Component::FrameWorkOf() {
    uint8_t work = 0;
    if constexpr (requires { &T::Start; }) {
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) work |= kStartWork;
    } else {
        work |= kStartWork;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) work |= kUpdateWork;
    } else {
        work |= kUpdateWork;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) work |= kLateUpdateWork;
    } else {
        work |= kLateUpdateWork;
    }
    return work;
}

template <class T>
std::unique_ptr<Component> CloneAs(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
}

template <class T>
constexpr auto ClonerFor() -> std::unique_ptr<Component> (*)(const Component&) {
    if constexpr (std::is_copy_constructible_v<T>)
        return &CloneAs<T>;
    else
        return nullptr;
}

template <class T>
void Component::MarkAs(Component& made) {
    made.cloner = ClonerFor<T>();
    made.frameWork = FrameWorkOf<T>();
}

}  // namespace engine
