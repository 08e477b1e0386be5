#pragma once
// Pushes of the player's record: 301 (level and experience) and 302 (name and avatar).

#include "CmdPlayer.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class PlayerHandler {
public:
    // Stores level and experience. A changed level (either way, by any number of steps)
    // queues one level-up popup from the old level to the new and fires OnPlayerLevelChanged
    // with both levels (the SDK hears of it there); OnPlayerChanged follows in every case.
    static void OnPushPlayerLevel(const Proto::CmdPushPlayerLevelRspMsg& msg);
    // Stores name and avatar, then fires OnPlayerChanged (also when nothing changed).
    static void OnPushPlayerInfo(const Proto::CmdPushPlayerInfoRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&PlayerHandler::OnPushPlayerLevel>(CmdCode::PushPlayerLevel),
        Push<&PlayerHandler::OnPushPlayerInfo>(CmdCode::PushPlayerInfo),
    };
};

}  // namespace game
