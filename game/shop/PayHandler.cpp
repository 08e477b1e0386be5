/*
 * Passes on the two payment pushes: a completed order goes to PayLogic to be applied, the open
 * flag straight into PayDataManager.
 */
#include "game/shop/PayHandler.h"

#include "engine/core/Log.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/PayLogic.h"

namespace game {

void PayHandler::OnPushOrderComplete(const Proto::CmdPushOrderCompleteRspMsg& msg) {
    // Applying an absent order would set the currency totals from default values.
    if (!msg.has_ordercompletedata()) {
        engine::LogWarning("push 2701 without its order: skipped");
        return;
    }
    PayLogic::Instance().OnOrderComplete(msg.ordercompletedata());
}

void PayHandler::OnPushPushPayOpen(const Proto::CmdPushPayOpenRspMsg& msg) {
    PayDataManager::Instance().payOpen = msg.payopen();
}

}  // namespace game
