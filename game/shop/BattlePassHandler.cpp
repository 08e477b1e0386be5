/*
 * Passes push 3201 on unchanged; BattlePassDataManager decides how to apply it and fires the
 * event.
 */
#include "game/shop/BattlePassHandler.h"

#include "game/shop/BattlePassDataManager.h"

namespace game {

void BattlePassHandler::OnPushUpdateBattlePassData(const Proto::CmdPushUpdateBattlePassDataRspMsg& msg) {
    BattlePassDataManager::Instance().UpdateBattlePassData(msg);
}

}  // namespace game
