#pragma once
// Pushes of the hero roster: 402 a new or replaced hero, 405 the experience pool, 409 a hero's
// activated skill slots.

#include "CmdHero.pb.h"
#include "game/net/NetHandler.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"

namespace game {

class HeroHandler {
public:
    // Adds the hero (see HeroDataManager::AddHero); a push without a hero record is dropped.
    static void OnPushAddHero(const Proto::CmdPushAddHeroRspMsg& msg);
    // Sets the pool and fires OnHeroExpChanged.
    static void OnPushHeroExp(const Proto::CmdPushHeroExpRspMsg& msg);
    // Sets the hero's constellation and fires OnHeroChanged; a uid not in the roster changes
    // nothing and fires nothing.
    static void OnPushHeroConstellation(const Proto::CmdPushHeroConstellationRspMsg& msg);

    static constexpr NetHandler table[] = {
        Push<&HeroHandler::OnPushAddHero>(CmdCode::PushAddHero),
        Push<&HeroHandler::OnPushHeroExp>(CmdCode::PushHeroExp),
        Push<&HeroHandler::OnPushHeroConstellation>(CmdCode::PushHeroConstellation),
    };
};

}  // namespace game
