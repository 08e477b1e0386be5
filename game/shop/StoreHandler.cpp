/*
 * Passes the pushed message on to the shared store data unchanged.
 */
#include "game/shop/StoreHandler.h"

#include "game/shop/StoreDataManager.h"

namespace game {

void StoreHandler::OnPushStorePack(const Proto::CmdPushStorePackRspMsg& msg) {
    StoreDataManager::Instance().UpdateStorePack(msg);
}

}  // namespace game
