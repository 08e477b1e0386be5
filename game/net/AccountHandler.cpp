/*
 * Passes the pushed login SDK result straight on to AccountLogic, keeping no state here.
 */
#include "game/net/AccountHandler.h"

#include "game/net/AccountLogic.h"

namespace game {

void AccountHandler::OnPushLoginSdkBelvattResult(const Proto::CmdPushLoginSdkBelvattResultRspMsg& msg) {
    AccountLogic::Instance().OnPushLoginSdkResult(msg);
}

}  // namespace game
