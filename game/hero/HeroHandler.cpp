/*
 * Applies server pushes to HeroDataManager. The experience and constellation pushes write the
 * store first and fire their event second, so listeners read the new value.
 */
#include "game/hero/HeroHandler.h"

#include "engine/core/Log.h"
#include "game/core/Events.h"
#include "game/hero/HeroDataManager.h"

namespace game {

void HeroHandler::OnPushAddHero(const Proto::CmdPushAddHeroRspMsg& msg) {
    // Reading an unset message field gives protobuf's default record, which would otherwise be
    // added as a hero with default fields.
    if (!msg.has_hero()) {
        engine::LogWarning("push 402 without a hero: dropped");
        return;
    }
    HeroDataManager::Instance().AddHero(msg.hero());
}

void HeroHandler::OnPushHeroExp(const Proto::CmdPushHeroExpRspMsg& msg) {
    HeroDataManager::Instance().SetHeroExp(msg.heroexp());
    Events::OnHeroExpChanged.Fire();
}

void HeroHandler::OnPushHeroConstellation(const Proto::CmdPushHeroConstellationRspMsg& msg) {
    Hero* hero = HeroDataManager::Instance().FindHero(msg.herouid());
    if (!hero) {
        engine::LogWarning("push 409: hero {} not in the roster skipped", msg.herouid());
        return;
    }
    hero->constellation = msg.constellation();
    Events::OnHeroChanged.Fire();
}

}  // namespace game
