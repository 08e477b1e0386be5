#include "game/explore/DungeonLogic.h"

#include "game/config/PropDungeonStage.h"
#include "game/config/ConfigCommon.h"
#include "game/config/ConstError.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstText.h"
#include "game/explore/DungeonDataManager.h"
#include "game/explore/ExploreExternals.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/MessageUtils.h"

namespace game {

bool DungeonLogic::IsUnlock(int32_t stageId) const {
    auto& data = DungeonDataManager::Instance();
    if (data.GetStage(stageId)) return true;
    const PropDungeonStage* row = PropDungeonStage::Get(stageId);
    if (!row) return false;
    if (FunctionalityLogic::PlayerLevel() < row->needLevel) return false;
    // Stage ids of one ladder are consecutive: no row before it makes this the first.
    const PropDungeonStage* previous = PropDungeonStage::Get(stageId - 1);
    if (!previous) return true;
    const DungeonStage* previousRecord = data.GetStage(stageId - 1);
    return previousRecord && previousRecord->passed;
}

bool DungeonLogic::IsPassed(int32_t stageId) const {
    const DungeonStage* record = DungeonDataManager::Instance().GetStage(stageId);
    return record && record->passed;
}

int32_t DungeonLogic::GetConditionCount(int32_t stageId) const {
    const DungeonStage* record = DungeonDataManager::Instance().GetStage(stageId);
    return record ? record->StarCount() : 0;
}

namespace {

constexpr int32_t kEquipDungeon = 4;
// Energy an entry costs when no ticket pays.
constexpr int32_t kEntryEnergy = 20;

void PayEnergyAndStart() {
    const auto& externals = ExploreExternals::Instance();
    externals.EnergyDo(kEntryEnergy, [] { ExploreExternals::Instance().StartDungeonStage(); });
}

}  // namespace

void DungeonLogic::EnterStage() {
    const auto& externals = ExploreExternals::Instance();
    const PropDungeonStage* row = PropDungeonStage::Get(dungeonStageId);
    if (row && row->type == kEquipDungeon && ConfigCommon::IsEquipFull(externals.EquipCount())) {
        MessageUtils::ShowError(ConstError::ERROR_EQUIP_MAX);
        return;
    }
    const bool hasTicket = ItemDataManager::Instance().GetItemNum(ConstItem::ITEM_ID_STONE_TICKET) >= 1;
    if (hasTicket && externals.CurrentEnergy() >= kEntryEnergy) {
        MessageUtils::ShowConfirm(
            ConstText::TEXT_DUNGEON_USE_ITEM_CONFIRM,
            [this] {
                useItem = true;
                ExploreExternals::Instance().StartDungeonStage();
            },
            [this] {
                useItem = false;
                PayEnergyAndStart();
            });
        return;
    }
    useItem = hasTicket;
    if (hasTicket)
        externals.StartDungeonStage();
    else
        PayEnergyAndStart();
}

void DungeonLogic::SelectDungeon(int32_t type) {
    dungeonType = type;
    dungeonSubType = 0;
}

}  // namespace game
