#pragma once
// Push 2201: pieces added, updated and removed by the server.

#include "CmdEquip.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class EquipHandler {
public:
    // Applies the push to the store, then fires OnEquipChanged once.
    static void OnPushUpdateEquip(const Proto::CmdPushUpdateEquipRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&EquipHandler::OnPushUpdateEquip>(CmdCode::PushUpdateEquip),
    };
};

}  // namespace game
