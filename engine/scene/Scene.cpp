/*
 * Runs component lifecycles for a tree of objects, driven by three engine phase hooks: Update,
 * LateUpdate and Destroy. Components with frame work enter a flat visit list when added or
 * adopted, each beside its shared life record, so an entry can be tested after its component has
 * been freed. Callbacks may change the tree under a running loop, so work is held as weak refs or
 * indexes, and flags are set before the calls they guard. Destruction comes in two steps: the
 * object is told, marked dead and moved to a graveyard, and its memory is freed later, in the
 * Destroy phase or with the scene.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>

#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
// Destroys queued while destroys run are taken in the same phase, up to this many rounds;
// what is left waits for the next frame.
constexpr int kDestroyRounds = 16;

void CollectSubtree(GameObject& object, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(object);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectSubtree(*object.Child(i), out);
}
}  // namespace

Scene::Scene(Engine& e) : engine(e) {
    hooks.push_back(engine.AddPhaseHook(FramePhase::Update, [this] { RunUpdate(); }));
    hooks.push_back(engine.AddPhaseHook(FramePhase::LateUpdate, [this] { RunLateUpdate(); }));
    hooks.push_back(engine.AddPhaseHook(FramePhase::Destroy, [this] { RunDestroyPhase(); }));
}

Scene::~Scene() {
    // The hooks hold this, so they go first. DestroyAll then runs the callbacks while the scene's
    // lists still exist, and only afterwards is the memory given back.
    for (int id : hooks) engine.RemovePhaseHook(id);
    DestroyAll();
    FreeGraveyard();
    roots.clear();
}

Scene& Scene::Of(Engine& engine) { return Service<Scene>(engine); }

Scene& Scene::Current() { return Of(Engine::Get()); }

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& ref = *object;
    ref.scene = this;
    if (parent && (parent->scene != this || !parent->IsAlive())) {
        LogError("CreateObject: parent \"{}\" is not in this scene; \"{}\" becomes a root", parent->Name(), ref.name);
        parent = nullptr;
    }
    ref.parent = parent;
    GameObject::HierarchyChanged();
    (parent ? parent->children : roots).push_back(std::move(object));
    // The transform was made in the constructor, before there was a scene to register it, so it is
    // announced here, with the object already in the tree.
    OnComponentAdded(ref.GetTransform());
    return ref;
}

void Scene::Register(Component& component) {
    // A component whose type has no frame work is never visited.
    if (component.frameWork != 0) entries.push_back({&component, component.Life()});
}

// With only kStartWork (1), the mask 2 | 4 gives 0 once started and the entry goes; until then it
// stays, even while disabled or inactive, because Start is still owed.
bool Scene::Visited(const Entry& entry) {
    if (!entry.life->alive) return false;
    const Component& c = *entry.component;
    // Once started, a component whose type has only Start has nothing more to do each frame.
    return !c.started || (c.frameWork & (Component::kUpdateWork | Component::kLateUpdateWork)) != 0;
}

// A throw is logged and goes no further, so one component cannot stop the rest. The owner's name
// can be read even if the call destroyed the component, since the graveyard still holds it.
void Scene::Call(Component& component, void (Component::*fn)(), const char* what) {
    try {
        (component.*fn)();
    } catch (...) {
        LogException(std::current_exception(), fmt::format("{} of a component on \"{}\"", what, component.owner->name));
    }
}

void Scene::OnComponentAdded(Component& component) {
    Register(component);
    GameObject& owner = *component.owner;
    if (!owner.ActiveInHierarchy()) return;  // woken at the object's first activation
    // Set before the call, so an activation change made inside Awake does not awaken it a second
    // time.
    component.awakened = true;
    Call(component, &Component::Awake, "Awake");
    // Awake may have destroyed or disabled the component, switched the object off, or already led
    // to OnEnable by another path; enableNotified catches the last.
    if (component.IsAlive() && !component.destroying && component.enabled && owner.ActiveInHierarchy() &&
        !component.enableNotified) {
        component.enableNotified = true;
        Call(component, &Component::OnEnable, "OnEnable");
    }
}

void Scene::OnEnabledChanged(Component& component) {
    // Before Awake a change of enabled is only remembered: OnComponentAdded or ApplyActivation
    // reads it when the component is awakened.
    if (!component.awakened || component.destroying) return;
    if (component.enabled && component.owner->ActiveInHierarchy() && !component.enableNotified) {
        component.enableNotified = true;
        Call(component, &Component::OnEnable, "OnEnable");
    } else if (!component.enabled) {
        NotifyDisable(component);
    }
}

void Scene::NotifyDisable(Component& component) {
    if (!component.enableNotified) return;
    // Cleared first, so an OnDisable that disables again cannot call itself; the flag also pairs
    // each OnDisable with one OnEnable when several paths report the same change.
    component.enableNotified = false;
    Call(component, &Component::OnDisable, "OnDisable");
}

// Walks down from an object whose activity may have changed. A branch ends where nothing changed:
// when a root is switched off, a child that was already off has false before and false now, so
// nothing under it is called.
void Scene::ApplyActivation(GameObject& object, bool wasActive) {
    bool now = object.ActiveInHierarchy();
    if (now == wasActive || object.destroying) return;
    // What each child was, before any callback below can change it. Both lists live on the
    // stack while they fit: this runs for every object of every copy.
    std::array<std::byte, 1024> space;
    std::pmr::monotonic_buffer_resource arena(space.data(), space.size());
    std::pmr::vector<std::pair<Ref<GameObject>, bool>> kids(&arena);
    kids.reserve(object.children.size());
    for (const auto& child : object.children) kids.emplace_back(Ref<GameObject>(child.get()), child->activeSelf && wasActive);
    std::pmr::vector<Ref<Component>> list(&arena);
    list.reserve(object.components.size());
    for (const auto& c : object.components) list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->destroying) continue;
        if (now) {
            // A callback earlier in this loop switched the object off again, and that nested call
            // has already sent the OnDisables; the components not yet reached wait for the next
            // activation.
            if (!object.ActiveInHierarchy()) break;
            if (!c->awakened) {
                c->awakened = true;
                Call(*c, &Component::Awake, "Awake");
            }
            if (ref && !c->destroying && c->enabled && object.ActiveInHierarchy() && !c->enableNotified) {
                c->enableNotified = true;
                Call(*c, &Component::OnEnable, "OnEnable");
            }
        } else {
            NotifyDisable(*c);
        }
    }
    // A child that a callback moved elsewhere is skipped, as SetParent has handled its activation.
    for (auto& [ref, was] : kids)
        if (GameObject* child = ref.Get(); child && child->parent == &object) ApplyActivation(*child, was);
}

void Scene::RunUpdate() {
    // Components added by a callback sit past count and wait for the next Update. Start goes over
    // the whole list before the first Update call, so components that become ready together have
    // all started before one of them updates.
    const size_t count = entries.size();
    // The entry is read in place: a callback may add components (and grow the list), so
    // nothing of it is used after a call.
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].life->alive) continue;
        Component& c = *entries[i].component;
        if (!c.started && c.IsActiveAndEnabled()) {
            // Set for types without a Start as well, since Update and LateUpdate are only called
            // once it is true.
            c.started = true;
            if (c.frameWork & Component::kStartWork) Call(c, &Component::Start, "Start");
        }
    }
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].life->alive) continue;
        Component& c = *entries[i].component;
        if (c.started && (c.frameWork & Component::kUpdateWork) && c.IsActiveAndEnabled()) Call(c, &Component::Update, "Update");
    }
    std::erase_if(entries, [](const Entry& e) { return !Visited(e); });
}

void Scene::RunLateUpdate() {
    // Only RunUpdate sets started, so a component added since then gets no LateUpdate until an
    // Update pass has seen it active.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].life->alive) continue;
        Component& c = *entries[i].component;
        if (c.started && (c.frameWork & Component::kLateUpdateWork) && c.IsActiveAndEnabled())
            Call(c, &Component::LateUpdate, "LateUpdate");
    }
}

size_t Scene::VisitedCount() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return Visited(e); }));
}

void Scene::RunDestroyPhase() {
    for (int round = 0; round < kDestroyRounds && !destroyQueue.empty(); ++round) {
        // Taken whole, so what a callback queues lands in a fresh queue for the next round. An
        // object queued twice is destroyed through its first ref; the second then gives null and
        // is skipped.
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : queue) {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* object = dynamic_cast<GameObject*>(target))
                DestroyImmediate(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyImmediate(*component);
        }
    }
    // What was destroyed leaves the update list with its memory, not at the next Update.
    if (!graveyard.empty() || !componentGraveyard.empty())
        std::erase_if(entries, [](const Entry& e) { return !e.life->alive; });
    FreeGraveyard();
}

void Scene::FreeGraveyard() {
    // Freeing may run destructors that queue nothing; both lists are taken whole.
    auto objects = std::move(graveyard);
    graveyard.clear();
    auto parts = std::move(componentGraveyard);
    componentGraveyard.clear();
}

void Scene::RetireComponent(std::unique_ptr<Component> component) {
    // Refs test false from here on, but the memory stays, so a component that destroys itself
    // inside its own Update can still return through it.
    component->MarkDestroyed();
    componentGraveyard.push_back(std::move(component));
}

void Scene::Destroy(GameObject& object) {
    if (!object.IsAlive() || object.destroying) return;
    destroyQueue.emplace_back(static_cast<Object*>(&object));
}

void Scene::Destroy(Component& component) {
    if (!component.IsAlive() || component.destroying) return;
    destroyQueue.emplace_back(static_cast<Object*>(&component));
}

void Scene::BeginDestroy(GameObject& object) {
    std::vector<Ref<GameObject>> subtree;
    CollectSubtree(object, subtree);
    // Marked across the whole subtree first, so a callback that tries to destroy one of these
    // objects again returns early.
    for (auto& ref : subtree)
        if (GameObject* o = ref.Get()) o->destroying = true;
    // The OnDisable calls come before the first OnDestroy, and nothing is marked dead until both
    // are done, so callbacks can still reach the rest of the tree through refs.
    for (auto& ref : subtree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        for (const auto& c : o->components) NotifyDisable(*c);
    }
    for (auto& ref : subtree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        // Index loop: OnDestroy may add components to its own object.
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            if (c.destroying) continue;
            c.destroying = true;
            if (c.awakened) Call(c, &Component::OnDestroy, "OnDestroy");
        }
    }
    for (auto& ref : subtree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        try {
            // Cancelled while the objects still count as alive, so what this runs can use its
            // refs. A token first asked for after the end is made already cancelled by
            // LifetimeToken.
            if (o->lifetime) o->lifetime->Cancel();
        } catch (...) {
            LogException(std::current_exception(), fmt::format("lifetime of \"{}\"", o->name));
        }
    }
    for (auto& ref : subtree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        for (const auto& c : o->components) c->MarkDestroyed();
        o->MarkDestroyed();
    }
}

void Scene::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive() || object.destroying) return;
    if (object.scene != this) {
        LogError("DestroyImmediate: \"{}\" is not in this scene", object.name);
        return;
    }
    BeginDestroy(object);
    if (auto owned = Detach(object)) graveyard.push_back(std::move(owned));
}

void Scene::DestroyImmediate(Component& component) {
    if (!component.IsAlive() || component.destroying) return;
    GameObject& owner = *component.owner;
    if (&component == &owner.GetTransform()) {
        LogError("the transform of \"{}\" cannot be destroyed; destroy the object", owner.name);
        return;
    }
    component.destroying = true;
    NotifyDisable(component);
    if (component.awakened) Call(component, &Component::OnDestroy, "OnDestroy");
    // Searched after the callbacks, which may have added components and moved the vector's
    // storage.
    auto& list = owner.components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            auto owned = std::move(*it);
            list.erase(it);
            RetireComponent(std::move(owned));
            return;
        }
    }
    component.MarkDestroyed();
}

// Unlinks without destroying: the caller receives ownership, and dropping the result frees the
// whole subtree. Null when the object is not in its list.
std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
    auto& list = object.parent ? object.parent->children : roots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            auto owned = std::move(*it);
            list.erase(it);
            object.parent = nullptr;
            GameObject::HierarchyChanged();
            return owned;
        }
    }
    return nullptr;
}

// Copies without lifecycle calls; scene stays null until Adopt. Each object and component is
// recorded in the context for mapping refs later. The kept-across-loads flag is not carried over.
// If a Clone throws, the unique_ptrs free the partial copy.
std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& original, CloneContext& context) {
    auto copy = std::unique_ptr<GameObject>(new GameObject(original.name, GameObject::NoTransform{}));
    copy->activeSelf = original.activeSelf;
    copy->layer = original.layer;
    copy->components.reserve(original.components.size());
    copy->children.reserve(original.children.size());
    context.Add(&original, copy.get());
    for (size_t i = 0; i < original.components.size(); ++i) {
        const Component& source = *original.components[i];
        std::unique_ptr<Component> made = source.Clone();
        made->owner = copy.get();
        context.Add(&source, made.get());
        if (i == 0) {
            auto* t = dynamic_cast<Transform*>(made.get());
            if (!t) throw std::logic_error("a transform copied into another kind");
            copy->transform = t;
        }
        copy->components.push_back(std::move(made));
    }
    for (const auto& child : original.children) {
        if (child->destroying) continue;
        auto c = CloneTree(*child, context);
        c->parent = copy.get();  // a new tree: nothing in it has remembered its activity
        copy->children.push_back(std::move(c));
    }
    return copy;
}

void Scene::Adopt(GameObject& object) {
    object.scene = this;
    // Parents register before children, which sets the visit order. No callback runs here: the
    // whole tree gets its scene before the first Awake.
    for (const auto& c : object.components) Register(*c);
    for (const auto& child : object.children) Adopt(*child);
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    CloneContext context;
    auto copy = CloneTree(original, context);
    std::vector<Ref<GameObject>> all;
    CollectSubtree(*copy, all);
    // Only once the whole tree is copied: a ref from the first child to the third would otherwise
    // find no copy yet and stay on the original.
    for (auto& ref : all)
        for (const auto& c : ref->components) c->RemapReferences(context);
    copy->name += "(Clone)";
    if (parent && (parent->scene != this || !parent->IsAlive())) {
        LogError("Instantiate: parent \"{}\" is not in this scene; the copy becomes a root", parent->Name());
        parent = nullptr;
    }
    GameObject& ref = *copy;
    ref.parent = parent;
    GameObject::HierarchyChanged();
    (parent ? parent->children : roots).push_back(std::move(copy));
    Adopt(ref);
    // A new copy counts as previously inactive, so its active part gets Awake and, where enabled,
    // OnEnable, while an inactive copy gets nothing until first switched on.
    ApplyActivation(ref, false);
    return ref;
}

// Stored on the root because Clear decides root by root: keeping one child keeps its whole tree.
void Scene::KeepAcrossLoads(GameObject& object) { object.Root().keptAcrossLoads = true; }

void Scene::Clear() {
    // Gathered as refs first, since destroying edits roots and one object's callbacks may destroy
    // another.
    std::vector<Ref<GameObject>> list;
    for (const auto& r : roots)
        if (!r->keptAcrossLoads) list.emplace_back(r.get());
    for (auto& ref : list)
        if (GameObject* o = ref.Get()) DestroyImmediate(*o);
    // A copy, so a listener may add or remove listeners while it runs.
    auto listeners = clearListeners;
    for (auto& [id, fn] : listeners) {
        try {
            fn();
        } catch (...) {
            LogException(std::current_exception(), "scene clear listener");
        }
    }
}

GameObject& Scene::Load(const GameObject& sceneTemplate) {
    Clear();
    return Instantiate(sceneTemplate, nullptr);
}

void Scene::DestroyAll() {
    std::vector<Ref<GameObject>> list;
    for (const auto& r : roots) list.emplace_back(r.get());
    for (auto& ref : list)
        if (GameObject* o = ref.Get()) DestroyImmediate(*o);
}

int Scene::AddClearListener(std::function<void()> fn) {
    int id = nextListenerId++;
    clearListeners.emplace_back(id, std::move(fn));
    return id;
}

void Scene::RemoveClearListener(int id) {
    std::erase_if(clearListeners, [id](const auto& l) { return l.first == id; });
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots)
        if (!r->destroying) out.push_back(r.get());
    return out;
}

namespace {
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    // An inactive object hides its whole branch, so walking down from a root needs only each
    // object's own flag.
    if (!object.ActiveSelf()) return nullptr;
    if (object.Name() == name) return &object;
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* hit = FindActiveByName(*object.Child(i), name)) return hit;
    return nullptr;
}

size_t CountAlive(const GameObject& object) {
    size_t n = 1;
    for (size_t i = 0; i < object.ChildCount(); ++i) n += CountAlive(*object.Child(i));
    return n;
}
}  // namespace

GameObject* Scene::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& r : roots)
            if (!r->destroying)
                if (GameObject* hit = FindActiveByName(*r, nameOrPath)) return hit;
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& r : roots) {
        if (r->destroying || r->name != first) continue;
        // For "A/B/C", first is "A" and FindChild gets "B/C". FindChild also returns inactive
        // objects, so activity is tested next; on a miss the search goes on with the next root of
        // the same name.
        GameObject* hit = r->FindChild(nameOrPath.substr(slash + 1));
        if (hit && hit->ActiveInHierarchy()) return hit;
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (const auto& r : roots)
        if (!r->destroying) n += CountAlive(*r);
    return n;
}

GameObject& Instantiate(const GameObject& original, GameObject* parent) {
    // A parent without a scene falls back to the current one, where Scene::Instantiate logs it and
    // makes the copy a root.
    Scene& scene = parent && parent->GetScene() ? *parent->GetScene() : Scene::Current();
    return scene.Instantiate(original, parent);
}

void Destroy(GameObject* object) {
    if (!object) return;
    // A template object has no scene and is left alone; whoever holds its unique_ptr frees it.
    if (Scene* scene = object->GetScene()) scene->Destroy(*object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (Scene* scene = component->GetScene()) scene->Destroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Unlike Destroy, this runs the callbacks before it returns; the memory still waits in the
    // graveyard.
    if (Scene* scene = object->GetScene()) scene->DestroyImmediate(*object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    if (Scene* scene = component->GetScene()) scene->DestroyImmediate(*component);
}

}  // namespace engine
