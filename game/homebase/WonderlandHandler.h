/*
 * Binds the shop push command to its static handler through a compile-time table, so a further
 * push needs both a handler and an entry here.
 */
#pragma once
// Push 1807: one building shop's new offers.

#include "CmdWonderland.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class WonderlandHandler {
public:
    static void OnPushWonderlandShopUpdate(const Proto::CmdPushWonderlandShopUpdateRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&WonderlandHandler::OnPushWonderlandShopUpdate>(CmdCode::PushWonderlandShopUpdate),
    };
};

}  // namespace game
