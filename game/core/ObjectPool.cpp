#include "game/core/ObjectPool.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/ObjUtils.h"

namespace game {

ObjectPool::ObjectPool(const engine::GameObject& prefab, engine::Transform* root, std::shared_ptr<const void> owner)
    : prefab(prefab), owner(std::move(owner)), root(root) {}

engine::GameObject& ObjectPool::Spawn(engine::GameObject* parent, engine::Vec3 position, float rotation) {
    engine::GameObject* copy = nullptr;
    if (!pool.empty()) {
        // A parked copy destroyed from outside is dropped; the others stay parked.
        copy = pool.back().Get();
        pool.pop_back();
    }
    if (ObjUtils::IsNullOrDestroyed(copy)) {
        const engine::GameObject* source = prefab.Get();
        if (!source) throw std::logic_error("the template of this pool is gone");
        copy = &engine::Scene::Current().Instantiate(*source, nullptr);
        auto* pooled = copy->GetComponent<PooledObject>();
        if (!pooled) pooled = &copy->AddComponent<PooledObject>();
        pooled->pool = weak_from_this();
    }
    copy->SetParent(parent, false);
    copy->GetTransform().SetLocalPosition(position);
    copy->GetTransform().SetLocalRotation(rotation);
    // A copy comes back at its template's size, whatever its last use shrank or grew it to.
    if (const engine::GameObject* source = prefab.Get()) copy->GetTransform().SetLocalScale(source->GetTransform().LocalScale());
    copy->SetActive(true);
    return *copy;
}

void ObjectPool::Recycle(engine::GameObject& obj) {
    for (const auto& parked : pool) {
        if (parked.Get() == &obj) {
            engine::LogWarning("{} recycled while already parked; kept once", obj.Name());
            return;
        }
    }
    pool.emplace_back(obj);
    // Its last use ends here: the waits and tweens it began end as they would with the object.
    obj.RenewLifetime();
    engine::Transform* parking = root.Get();
    obj.SetParent(parking ? &parking->GetGameObject() : nullptr, false);
    obj.SetActive(false);
}

void ObjectPool::ClearPool() {
    auto parked = std::move(pool);
    pool.clear();
    for (auto& copy : parked)
        if (engine::GameObject* obj = copy.Get()) engine::Destroy(obj);
}

void PooledObject::Recycle() {
    engine::Ref<PooledObject> self(this);
    if (OnRecycle) OnRecycle();
    if (!self) return;
    if (auto owner = pool.lock())
        owner->Recycle(GetGameObject());
    else
        engine::Destroy(&GetGameObject());
}

}  // namespace game
