/*
 * Ties the energy push command to its static handler in a table built at compile time, so no
 * StageHandler object is needed.
 */
#pragma once
// Push 706: the server's energy value.

#include "CmdStage.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class StageHandler {
public:
    static void OnPushEnergyUpdatep(const Proto::CmdPushEnergyUpdateRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&StageHandler::OnPushEnergyUpdatep>(CmdCode::PushEnergyUpdate),
    };
};

}  // namespace game
