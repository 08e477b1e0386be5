// Rules of the skill table (the record class is generated from Tables.schema).

#include "game/config/PropSkill.h"

#include "game/config/ConstAttr.h"
#include "game/config/ConstSkill.h"
#include "game/config/RuleHelpers.h"

namespace game {

// Passive types add `param1` of their level row to an attribute's multiplier (the percent
// types) or base (the add types, and the combo type, shown as a percentage but added to the
// base). Leader, back-row and front-row skills are not passive.
std::optional<PassiveSkillEffect> PropSkill::PassiveEffectOf(int32_t skillType) {
    switch (skillType) {
        case ConstSkill::SKILL_TYPE_ATTACK_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_ATTACK, true};
        case ConstSkill::SKILL_TYPE_ATTACK_ADD: return PassiveSkillEffect{ConstAttr::ATTR_ATTACK, false};
        case ConstSkill::SKILL_TYPE_DEFENSE_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_DEFENSE, true};
        case ConstSkill::SKILL_TYPE_DEFENSE_ADD: return PassiveSkillEffect{ConstAttr::ATTR_DEFENSE, false};
        case ConstSkill::SKILL_TYPE_SPEED_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_SPEED, true};
        case ConstSkill::SKILL_TYPE_SPEED_ADD: return PassiveSkillEffect{ConstAttr::ATTR_SPEED, false};
        case ConstSkill::SKILL_TYPE_HP_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_MAX_HP, true};
        case ConstSkill::SKILL_TYPE_HP_ADD: return PassiveSkillEffect{ConstAttr::ATTR_MAX_HP, false};
        case ConstSkill::SKILL_TYPE_RECOVERY_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_RECOVERY, true};
        case ConstSkill::SKILL_TYPE_RECOVERY_ADD: return PassiveSkillEffect{ConstAttr::ATTR_RECOVERY, false};
        case ConstSkill::SKILL_TYPE_COMBO_PERCENT: return PassiveSkillEffect{ConstAttr::ATTR_COMBO_BONUS, false};
        default: return std::nullopt;
    }
}

// floor(base x 0.0001 x multiplier + base), in double precision: a multiplier of 1500
// raises the attribute by 15 %.
int32_t PropSkill::AttributeValue(double base, double multiplier) { return FloorToInt32(base * 0.0001 * multiplier + base); }

}  // namespace game
