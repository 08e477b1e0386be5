/*
 * Unpacks the end data of a pushed main-stage result and passes it to BattleFlowPort.
 */
#include "game/battle/GameplayHandler.h"

#include "game/battle/BattleFlowPort.h"

namespace game {

void GameplayHandler::OnPushGameResultMainStage(const Proto::CmdPushGameResultMainStageRspMsg& msg) {
    BattleFlowPort::Get().SetGameEndData(msg.enddata());
}

}  // namespace game
