#pragma once
// LeaderSkill: a leader's skill in a battle, as the roster names it, with the trigger and the
// effect of its skill-level row and the friends it affects now (BattleField::TriggerLeaderSkill).

#include <cstdint>
#include <set>

#include "CmdGameplay.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class LeaderSkill {
public:
    int32_t ownerId = 0;
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int32_t triggerType = 0;
    int32_t triggerParam = 0;
    int32_t effectType = 0;
    int32_t effectAttr = 0;
    int32_t effectValue = 0;
    int32_t leaderBaseAttack = 0;
    int32_t leaderBaseRecovery = 0;
    // The friend characters the skill affects now.
    std::set<int32_t> triggeredCharacters;

    // The skill of a roster record, with the trigger and effect of its skill-level row (all 0
    // when the table has none: it then affects every friend and adds nothing).
    static LeaderSkill From(const Proto::LeaderSkillData& data);
};

}  // namespace game
