#pragma once
// Push 2402: a pack's purchase count and limit period after the server changed them.

#include "CmdStore.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class StoreHandler {
public:
    static void OnPushStorePack(const Proto::CmdPushStorePackRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&StoreHandler::OnPushStorePack>(CmdCode::PushStorePack),
    };
};

}  // namespace game
