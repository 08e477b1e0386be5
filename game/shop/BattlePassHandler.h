#pragma once
// Push 3201: the battle pass after a claim, a purchase, a level-up or a new season.

#include "CmdBattlePass.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class BattlePassHandler {
public:
    static void OnPushUpdateBattlePassData(const Proto::CmdPushUpdateBattlePassDataRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&BattlePassHandler::OnPushUpdateBattlePassData>(CmdCode::PushUpdateBattlePassData),
    };
};

}  // namespace game
