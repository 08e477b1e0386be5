#pragma once
// DamageText: the floating damage number of one character for the length of one attack. Each
// impact adds its hp change to the running total, shows it, pops the number a little larger
// per step, and after the character's last impact of the attack the number floats up a little,
// fades and returns to its pool; one still up when the turn's actions end is sent off then.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/battle/NumberRoom.h"

namespace game {

class DamageText : public engine::Component {
public:
    engine::Ref<engine::TextMesh> textNum;
    // Numbers started since the battle field last reset it (each turn): a number's depth
    // offset, so that later numbers lie nearer the camera.
    static inline int32_t count = 0;
    // The sum shown since the number was taken from its pool.
    int32_t totalDamage = 0;
    // The battle id of the fighter it is shown over.
    int32_t ownerId = 0;

    // `damage`: the impact's sum of hp changes (negative for damage); `step`: the 0-based
    // attack step; `room`: where the number stands (it keeps inside it at its largest, scaled
    // down when it must be); `z`: the local depth to use.
    void PlayNewDamage(int32_t damage, int32_t step, bool lastDamage, const NumberRoom& room, float z);
    // Floats up, fades and returns to its pool (or goes inactive), its total cleared.
    void SendOff();
    // Sent off and not yet gone.
    bool Leaving() const { return leaving; }

    void RemapReferences(const engine::CloneContext& context) override { textNum = context.Remap(textNum); }

protected:
    void Awake() override;

private:
    bool leaving = false;
};

}  // namespace game
