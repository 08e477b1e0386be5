#pragma once
// Push 601: stacks added, updated and removed by the server.

#include "CmdItem.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class ItemHandler {
public:
    // Applies the push to the item store, then fires OnItemChanged once (also for a push with
    // three empty lists). A push that arrives without item stacks fires nothing.
    static void OnPushUpdateItem(const Proto::CmdPushUpdateItemRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&ItemHandler::OnPushUpdateItem>(CmdCode::PushUpdateItem),
    };
};

}  // namespace game
