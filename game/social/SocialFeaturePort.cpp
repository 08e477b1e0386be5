/*
 * Answers the hero questions from the hero store or from the registered slots, falling back to
 * false, none or an empty text when the source is absent.
 */
#include "game/social/SocialFeaturePort.h"

#include "game/player/HeroStorePort.h"

namespace game {

bool SocialFeaturePort::HasHero(int32_t heroId) {
    auto* store = HeroStorePort::Instance();
    return store && store->OwnedHeroConstellation(heroId).has_value();
}

std::optional<OwnedHeroInfo> SocialFeaturePort::FindHero(int64_t heroUid) {
    const auto& find = Instance().hero.findHero;
    // Calling an empty std::function throws, so the slot is tested first.
    return find ? find(heroUid) : std::nullopt;
}

std::string SocialFeaturePort::RankString(int32_t rankLv) {
    const auto& rank = Instance().hero.rankString;
    return rank ? rank(rankLv) : std::string();
}

}  // namespace game
