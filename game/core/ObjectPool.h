#pragma once
// A stack of parked copies of one object template, reused last in, first out. A pool has no
// capacity: it makes a new copy whenever none is parked and keeps every copy handed back. A
// copy is either parked (inactive, under the pool's root, on the stack) or out (active,
// wherever it was put); the pool keeps no record of copies that are out.
//
// Code that is done with a pooled copy calls PooledObject::Recycle, which finds the pool. A
// copy handed back while it is already parked is parked once: two spawns never get the same
// copy.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class ObjectPool : public std::enable_shared_from_this<ObjectPool> {
public:
    // `prefab` is a template root or a live object; `owner` keeps a template asset alive.
    ObjectPool(const engine::GameObject& prefab, engine::Transform* root, std::shared_ptr<const void> owner = {});
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The top parked copy, or a new one carrying a PooledObject of this pool; put under
    // `parent` (null: the scene root) at the local position and rotation (degrees) and the
    // template's scale, active.
    // Throws std::logic_error when a new copy is needed and the template is gone.
    engine::GameObject& Spawn(engine::GameObject* parent, engine::Vec3 position, float rotation);
    engine::GameObject& Spawn(engine::GameObject* parent, engine::Vec3 position) { return Spawn(parent, position, 0); }
    engine::GameObject& Spawn(engine::Vec3 position, float rotation) { return Spawn(nullptr, position, rotation); }
    engine::GameObject& Spawn(engine::GameObject* parent) { return Spawn(parent, {}, 0); }
    engine::GameObject& Spawn(engine::Vec3 position) { return Spawn(nullptr, position, 0); }
    engine::GameObject& Spawn() { return Spawn(nullptr, {}, 0); }

    // The same, giving the spawned object's T (null when it has none).
    template <class T, class... Args>
    T* Spawn(Args&&... args) {
        return Spawn(std::forward<Args>(args)...).template GetComponent<T>();
    }

    // Parks a copy: on the stack, under the root, inactive, its lifetime renewed (what waited on
    // it or tweened it ends).
    void Recycle(engine::GameObject& obj);
    template <class T>
    void Recycle(T& component) {
        Recycle(component.GetGameObject());
    }

    // Destroys every parked copy and empties the stack; copies that are out stay alive and
    // may still be recycled here.
    void ClearPool();

    const engine::GameObject* Prefab() const { return prefab.Get(); }
    size_t ParkedCount() const { return pool.size(); }

private:
    engine::Ref<const engine::GameObject> prefab;
    std::shared_ptr<const void> owner;
    std::vector<engine::Ref<engine::GameObject>> pool;
    engine::Ref<engine::Transform> root;
};

// The component by which a copy returns to the pool that made it.
class PooledObject : public engine::Component {
public:
    PooledObject() = default;
    // A copy of a pooled object belongs to no pool and has no recycle callback.
    PooledObject(const PooledObject& other) : engine::Component(other) {}

    std::weak_ptr<ObjectPool> pool;
    // Set by the copy's owner; called on every recycle, before the copy is parked.
    std::function<void()> OnRecycle;

    // Hands the object back to its pool; one whose pool is gone is destroyed instead.
    void Recycle();
};

}  // namespace game
