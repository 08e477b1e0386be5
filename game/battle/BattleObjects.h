#pragma once
// The battle's short-lived objects (characters, numbers, effects, heads, projectiles) are
// handed back to the pool they came from; one made outside a pool is destroyed.

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/ObjectPool.h"

namespace game {

inline void RecycleOrDestroy(engine::GameObject& object) {
    if (auto* pooled = object.GetComponent<PooledObject>())
        pooled->Recycle();
    else
        engine::Destroy(&object);
}

}  // namespace game
