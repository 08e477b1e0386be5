#pragma once
// SpriteProgressBar: a world sprite drawn `maxWidth` × progress wide, its left end kept in
// place.

#include "engine/render/Renderers.h"
#include "engine/scene/Ref.h"

namespace game {

class SpriteProgressBar : public engine::Component {
public:
    float maxWidth = 1;
    engine::Ref<engine::SpriteRenderer> bar;

    void SetProgress(float p) {
        engine::SpriteRenderer* b = bar.Get();
        if (!b) return;
        b->size = {maxWidth * p, b->DrawSize().y};
        b->GetTransform().SetLocalPosition({(1 - p) * maxWidth * -0.5f, 0, -1});
    }
    void RemapReferences(const engine::CloneContext& context) override { bar = context.Remap(bar); }
};

}  // namespace game
