#pragma once
// AnimationSpeed: plays every clip of its object's clip animation at `speed`.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Component.h"

namespace game {

class AnimationSpeed : public engine::Component {
public:
    float speed = 1;

protected:
    void Awake() override {
        if (auto* animation = GetComponent<engine::SimpleAnimation>()) animation->Clips().SetSpeed(speed);
    }
};

}  // namespace game
