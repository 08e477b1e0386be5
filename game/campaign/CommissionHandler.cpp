/*
 * Passes the pushed commission states straight to the data manager, which applies and announces
 * them.
 */
#include "game/campaign/CommissionHandler.h"

#include "game/campaign/CommissionDataManager.h"

namespace game {

void CommissionHandler::OnPushUpdateCommissionState(const Proto::CmdPushUpdateCommissionStateRspMsg& msg) {
    CommissionDataManager::Instance().UpdateCommissionState(msg);
}

}  // namespace game
