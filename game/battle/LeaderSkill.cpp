/*
 * Builds a battle's leader skill from a roster record: the ids, level and base values come from
 * the record, the trigger and effect from the table row for that skill and level.
 */
#include "game/battle/LeaderSkill.h"

#include "engine/core/Log.h"
#include "game/config/PropSkillLevel.h"

namespace game {

LeaderSkill LeaderSkill::From(const Proto::LeaderSkillData& data) {
    LeaderSkill skill;
    skill.ownerId = data.ownerid();
    skill.skillId = data.skillid();
    skill.skillLevel = data.skilllevel();
    skill.leaderBaseAttack = data.leaderattackvalue();
    skill.leaderBaseRecovery = data.leaderrecoveryvalue();
    if (const PropSkillLevel* row = PropSkillLevel::Get(data.skillid(), data.skilllevel())) {
        skill.triggerType = row->leadTriggerType;
        skill.triggerParam = row->leadTriggerParam;
        skill.effectType = row->leadEffectType;
        skill.effectAttr = row->leadEffectAttr;
        skill.effectValue = row->param1;
    } else {
        // A missing row is only logged; the caller still gets the skill with its record values.
        engine::LogError("leader skill {} level {} has no skill-level row", data.skillid(), data.skilllevel());
    }
    return skill;
}

}  // namespace game
