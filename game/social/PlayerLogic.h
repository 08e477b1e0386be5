#pragma once
// The player's own profile edits (name, signature, home hero), another player's card, and the
// small state the profile windows share: the avatar and assist hero being previewed, the last
// loaded card and whether the next card opens on its message board. The Player record is
// patched only after the server's success. Main thread only; never reset (each chooser and
// card sets what it reads before it reads it).

#include <cstdint>
#include <string>
#include <string_view>

#include "CmdPlayer.pb.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

class PlayerLogic : public BaseLogic<PlayerLogic> {
public:
    // Widest name and signature, in display width (a unit of 128 or more counts 2).
    static constexpr int32_t MAX_NAME_WIDTH = 14;
    static constexpr int32_t MAX_SIGNATURE_WIDTH = 100;
    // Coins a rename costs once the free one is used.
    static constexpr int32_t RENAME_COST = 200;

    // The avatar previewed in the avatar chooser (a hero id).
    int32_t tryingAvatar = 0;
    // The assist hero previewed in the assist chooser (a hero uid, 0 = none).
    int64_t tryingAssistUid = 0;
    // The card loaded by the last successful OpenPlayerInfo.
    Proto::PlayerInfoData playerInfo;
    // The next card opens on its message board; the card clears it when it reads it.
    bool sendMessageFlag = false;

    // 303; on success name and nameChanged are set, then OnPlayerChanged. A rename may cost
    // coins: one at a time.
    engine::Task<void> ChangePlayerName(std::string name);
    // 304; on success the signature is set, then OnPlayerChanged.
    engine::Task<void> ChangeSignature(std::string signature);
    // 308; on success homeHeroId is set, then OnPlayerChanged.
    engine::Task<void> ChangeHomeHero(int32_t heroId);
    // 307; on success the card is kept and the card window opens.
    engine::Task<void> OpenPlayerInfo(int64_t playerId, bool openMessage);

    // The checks of a new name before it is sent: 0 when it may go, else the error code to
    // show (2 too wide, 4 a space, 3 empty, 9 a listed word, 801 the coins of a paid rename).
    static int32_t CheckPlayerName(std::string_view name);
    // 0, or 301 too wide, 9 a listed word. An empty signature passes.
    static int32_t CheckSignature(std::string_view signature);

private:
    bool renaming = false;
};

}  // namespace game
