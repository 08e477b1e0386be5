/*
 * Patches the equipment store from a push before telling listeners, so they read the new state.
 */
#include "game/hero/EquipHandler.h"

#include "game/core/Events.h"
#include "game/hero/EquipDataManager.h"

namespace game {

void EquipHandler::OnPushUpdateEquip(const Proto::CmdPushUpdateEquipRspMsg& msg) {
    EquipDataManager::Instance().UpdateEquip(msg);
    Events::OnEquipChanged.Fire();
}

}  // namespace game
