#pragma once
// Push 3105: the server's new states of held commissions.

#include "CmdCommission.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class CommissionHandler {
public:
    static void OnPushUpdateCommissionState(const Proto::CmdPushUpdateCommissionStateRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&CommissionHandler::OnPushUpdateCommissionState>(CmdCode::PushUpdateCommissionState),
    };
};

}  // namespace game
