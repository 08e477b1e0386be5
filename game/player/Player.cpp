/*
 * Overwrites the account record's fields in place with server values, with no checks and no
 * events; the callers announce changes.
 */
#include "game/player/Player.h"

#include "game/player/PlayerDataManager.h"

namespace game {

// The data manager owns the record, and a new load replaces the object, so fetch it afresh instead
// of keeping the pointer.
Player* Player::Me() { return PlayerDataManager::Instance().Player(); }

void Player::Load(const Proto::PlayerData& data) {
    id = data.id();
    name = data.name();
    level = data.level();
    exp = data.exp();
    avatar = data.avatar();
    signature = data.signature();
    assistHeroUid = data.assistherouid();
    nameChanged = data.namechanged();
    homeHeroId = data.homeheroid();
}

void Player::UpdatePlayerLevel(int32_t newLevel, int32_t newExp) {
    level = newLevel;
    exp = newExp;
}

void Player::UpdatePlayerInfo(int32_t newAvatar, const std::string& newName) {
    avatar = newAvatar;
    name = newName;
}

}  // namespace game
