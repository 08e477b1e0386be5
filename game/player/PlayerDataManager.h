#pragma once
// The data manager of the player's own record: the first one registered, so its load is the
// join's first. A reconnection does not reload it (pushes keep it current); logout drops it,
// and with it the reward popups still queued for this account.

#include <cstdint>
#include <memory>

#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/player/Player.h"

namespace game {

class PlayerDataManager : public BaseDataManager<PlayerDataManager> {
public:
    // Command 300. Result 0 with a player record stores a fresh record and succeeds; any other
    // result, or a reply without the record, fails and keeps what was there.
    engine::Task<bool> LoadData() override;
    void ClearData() override;

    // The current record, or null.
    game::Player* Player() const { return player.get(); }

private:
    std::unique_ptr<game::Player> player;
    // Moves on at every logout, so a load reply that arrives after it is not stored.
    uint64_t generation = 0;
};

}  // namespace game
