#pragma once
// SpriteProgressBar: a world sprite drawn `maxWidth` × progress wide, its left end kept in
// place. Progress is clamped to 0..1; an empty bar draws nothing (a sprite of no width would
// otherwise be drawn at its picture's own size).

#include <algorithm>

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
        p = std::clamp(p, 0.0f, 1.0f);  // also NaN to 0
        if (!(p > 0)) p = 0;
        b->SetEnabled(p > 0);
        // The height stays what it was set to, also through an empty bar.
        const float height = b->size.y > 0 ? b->size.y : b->DrawSize().y;
        b->size = {maxWidth * p, height};
        b->GetTransform().SetLocalPosition({(1 - p) * maxWidth * -0.5f, 0, -1});
    }
    void RemapReferences(const engine::CloneContext& context) override { bar = context.Remap(bar); }
};

}  // namespace game
