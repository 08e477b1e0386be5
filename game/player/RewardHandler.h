#pragma once
// Push 1100: rewards the server granted on its own, shown as a reward popup.

#include "CmdReward.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class RewardHandler {
public:
    // Queues one reward popup with the push's rewards in message order (its tip empty; the
    // push's `type` is not read). An empty list still queues a popup.
    static void OnPushRewardItem(const Proto::CmdPushRewardRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&RewardHandler::OnPushRewardItem>(CmdCode::PushReward),
    };
};

}  // namespace game
