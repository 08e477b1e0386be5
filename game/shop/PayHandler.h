#pragma once
// Pushes 2701 (an order completed) and 2705 (the server opened or closed payment).

#include "CmdPay.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class PayHandler {
public:
    // Applied whether or not the order is being polled.
    static void OnPushOrderComplete(const Proto::CmdPushOrderCompleteRspMsg& msg);
    // Sets payOpen; fires nothing.
    static void OnPushPushPayOpen(const Proto::CmdPushPayOpenRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&PayHandler::OnPushOrderComplete>(CmdCode::PushOrderComplete),
        Push<&PayHandler::OnPushPushPayOpen>(CmdCode::PushPayOpen),
    };
};

}  // namespace game
