#pragma once
// SkillHead: the portrait of a hero whose front skill is ready, on the left edge of the battle
// field: the hero's head, a glow looping the clip of the hero's element, and the quality look.
// Tapping it uses the skill (BattleField::ClickSkillHead).

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CompositeStateHolder;

class SkillHead : public engine::Component {
public:
    // The glow's clips of elements 1 to 5.
    static constexpr std::array<std::string_view, 5> elementName = {"huo", "shui", "mu", "guang", "ying"};

    engine::Ref<engine::SpriteRenderer> head;
    engine::Ref<engine::SkeletonAnimation> effect;
    engine::Ref<CompositeStateHolder> qualityState;
    // The battle id of the owner.
    int32_t id = 0;

    // Shows the hero: its quality, its head (loaded, not awaited), its element's glow looping
    // from `effectStartTime` seconds, so that it runs in step with the heads shown before.
    void SetHero(int32_t heroId, int32_t ownerId, float effectStartTime);
    // The glow's time on track 0 (0 without one).
    float GetEffectTime() const;

    void RemapReferences(const engine::CloneContext& context) override;

protected:
    void Awake() override;
};

}  // namespace game
