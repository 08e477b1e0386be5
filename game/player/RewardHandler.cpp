/*
 * Turns push 1100 into one popup: the rewards are checked and converted first, then queued through
 * the reward service.
 */
#include "game/player/RewardHandler.h"

#include <memory>

#include "game/player/RewardLogic.h"

namespace game {

void RewardHandler::OnPushRewardItem(const Proto::CmdPushRewardRspMsg& msg) {
    auto& logic = RewardLogic::Instance();
    RewardPopup popup;
    popup.rewards = logic.RewardsFromData(msg.rewards(), "push 1100");
    logic.OpenRewardUI(RewardUIType::UI_REWARD, std::move(popup));
}

}  // namespace game
