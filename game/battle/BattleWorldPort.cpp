#include "game/battle/BattleWorldPort.h"

#include <memory>

#include "game/config/PropSkill.h"
#include "game/core/Events.h"

namespace game {

BattleWorldPort& BattleWorldPort::Get() {
    if (!Instance()) Register(std::make_shared<DefaultBattleWorld>());
    return *Instance();
}

void DefaultBattleWorld::AddDungeonCount(int32_t type) {
    ++dungeonCounts[type];
    Events::OnDungeonCountChanged.Fire();
}

std::optional<DungeonStageRecord> DefaultBattleWorld::GetDungeonStage(int32_t id) {
    auto it = dungeonStages.find(id);
    if (it == dungeonStages.end()) return std::nullopt;
    return it->second;
}

// The skill's own description, unformatted: the hero features format it with its values.
std::string DefaultBattleWorld::FrontSkillEffectText(int32_t skillId, int32_t) {
    const PropSkill* skill = PropSkill::Get(skillId);
    return skill ? skill->effectDesc : std::string();
}

}  // namespace game
