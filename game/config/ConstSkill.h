/*
 * Puts five independent numberings into one struct: skill types, leader triggers, leader effects,
 * front-row effects and board effects. Each numbering starts again at 1, so a number has a meaning
 * only together with the field it was read from. All of them are int32_t, so the compiler does not
 * notice a constant compared with the wrong field.
 */
#pragma once
// Skill types (PropSkill.type), leader-skill triggers and effects, front-row effects and
// board effects (PropSkillLevel).
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstSkill {
    static constexpr int32_t SKILL_TYPE_LEADER = 1;
    // From 2 to 11 the types come in pairs, the even value for PERCENT and the next odd one for
    // ADD: 8 is HP_PERCENT and 9 is HP_ADD.
    static constexpr int32_t SKILL_TYPE_ATTACK_PERCENT = 2;
    static constexpr int32_t SKILL_TYPE_ATTACK_ADD = 3;
    static constexpr int32_t SKILL_TYPE_DEFENSE_PERCENT = 4;
    static constexpr int32_t SKILL_TYPE_DEFENSE_ADD = 5;
    static constexpr int32_t SKILL_TYPE_SPEED_PERCENT = 6;
    static constexpr int32_t SKILL_TYPE_SPEED_ADD = 7;
    static constexpr int32_t SKILL_TYPE_HP_PERCENT = 8;
    static constexpr int32_t SKILL_TYPE_HP_ADD = 9;
    static constexpr int32_t SKILL_TYPE_RECOVERY_PERCENT = 10;
    static constexpr int32_t SKILL_TYPE_RECOVERY_ADD = 11;
    // This type has no ADD partner, so the pairing stops here and 13 is already another kind.
    static constexpr int32_t SKILL_TYPE_COMBO_PERCENT = 12;
    static constexpr int32_t SKILL_TYPE_ORLISK_BACKSIDE_DRAGON = 13;
    static constexpr int32_t SKILL_TYPE_ORLISK_BACKSIDE_PHOENIX = 14;
    static constexpr int32_t SKILL_TYPE_ORLISK_FRONTSIDE = 15;
    static constexpr int32_t SKILL_LEAD_TRIGGER_ELEMENT = 1;
    static constexpr int32_t SKILL_LEAD_TRIGGER_USAGE = 2;
    static constexpr int32_t SKILL_LEAD_TRIGGER_ELEMENT_COUNT = 3;
    static constexpr int32_t SKILL_LEAD_EFFECT_ADD_SELF_ATTR = 1;
    static constexpr int32_t SKILL_LEAD_EFFECT_MUL_ATTR = 2;
    static constexpr int32_t SKILL_LEAD_EFFECT_ELEMENT_OVERCOME = 3;
    static constexpr int32_t SKILL_FRONT_EFFECT_ALL_ATTACK_A = 1;
    static constexpr int32_t SKILL_FRONT_EFFECT_ALL_RECOVERY = 2;
    static constexpr int32_t SKILL_FRONT_EFFECT_REPEAT_ATTACK_C = 3;
    static constexpr int32_t SKILL_FRONT_EFFECT_REPEAT_ATTACK_D = 4;
    static constexpr int32_t SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_A = 5;
    static constexpr int32_t SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_B = 6;
    // ALL_ATTACK_B is 7, not next to ALL_ATTACK_A at 1, while the two REPEAT_ALL_ATTACK values are
    // neighbours at 5 and 6.
    static constexpr int32_t SKILL_FRONT_EFFECT_ALL_ATTACK_B = 7;
    static constexpr int32_t SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_ANOTHER = 1;
    static constexpr int32_t SKILL_BOARD_EFFECT_STRENTHEN = 2;
    static constexpr int32_t SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_RANDOM = 3;
    static constexpr int32_t SKILL_BOARD_EFFECT_CHANGE_RANDOM_BEAD = 4;
    static constexpr int32_t SKILL_BOARD_EFFECT_STRENTHEN_ALL = 5;
};

}  // namespace game
