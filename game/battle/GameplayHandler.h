#pragma once
// Push 217: the result of a main-stage battle. Its end data is kept by the battle flow,
// replacing any earlier one; nothing else happens on receipt.

#include "CmdGameplay.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class GameplayHandler {
public:
    static void OnPushGameResultMainStage(const Proto::CmdPushGameResultMainStageRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&GameplayHandler::OnPushGameResultMainStage>(CmdCode::PushGameResultMainStage),
    };
};

}  // namespace game
