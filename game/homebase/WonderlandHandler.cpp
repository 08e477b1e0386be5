/*
 * Passes a pushed shop update on to WonderlandDataManager, which stores it and tells the
 * listeners.
 */
#include "game/homebase/WonderlandHandler.h"

#include "game/homebase/WonderlandDataManager.h"

namespace game {

void WonderlandHandler::OnPushWonderlandShopUpdate(const Proto::CmdPushWonderlandShopUpdateRspMsg& msg) {
    WonderlandDataManager::Instance().UpdateWonderlandShop(msg);
}

}  // namespace game
