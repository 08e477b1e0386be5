/*
 * Gives the bodies of the ports that tests put behind a battle. Battle lines are drawn from the
 * config tables, dungeon counts and stage records live in maps, and requests to the neighbours go
 * into one list of strings in call order. The two coroutines await nothing, so they hold back no
 * one who awaits them.
 */
#include "tests/support/RecordingPorts.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"
#include "game/config/PropSkill.h"
#include "game/core/Events.h"

namespace testsupport {

int32_t RecordingBattleFlow::GetBattleDialog(int32_t, int32_t heroId, int32_t type) {
    // The draw advances the global generator, so the line depends on what was drawn before. With
    // no line to pick the result is 0.
    return game::PropBattleDialog::PickLine(heroId, type, false, engine::Random::Global()).value_or(0);
}

int32_t RecordingBattleFlow::GetMonsterBattleDialog(int32_t, int32_t monsterId, int32_t type) {
    return game::PropMonsterBattleDialog::PickLine(monsterId, type, engine::Random::Global()).value_or(0);
}

engine::Task<void> RecordingBattleFlow::BubbleDialog(int32_t, int32_t, int32_t) { co_return; }

void RecordingBattleWorld::AddDungeonCount(int32_t type) {
    // A type not counted yet starts at 0, so its first call leaves 1. The count goes up before the
    // event fires, so listeners read the new value.
    ++dungeonCounts[type];
    game::Events::OnDungeonCountChanged.Fire();
}

std::optional<game::DungeonStageRecord> RecordingBattleWorld::GetDungeonStage(int32_t id) {
    auto it = dungeonStages.find(id);
    if (it == dungeonStages.end()) return std::nullopt;
    return it->second;
}

// The skill's own description, unformatted.
std::string RecordingBattleWorld::FrontSkillEffectText(int32_t skillId, int32_t) {
    const game::PropSkill* skill = game::PropSkill::Get(skillId);
    return skill ? skill->effectDesc : std::string();
}

bool RecordingBattleFlowNeighboursPort::IsUnlockWithMessage(int32_t funcId, int32_t speed) {
    // Only a refusal is recorded: function 5 at speed 2 adds "Locked 5 2".
    if (!unlocked) calls.push_back("Locked " + std::to_string(funcId) + " " + std::to_string(speed));
    return unlocked;
}

void RecordingBattleFlowNeighboursPort::SetGuideFallBeads(const game::Proto::CmdStartGameplayGuideRspMsg& reply) {
    // Clearing first keeps only the last reply's beads.
    guideFallBeads.clear();
    for (const auto& fall : reply.fallbeads()) guideFallBeads.push_back(fall.x());
}

engine::Task<void> RecordingBattleFlowNeighboursPort::PlayModeUnlock(int32_t battleType) {
    calls.push_back("ModeUnlock " + std::to_string(battleType));
    co_return;
}

bool RecordingBattleFlowNeighboursPort::IsFriend(int64_t playerId) {
    return std::find(friends.begin(), friends.end(), playerId) != friends.end();
}

std::vector<std::pair<int32_t, int32_t>> RecordingBattleFlowNeighboursPort::DungeonConditions(int32_t dungeonStageId) {
    auto it = dungeonConditions.find(dungeonStageId);
    return it == dungeonConditions.end() ? std::vector<std::pair<int32_t, int32_t>>{} : it->second;
}

}  // namespace testsupport
