#pragma once
// GameObject: a node of the scene tree. It owns its components (the Transform first) and its
// children, in sibling order. Objects live either in a Scene (the frame loop calls their
// components) or detached, as templates that are only ever copied.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject : public Object {
public:
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A template object, outside any scene: no lifecycle calls, never updated.
    static std::unique_ptr<GameObject> CreateDetached(std::string name);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Grows whenever any object's activity, parent or place among its siblings changes.
    static uint64_t HierarchyEpoch() { return hierarchyEpoch; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Render layer 0..31 (cameras draw the layers in their mask); other values are ignored.
    int Layer() const { return layer; }
    void SetLayer(int value);

    Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const { return scene; }
    // Fires when the object is destroyed.
    CancelToken LifetimeToken() const;
    // Ends the lifetime of this object and of every object under it as their destruction
    // would (what waits on it ends with a cancellation, what is linked to it dies), and begins
    // a new one; the objects stay. For a copy taken out of play to be used again (a pool's).
    void RenewLifetime();
    bool IsKeptAcrossLoads() const;

    // Hierarchy.
    GameObject* Parent() const { return parent; }
    GameObject& Root();
    size_t ChildCount() const { return children.size(); }
    // Null when `index` is out of range.
    GameObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    std::vector<GameObject*> Children() const;
    int GetSiblingIndex() const;
    // Clamped into the sibling range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Null parent: a root of the scene. With keepWorld the world placement stays, otherwise
    // the local one. Fails (false, logged) for a cycle or a move between a scene and a
    // template.
    bool SetParent(GameObject* newParent, bool keepWorld = true);
    bool IsChildOf(const GameObject& ancestor) const;  // itself counts
    // A direct child by name, or a descendant by a path "a/b/c"; inactive ones included.
    GameObject* FindChild(std::string_view nameOrPath) const;
    // The first descendant named `name`, depth first in sibling order; inactive ones included.
    GameObject* FindDescendant(std::string_view name) const;

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Attaches a component made elsewhere (the template reader, Instantiate).
    Component& AddComponentInstance(std::unique_ptr<Component> component);
    // Replaces the transform by a derived kind, keeping the local placement. Only before the
    // object has been awakened in a scene.
    template <class T>
    T& UseTransform();
    void ReplaceTransform(std::unique_ptr<Transform> replacement);

    // Template building: a new child of this object (any object; in a scene it is created
    // there, with its lifecycle), or a detached tree handed to this detached object.
    GameObject& CreateChild(std::string childName);
    void AdoptDetachedChild(std::unique_ptr<GameObject> child);

private:
    friend class Scene;
    explicit GameObject(std::string name);
    // Without a transform: a copy gets its original's (Scene::CloneTree).
    struct NoTransform {};
    GameObject(std::string name, NoTransform) : name(std::move(name)) {}

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    template <class T>
    void CollectInSubtree(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // Any object's activity, parent or sibling place changed: every remembered hierarchy
    // activity is stale. (Scene objects are used on the engine's thread only.)
    static void HierarchyChanged() { ++hierarchyEpoch; }
    static inline uint64_t hierarchyEpoch = 1;
    mutable uint64_t activeEpoch = 0;  // the epoch activeCached was worked out in
    mutable bool activeCached = false;

    std::string name;
    bool activeSelf = true;
    bool destroying = false;
    bool keptAcrossLoads = false;
    int layer = 0;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
    // Made when first asked for: most objects never are.
    mutable std::optional<CancelSource> lifetime;
};

// ---- templates ----

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "use UseTransform<T>() for a transform kind");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    Component::MarkAs<T>(*component);
    return static_cast<T&>(AddComponentInstance(std::move(component)));
}

template <class T>
T& GameObject::UseTransform() {
    auto replacement = std::make_unique<T>();
    Component::MarkAs<T>(*replacement);
    T& ref = *replacement;
    ReplaceTransform(std::move(replacement));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components)
        if (c->IsAlive() && !c->destroying)
            if (auto* t = ObjectCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components)
        if (c->IsAlive() && !c->destroying)
            if (auto* t = ObjectCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    CollectInSubtree(out, includeInactive, firstOnly);
}

template <class T>
void GameObject::CollectInSubtree(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    // The caller has seen that the parent is active: an object's own flag is enough here.
    if (!includeInactive && !activeSelf) return;
    for (const auto& c : components) {
        if (!c->IsAlive() || c->destroying) continue;
        if (auto* t = ObjectCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children) {
        if (child->destroying) continue;
        child->CollectInSubtree(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
