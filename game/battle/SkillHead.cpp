/*
 * Fills one portrait from the hero's config row and keeps its glow in time with the others. Awake
 * looks up the parts that are not set yet, SetHero shows a hero on them, and GetEffectTime reads
 * back the running glow's time, which can serve as the start time of the next head. A missing part
 * is skipped, so a head without a glow still shows its portrait.
 */
#include "game/battle/SkillHead.h"

#include "engine/scene/GameObject.h"
#include "game/config/PropHero.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

void SkillHead::Awake() {
    auto& self = GetGameObject();
    if (!head)
        if (auto* child = self.FindChild("head")) head = child->GetComponent<engine::SpriteRenderer>();
    if (!effect)
        if (auto* child = self.FindChild("effect")) effect = child->GetComponent<engine::SkeletonAnimation>();
    if (!qualityState) qualityState = GetComponent<CompositeStateHolder>();
}

void SkillHead::RemapReferences(const engine::CloneContext& context) {
    head = context.Remap(head);
    effect = context.Remap(effect);
    qualityState = context.Remap(qualityState);
}

void SkillHead::SetHero(int32_t heroId, int32_t ownerId, float effectStartTime) {
    // Stored before the config lookup, so the owner is known even when heroId has no row.
    id = ownerId;
    const PropHero* hero = PropHero::Get(heroId);
    if (!hero) return;
    if (CompositeStateHolder* quality = qualityState.Get()) quality->SetCurrentState(hero->quality - 1);
    if (engine::SpriteRenderer* image = head.Get())
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + hero->head, image).Forget();
    engine::SkeletonAnimation* glow = effect.Get();
    if (!glow || !glow->State()) return;
    // Elements count from 1, clip names from 0: element 3 plays elementName[2], "mu". Any other
    // element leaves the track as it was.
    if (hero->element < 1 || hero->element > static_cast<int32_t>(elementName.size())) return;
    auto entry = glow->State()->SetAnimation(0, elementName[static_cast<size_t>(hero->element - 1)], true);
    if (entry) entry->SetTrackTime(effectStartTime);
}

float SkillHead::GetEffectTime() const {
    const engine::SkeletonAnimation* glow = effect.Get();
    if (!glow || !glow->State()) return 0;
    auto entry = glow->State()->GetCurrent(0);
    return entry ? entry->AnimationTime() : 0;
}

}  // namespace game
