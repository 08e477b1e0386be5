/*
 * Sends the player's profile edits and, once the server accepts one, patches the local Player and
 * fires OnPlayerChanged. Another player's card takes the same request path but lands in playerInfo
 * before its window opens. The static checks send nothing and the edits do not call them, so a
 * caller that wants their error code runs them first.
 */
#include "game/social/PlayerLogic.h"

#include "engine/core/ScopeExit.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "game/ui/UIManager.h"

namespace game {

engine::Task<void> PlayerLogic::ChangePlayerName(std::string name) {
    if (renaming) co_return;
    renaming = true;
    // Lowers the flag on each way out, a refused reply included; left up, it would block later
    // renames.
    engine::ScopeExit done{[this] { renaming = false; }};
    Proto::CmdChangePlayerNameReqMsg req;
    req.set_name(name);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangePlayerNameRspMsg>(CmdCode::ChangePlayerName, req);
    // Looked up after the wait, because the player may be gone by then; the reply is then dropped.
    Player* me = Player::Me();
    if (result.resultCode != RESULT_OK || !me) co_return;
    me->name = std::move(name);
    me->nameChanged = true;
    Events::OnPlayerChanged.Fire();
}

engine::Task<void> PlayerLogic::ChangeSignature(std::string signature) {
    Proto::CmdChangeSignatureReqMsg req;
    req.set_signature(signature);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangeSignatureRspMsg>(CmdCode::ChangeSignature, req);
    Player* me = Player::Me();
    if (result.resultCode != RESULT_OK || !me) co_return;
    me->signature = std::move(signature);
    Events::OnPlayerChanged.Fire();
}

engine::Task<void> PlayerLogic::ChangeHomeHero(int32_t heroId) {
    Proto::CmdChangeHomeHeroReqMsg req;
    req.set_heroid(heroId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangeHomeHeroRspMsg>(CmdCode::ChangeHomeHero, req);
    Player* me = Player::Me();
    if (result.resultCode != RESULT_OK || !me) co_return;
    me->homeHeroId = heroId;
    Events::OnPlayerChanged.Fire();
}

engine::Task<void> PlayerLogic::OpenPlayerInfo(int64_t playerId, bool openMessage) {
    sendMessageFlag = openMessage;
    Proto::CmdLoadPlayerInfoReqMsg req;
    req.set_playerid(playerId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadPlayerInfoRspMsg>(CmdCode::LoadPlayerInfo, req);
    if (result.resultCode != RESULT_OK) co_return;
    // A success without a body still opens the window, on a blank card rather than the one loaded
    // before.
    playerInfo = result.data ? result.data->data() : Proto::PlayerInfoData();
    UIManager::Instance().OpenUI("UIPlayerInfo");
}

int32_t PlayerLogic::CheckPlayerName(std::string_view name) {
    // The order decides which code is shown: a single space gives 4, and a name of width 15 with a
    // space in it gives 2. Width 14 still passes.
    if (StringUtils::GetStringLetterLength(name) > MAX_NAME_WIDTH) return 2;
    if (name.find(' ') != std::string_view::npos) return 4;
    if (name.empty()) return 3;
    if (SensitiveWordsChecker::Instance().ContainsSensitiveWords(name)) return 9;
    const Player* me = Player::Me();
    // While nameChanged is false the rename is free and coins are not looked at. After that, 199
    // coins give 801 and 200 pass.
    if (me && me->nameChanged && CurrencyDataManager::Instance().coin < RENAME_COST) return 801;
    return 0;
}

int32_t PlayerLogic::CheckSignature(std::string_view signature) {
    // Exactly 100 wide passes. There is no test for spaces here.
    if (StringUtils::GetStringLetterLength(signature) > MAX_SIGNATURE_WIDTH) return 301;
    if (SensitiveWordsChecker::Instance().ContainsSensitiveWords(signature)) return 9;
    return 0;
}

}  // namespace game
