#pragma once
// CharacterAsset: the root component of a figure template, naming its skeletal figure.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The root component of a figure template; `body` is its skeletal figure.
class CharacterAsset : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> body;
    void RemapReferences(const engine::CloneContext& context) override { body = context.Remap(body); }

protected:
    void Awake() override;
};

}  // namespace game
