/*
 * Runs the look of a pooled bead: the strengthened overlay is borrowed from a pool and hung inside
 * the bead, and Clear gives it back before the bead is used again.
 */
#include "game/battle/Bead.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"

namespace game {

void Bead::Awake() {
    if (!image) image = GetComponent<engine::SpriteRenderer>();
}

void Bead::RemapReferences(const engine::CloneContext& context) {
    image = context.Remap(image);
    buffObj = context.Remap(buffObj);
}

void Bead::AddStrengthen(ObjectPool* pool) {
    if (!pool) return;
    engine::GameObject& overlay = pool->Spawn(&GetGameObject());
    // Element 4 reads yy[3], -0.1; an id outside 1 to 6, such as the sealed 0, gets height 0.
    const float y = id >= 1 && id <= static_cast<int32_t>(yy.size()) ? yy[static_cast<size_t>(id - 1)] : 0.0f;
    overlay.GetTransform().SetLocalPosition({0, y, -0.1f});
    EffectUtils::SetAlpha(overlay, 1);
    buffObj = engine::Ref<engine::GameObject>(overlay);
}

void Bead::Clear() {
    EffectUtils::SetAlpha(GetGameObject(), 1);
    if (engine::GameObject* overlay = buffObj.Get()) {
        // An overlay without PooledObject is merely hidden.
        if (auto* pooled = overlay->GetComponent<PooledObject>())
            pooled->Recycle();
        else
            overlay->SetActive(false);
    }
    buffObj.Reset();
    GetTransform().SetLocalScale({1, 1, 1});
}

}  // namespace game
