/*
 * Patches the joined account's record from pushes 301 and 302, then announces the change. The
 * record is written before any event fires, so listeners that read it see the new values.
 */
#include "game/player/PlayerHandler.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/player/Player.h"
#include "game/player/RewardLogic.h"

namespace game {

void PlayerHandler::OnPushPlayerLevel(const Proto::CmdPushPlayerLevelRspMsg& msg) {
    Player* player = Player::Me();
    if (!player) {
        // Before the join's load or after logout there is no record to patch; the next load
        // brings the server's values.
        engine::LogWarning("push 301 without a player record: dropped");
        return;
    }
    // Read before the update, which overwrites this same record; afterwards the popup and the
    // event could no longer tell where the change began.
    const int32_t oldLevel = player->level;
    player->UpdatePlayerLevel(msg.level(), msg.exp());
    const int32_t newLevel = player->level;
    // Going from 9 to 12 queues one popup, 9 to 12; an experience gain inside level 9 queues none.
    if (newLevel != oldLevel) {
        RewardPopup popup;
        popup.fromLevel = oldLevel;
        popup.toLevel = newLevel;
        RewardLogic::Instance().OpenRewardUI(RewardUIType::UI_LEVEL_UP, std::move(popup));
        Events::OnPlayerLevelChanged.Fire(oldLevel, newLevel);
    }
    Events::OnPlayerChanged.Fire();
}

void PlayerHandler::OnPushPlayerInfo(const Proto::CmdPushPlayerInfoRspMsg& msg) {
    Player* player = Player::Me();
    if (!player) {
        engine::LogWarning("push 302 without a player record: dropped");
        return;
    }
    player->UpdatePlayerInfo(msg.avatar(), msg.name());
    Events::OnPlayerChanged.Fire();
}

}  // namespace game
