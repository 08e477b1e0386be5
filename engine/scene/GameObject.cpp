/*
 * Keeps the object tree consistent while it is edited: each object owns its components and
 * children through unique_ptr, while its parent, scene and transform pointers are plain back
 * references. A change of activity, parent or sibling order raises a shared epoch, which makes
 * every remembered ActiveInHierarchy answer stale at once. Edits that can switch a subtree on or
 * off read the old activity first, change the tree, then hand the old value to
 * Scene::ApplyActivation, which runs the callbacks. Objects without a scene skip that last step.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// The transform takes index 0, which ReplaceTransform relies on. There is no scene yet to announce
// it to; Scene::CreateObject does that once the object has one.
GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    auto t = std::make_unique<Transform>();
    Component::MarkAs<Transform>(*t);
    t->owner = this;
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

CancelToken GameObject::LifetimeToken() const {
    if (!lifetime) {
        lifetime.emplace();
        if (!IsAlive()) lifetime->Cancel();  // asked for after the end: over already
    }
    return lifetime->Token();
}

void GameObject::RenewLifetime() {
    // The old source is taken out first: whatever its cancellation runs that asks for the
    // object's token gets the new lifetime's.
    if (lifetime) {
        CancelSource ended = std::move(*lifetime);
        lifetime.reset();
        // A throwing cancellation is logged and swallowed so that the children below still get
        // their new lifetimes.
        try {
            ended.Cancel();
        } catch (...) {
            LogException(std::current_exception(), fmt::format("lifetime of \"{}\"", name));
        }
    }
    // By index with the size read again each turn, since what a cancellation runs may add or
    // remove children.
    for (size_t i = 0; i < children.size(); ++i) children[i]->RenewLifetime();
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

bool GameObject::ActiveInHierarchy() const {
    // Asked for every component every frame; the answer holds until the tree changes.
    if (activeEpoch == hierarchyEpoch) return activeCached;
    // An inactive object answers without asking its parent; otherwise the recursion fills the
    // ancestors' caches too, so siblings asked later stop at the parent. The epoch starts at 1 and
    // activeEpoch at 0, so a new object cannot match before its first answer.
    const bool active = activeSelf && (!parent || parent->ActiveInHierarchy());
    activeCached = active;
    activeEpoch = hierarchyEpoch;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    // Read before the flag changes: under an inactive parent the old and new answers are both
    // false, and ApplyActivation calls nothing.
    bool was = ActiveInHierarchy();
    activeSelf = active;
    HierarchyChanged();
    if (scene) scene->ApplyActivation(*this, was);
}

void GameObject::SetLayer(int value) {
    if (value >= 0 && value < 32) layer = value;
}

bool GameObject::IsKeptAcrossLoads() const {
    const GameObject* o = this;
    while (o->parent) o = o->parent;
    return o->keptAcrossLoads;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children.size());
    for (const auto& c : children) out.push_back(c.get());
    return out;
}

int GameObject::GetSiblingIndex() const {
    if (!parent && !scene) return 0;
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent && !scene) return;
    auto& list = parent ? parent->children : scene->roots;
    int current = GetSiblingIndex();
    int last = static_cast<int>(list.size()) - 1;
    int target = std::clamp(index, 0, last);
    if (target == current) return;
    auto self = std::move(list[current]);
    // Erasing first makes the target the final index: in A, B, C, moving A to 2 leaves B, C and
    // inserts at 2, giving B, C, A.
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
    HierarchyChanged();
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent)
        if (o == &ancestor) return true;
    return false;
}

bool GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent) return true;
    // IsChildOf counts the object itself, so this also refuses making an object its own parent.
    if (newParent && newParent->IsChildOf(*this)) {
        LogError("SetParent: \"{}\" cannot go under its own descendant \"{}\"", name, newParent->name);
        return false;
    }
    if (newParent && newParent->scene != scene) {
        LogError("SetParent: \"{}\" and \"{}\" are not in the same scene", name, newParent->name);
        return false;
    }
    if (!scene && (!parent || !newParent)) {
        // A template's root belongs to whoever holds it; it cannot be handed over here.
        LogError("SetParent: template object \"{}\" cannot become or stop being a root", name);
        return false;
    }
    // World placement and activity both depend on the old parent, so they are taken before the
    // move.
    Affine2D world = transform->LocalToWorld();
    bool was = ActiveInHierarchy();
    std::unique_ptr<GameObject> self;
    auto& from = parent ? parent->children : scene->roots;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!self) return false;
    parent = newParent;
    HierarchyChanged();
    auto& to = newParent ? newParent->children : scene->roots;
    to.push_back(std::move(self));
    if (keepWorld) transform->SetFromWorld(world);
    if (scene) scene->ApplyActivation(*this, was);
    return true;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children) {
        if (child->name == name) return child.get();
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // An empty part, as in "/a" or "a//b", finds nothing, while "a/" ends the loop after a and
        // returns it. An empty path gives null at the end, not this object.
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& c : at->children) {
            if (!c->destroying && c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

Component& GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    // A transform does not become a second component: it takes over slot 0. Release comes after
    // the cast, so ownership passes to the derived pointer.
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        component.release();
        ReplaceTransform(std::unique_ptr<Transform>(t));
        return *transform;
    }
    component->owner = this;
    Component& ref = *component;
    components.push_back(std::move(component));
    if (scene) scene->OnComponentAdded(ref);
    return ref;
}

GameObject& GameObject::CreateChild(std::string childName) {
    if (scene) return scene->CreateObject(std::move(childName), this);
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(childName)));
    child->parent = this;
    HierarchyChanged();
    children.push_back(std::move(child));
    return *children.back();
}

void GameObject::AdoptDetachedChild(std::unique_ptr<GameObject> child) {
    if (!child || child->scene || child->parent || scene) {
        LogError("AdoptDetachedChild: only a detached root goes under a detached object");
        return;
    }
    child->parent = this;
    HierarchyChanged();
    children.push_back(std::move(child));
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    replacement->CopyPoseFrom(*transform);
    replacement->owner = this;
    // Moved out before its slot is refilled, since assigning over it would free it at once; in a
    // scene it is retired and stays in memory until the graveyard is freed.
    std::unique_ptr<Component> old = std::move(components.front());
    transform = replacement.get();
    components.front() = std::move(replacement);
    if (scene) {
        scene->RetireComponent(std::move(old));
        scene->OnComponentAdded(*transform);
    }
}

}  // namespace engine
