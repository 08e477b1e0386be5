/*
 * Passes the pushed energy message on to StageDataManager, which stores and announces it.
 */
#include "game/campaign/StageHandler.h"

#include "game/campaign/StageDataManager.h"

namespace game {

void StageHandler::OnPushEnergyUpdatep(const Proto::CmdPushEnergyUpdateRspMsg& msg) {
    StageDataManager::Instance().UpdateEnergy(msg);
}

}  // namespace game
