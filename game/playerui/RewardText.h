#pragma once
// The label pair of the floating reward texts of the home base (pooled world objects): an icon
// and an amount. It has no behaviour of its own; the home base fills it.

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class RewardText : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> icon;
    engine::Ref<engine::TextMesh> textNum;

    void RemapReferences(const engine::CloneContext& context) override {
        icon = context.Remap(icon);
        textNum = context.Remap(textNum);
    }
};

}  // namespace game
