#pragma once
// Pushes of the account module: the outcome of a login with the publisher SDK's result.

#include "CmdAccount.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class AccountHandler {
public:
    // Success runs the join with the push's token; a refusal shows error 104, forgets the
    // stored SDK login and, when the attempt used it, shows the SDK login again.
    static void OnPushLoginSdkBelvattResult(const Proto::CmdPushLoginSdkBelvattResultRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&AccountHandler::OnPushLoginSdkBelvattResult>(CmdCode::PushLoginSdkBelvattResult),
    };
};

}  // namespace game
