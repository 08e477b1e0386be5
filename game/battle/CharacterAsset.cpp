/*
 * Fills an unset `body` on waking with a skeletal figure found on or beneath its object.
 */
#include "game/battle/CharacterAsset.h"

#include "engine/scene/GameObject.h"

namespace game {

void CharacterAsset::Awake() {
    if (!body)
        if (auto* figure = GetGameObject().GetComponentInChildren<engine::SkeletonAnimation>(true))
            body = engine::Ref<engine::SkeletonAnimation>(figure);
}

}  // namespace game
