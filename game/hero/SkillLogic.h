#pragma once
// Skills: the two skill requests (activate the first locked slot, level up a slot), the
// passive share of a hero's attributes, the effect text of a skill at a level and the icon
// address of a skill.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/ObjAttribute.h"
#include "game/player/CostInfo.h"

namespace game {

class SkillLogic : public BaseLogic<SkillLogic> {
public:
    static constexpr int32_t SLOT_COUNT = 7;
    // Icon variants of elements 1 to 5.
    static constexpr std::array<const char*, 5> elementString = {"fire", "water", "wood", "light", "dark"};

    // Command 2300; on success one more slot is activated, whatever index was sent.
    engine::Task<void> ActivateSkill(std::shared_ptr<Hero> hero, int32_t index);
    // Command 2301; on success the slot's level rises by one.
    engine::Task<void> LevelUpSkill(std::shared_ptr<Hero> hero, int32_t index);

    // The checks made before sending: one item of the hero's own id to activate, the level
    // row's price to level up; each shows its shortage error when not met.
    static bool CanActivateWithMessage(const Hero& hero);
    static bool CanLevelUpWithMessage(const Hero& hero, int32_t index);
    // The price of the slot's next level (its current level row's costs); empty without a row.
    static std::vector<CostInfo> LevelUpCosts(const Hero& hero, int32_t index);

    // Every one of the seven slots, locked or not; leader and board skills add nothing.
    void ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const;
    static void ApplyAttributePassiveSkill(ObjAttribute& attribute, int32_t skillId, int32_t skillLevel);

    // The icon root followed by the skill type's icon template with the element's variant
    // ("" for an element without one) or "lock".
    static std::string GetSkillIcon(int32_t skillId, int32_t element);
    static std::string GetLockedSkillIcon(int32_t skillId);

    // The effect text of a skill at a level; the template unchanged when the level has no row.
    std::string GetSkillEffectString(const Hero& hero, int32_t skillId, int32_t skillLevel) const;
    std::string GetAssistSkillEffectStringLeader(const AssistHero& hero, int32_t skillId, int32_t skillLevel) const;
    // The same for an owner with these attributes; without one the parts that scale with an
    // attribute read 0.
    static std::string EffectText(int32_t skillId, int32_t skillLevel, const ObjAttribute* owner);

private:
    bool activateInFlight = false;
    bool levelUpInFlight = false;
};

}  // namespace game
