#pragma once
// The player's own account record: loaded at the join, kept current by pushes 301 and 302,
// patched in place by the features that change one of its fields. Screens read it through
// Player::Me() and refresh on Events::OnPlayerChanged.

#include <cstdint>
#include <string>

#include "CmdPlayer.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class Player {
public:
    // The record of the joined account; null before the join's load and after logout.
    static Player* Me();

    // Copies the nine fields of the server's record.
    void Load(const Proto::PlayerData& data);
    void UpdatePlayerLevel(int32_t newLevel, int32_t newExp);
    void UpdatePlayerInfo(int32_t newAvatar, const std::string& newName);

    int64_t id = 0;
    std::string name;
    int32_t level = 0;
    // Experience gathered inside the current level.
    int32_t exp = 0;
    // A hero id: its head image stands for the player.
    int32_t avatar = 0;
    std::string signature;
    // The owned hero offered to other players as an assist.
    int64_t assistHeroUid = 0;
    // The one name change has been used.
    bool nameChanged = false;
    // The hero id whose figure the home screen shows.
    int32_t homeHeroId = 0;
};

}  // namespace game
