// Rules of the skill level table (the record class is generated from Tables.schema).

#include "game/config/PropSkillLevel.h"

#include <cmath>

#include "engine/text/Format.h"
#include "game/config/ConstSkill.h"
#include "game/config/PropAttr.h"
#include "game/config/PropElement.h"
#include "game/config/PropSkill.h"
#include "game/config/RuleHelpers.h"

namespace game {
namespace {

std::string AttrName(int32_t attr) { return NameOf<PropAttr>(attr); }
std::string ElementName(int32_t element) { return NameOf<PropElement>(element); }

// v / 100 in single precision, in its shortest decimal form, followed by "%".
std::string PerCent(int32_t v) { return engine::ToText(static_cast<float>(v) / 100.0f) + "%"; }

bool IsPercentType(int32_t type) {
    return type == ConstSkill::SKILL_TYPE_ATTACK_PERCENT || type == ConstSkill::SKILL_TYPE_DEFENSE_PERCENT ||
           type == ConstSkill::SKILL_TYPE_SPEED_PERCENT || type == ConstSkill::SKILL_TYPE_HP_PERCENT ||
           type == ConstSkill::SKILL_TYPE_RECOVERY_PERCENT || type == ConstSkill::SKILL_TYPE_COMBO_PERCENT;
}

bool IsAddType(int32_t type) {
    return type == ConstSkill::SKILL_TYPE_ATTACK_ADD || type == ConstSkill::SKILL_TYPE_DEFENSE_ADD ||
           type == ConstSkill::SKILL_TYPE_SPEED_ADD || type == ConstSkill::SKILL_TYPE_HP_ADD ||
           type == ConstSkill::SKILL_TYPE_RECOVERY_ADD;
}

}  // namespace

// The skill's `effectDesc` filled with the arguments of its type from this row. `ownerAttr`
// is the owner's value of attribute `leadEffectAttr` (read by leader skills of effect 1).
std::string PropSkillLevel::EffectText(const PropSkill& skill, double ownerAttr) const {
    std::vector<std::string> args;
    const int32_t type = skill.type;
    const std::string& format = skill.effectDesc;
    if (type == ConstSkill::SKILL_TYPE_LEADER) {
        if (leadEffectType == ConstSkill::SKILL_LEAD_EFFECT_ADD_SELF_ATTR)
            args.push_back(engine::ToText(FloorToInt32(ownerAttr * 0.0001 * param1)));
        args.push_back(engine::ToText(param1 / 100));
    } else if (IsPercentType(type)) {
        args.push_back(engine::ToText(static_cast<float>(param1) / 100.0f));
    } else if (IsAddType(type)) {
        args.push_back(engine::ToText(param1));
    } else if (type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_DRAGON || type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_PHOENIX) {
        if (type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_PHOENIX) args.push_back(ElementName(triggerElement));
        args.push_back(engine::ToText(triggerNum));
        if (type == ConstSkill::SKILL_TYPE_ORLISK_BACKSIDE_PHOENIX) args.push_back(engine::ToText(effectNum));
        // With an attribute the text names it and all four values, without it the first two.
        if (amendAttr != 0) {
            args.push_back(AttrName(amendAttr));
            for (int32_t p : {param1, param2, param3, param4}) args.push_back(PerCent(p));
        } else {
            for (int32_t p : {param1, param2}) args.push_back(PerCent(p));
        }
    } else if (type == ConstSkill::SKILL_TYPE_ORLISK_FRONTSIDE) {
        args.push_back(ElementName(triggerElement));
        args.push_back(engine::ToText(triggerNum));
        switch (boardEffectType) {
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_ANOTHER:
                args.push_back(ElementName(boardElement1));
                args.push_back(ElementName(boardElement2));
                break;
            case ConstSkill::SKILL_BOARD_EFFECT_STRENTHEN:
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_RANDOM:
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_RANDOM_BEAD: args.push_back(ElementName(boardElement1)); break;
            default: break;
        }
        switch (frontEffectType) {
            case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ATTACK_C:
            case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_A: args.push_back(engine::ToText(param5)); break;
            case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ATTACK_D:
            case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_B:
                args.push_back(engine::ToText(param5));
                args.push_back(AttrName(amendAttr));
                break;
            case ConstSkill::SKILL_FRONT_EFFECT_ALL_ATTACK_B: args.push_back(AttrName(amendAttr)); break;
            default: break;
        }
        for (int32_t p : {param1, param2, param3, param4}) args.push_back(PerCent(p));
    } else {
        return format;
    }
    return engine::CompositeFormat(format, args);
}

// Whether a character of `element` and hero role `usage` is affected by this leader skill,
// on a side whose characters show `distinctElements` different elements.
bool PropSkillLevel::LeaderTriggerMatches(int32_t element, int32_t usage, int32_t distinctElements) const {
    return LeaderTriggerMatches(leadTriggerType, leadTriggerParam, element, usage, distinctElements);
}

// The same for a trigger given by its type and parameter (a battle's copy of the row); any
// other type affects every character.
bool PropSkillLevel::LeaderTriggerMatches(int32_t triggerType, int32_t triggerParam, int32_t element, int32_t usage,
                                          int32_t distinctElements) {
    switch (triggerType) {
        case ConstSkill::SKILL_LEAD_TRIGGER_ELEMENT: return element == triggerParam;
        case ConstSkill::SKILL_LEAD_TRIGGER_USAGE: return usage == triggerParam;
        case ConstSkill::SKILL_LEAD_TRIGGER_ELEMENT_COUNT: return distinctElements == triggerParam;
        default: return true;
    }
}

}  // namespace game
