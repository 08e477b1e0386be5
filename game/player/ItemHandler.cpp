/*
 * Applies push 601 to the held stacks and signals the windows only when the store accepted it.
 */
#include "game/player/ItemHandler.h"

#include "game/core/Events.h"
#include "game/player/ItemDataManager.h"

namespace game {

void ItemHandler::OnPushUpdateItem(const Proto::CmdPushUpdateItemRspMsg& msg) {
    if (ItemDataManager::Instance().UpdateItem(msg)) Events::OnItemChanged.Fire();
}

}  // namespace game
