#pragma once
// Scene: the live object tree of the engine. It owns the root objects (in order), calls the
// components' lifecycle in the frame's Update, LateUpdate and Destroy phases, makes copies of
// templates, and clears everything not kept across loads when a new scene is loaded.
//
// Destroy is deferred to the frame's Destroy phase; DestroyImmediate runs the callbacks at
// once. Either way the memory of a destroyed object is released at the end of a Destroy
// phase (or with the scene), so a component may destroy its own object from inside a
// callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of `engine`, attached on first use.
    static Scene& Of(Engine& engine);
    // The scene of the live engine.
    static Scene& Current();

    Engine& GetEngine() const { return engine; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

    // A deep copy of `original` (a template or a live object): objects, components and their
    // state, with refs inside the tree pointing at the copies. The copy keeps its local
    // placement under `parent` (null: a root); its root's name gains "(Clone)". Awake and
    // OnEnable run for the copy before this returns.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    template <class T>
    T& Instantiate(const T& component, GameObject* parent = nullptr);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Marks the root of `object` so that loads and Clear leave it (and its subtree) alone.
    void KeepAcrossLoads(GameObject& object);
    // Destroys at once every root that is not kept, then tells the clear listeners.
    void Clear();
    // Clear, then a copy of `sceneTemplate` as a new root.
    GameObject& Load(const GameObject& sceneTemplate);
    // Destroys every root, kept ones included (shutdown).
    void DestroyAll();

    int AddClearListener(std::function<void()> fn);
    void RemoveClearListener(int id);

    std::vector<GameObject*> Roots() const;
    // The first active object with that name, or at that path from a root ("a/b/c").
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Objects alive in the scene (for tests and diagnostics).
    size_t ObjectCount() const;
    // Components the frame loop still visits: those whose type has frame work, until they
    // have started when that work is Start alone (for tests and diagnostics).
    size_t VisitedCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct Entry {
        Component* component;
        std::shared_ptr<detail::ObjectLife> life;
    };

    static bool Visited(const Entry& entry);
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroyPhase();
    void FreeGraveyard();
    void RetireComponent(std::unique_ptr<Component> component);

    // Lifecycle plumbing used by GameObject and Component.
    void Register(Component& component);
    void OnComponentAdded(Component& component);
    void OnEnabledChanged(Component& component);
    void ApplyActivation(GameObject& object, bool wasActive);
    void Call(Component& component, void (Component::*fn)(), const char* what);
    void NotifyDisable(Component& component);
    void BeginDestroy(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneContext& context);
    void Adopt(GameObject& object);  // sets the scene on a subtree and registers components

    Engine& engine;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Entry> entries;  // the components the frame loop visits, in creation order
    std::vector<Ref<Object>> destroyQueue;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<std::pair<int, std::function<void()>>> clearListeners;
    int nextListenerId = 1;
    std::vector<int> hooks;
};

// Shortcuts on the scene of the object (or of the live engine).
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

template <class T>
T& Scene::Instantiate(const T& component, GameObject* parent) {
    const GameObject& original = component.GetGameObject();
    // The index of the component among its object's components finds it in the copy.
    size_t index = 0;
    const auto& list = original.Components();
    while (index < list.size() && list[index].get() != &component) ++index;
    GameObject& copy = Instantiate(original, parent);
    return static_cast<T&>(*copy.Components().at(index));
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : roots) {
        if (root->destroying) continue;
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& root : roots) {
        if (root->destroying) continue;
        auto part = root->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace engine
