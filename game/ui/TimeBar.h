#pragma once
// TimeBar: a bar of unit width that shrinks towards its left end as the progress falls.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class TimeBar : public engine::Component {
public:
    engine::Ref<engine::GameObject> bar;

    void SetProgress(float p) {
        engine::GameObject* b = bar.Get();
        if (!b) return;
        b->GetTransform().SetLocalScale({p, 1, 1});
        b->GetTransform().SetLocalPosition({(1 - p) * -0.5f, 0, -1});
    }
    void RemapReferences(const engine::CloneContext& context) override { bar = context.Remap(bar); }
};

}  // namespace game
