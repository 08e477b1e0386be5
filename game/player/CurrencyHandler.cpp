/*
 * Stores the pushed amounts before it fires the event, so listeners that read them get the new
 * values.
 */
#include "game/player/CurrencyHandler.h"

#include "game/core/Events.h"
#include "game/player/CurrencyDataManager.h"

namespace game {

void CurrencyHandler::OnPushUpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& msg) {
    CurrencyDataManager::Instance().UpdateCurrency(msg);
    Events::OnCurrencyChanged.Fire();
}

}  // namespace game
