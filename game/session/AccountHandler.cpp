/*
 * Forwards the pushed outcome of an SDK login to AccountLogic, keeping no state.
 */
#include "game/session/AccountHandler.h"

#include "game/session/AccountLogic.h"

namespace game {

void AccountHandler::OnPushLoginSdkBelvattResult(const Proto::CmdPushLoginSdkBelvattResultRspMsg& msg) {
    AccountLogic::Instance().OnPushLoginSdkResult(msg);
}

}  // namespace game
