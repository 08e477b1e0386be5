#include "game/battle/BattleFlowPort.h"

#include <memory>

#include "engine/core/Random.h"
#include "game/config/PropBattleDialog.h"
#include "game/config/PropMonsterBattleDialog.h"

namespace game {

BattleFlowPort& BattleFlowPort::Get() {
    if (!Instance()) Register(std::make_shared<DefaultBattleFlow>());
    return *Instance();
}

int32_t DefaultBattleFlow::GetBattleDialog(int32_t, int32_t heroId, int32_t type) {
    return PropBattleDialog::PickLine(heroId, type, false, engine::Random::Global()).value_or(0);
}

int32_t DefaultBattleFlow::GetMonsterBattleDialog(int32_t, int32_t monsterId, int32_t type) {
    return PropMonsterBattleDialog::PickLine(monsterId, type, engine::Random::Global()).value_or(0);
}

engine::Task<void> DefaultBattleFlow::BubbleDialog(int32_t, int32_t, int32_t) { co_return; }

}  // namespace game
