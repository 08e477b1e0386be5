#pragma once
// Bead: the component of every bead object on the board, a pooled copy of the bead template.
// It holds the bead's element (0 the sealed bead of lesson boards, 1 to 6 the elements) and
// whether it is strengthened; drawing its picture is the battle scene's (Gameplay::UpdateBead).

#include <array>
#include <cstdint>

#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class ObjectPool;

class Bead : public engine::Component {
public:
    // The overlay's height inside the bead, for elements 1 to 6.
    static constexpr std::array<float, 6> yy = {-0.15f, -0.15f, -0.15f, -0.1f, -0.2f, -0.1f};

    engine::Ref<engine::SpriteRenderer> image;
    int32_t id = 0;
    bool strengthen = false;
    // The strengthened overlay while one is shown.
    engine::Ref<engine::GameObject> buffObj;

    int32_t Id() const { return id; }
    bool Strengthen() const { return strengthen; }

    // Sets both values; nothing is redrawn.
    void SetValue(int32_t value, bool strengthened) {
        id = value;
        strengthen = strengthened;
    }
    void CopyFrom(const Bead& bead) { SetValue(bead.id, bead.strengthen); }
    // Shows an overlay from `pool` (the element's) at (0, yy, -0.1) inside the bead, opaque.
    void AddStrengthen(ObjectPool* pool);
    // Back to full opacity (the bead and its children), the overlay returned to its pool, the
    // scale back to 1.
    void Clear();

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
};

}  // namespace game
