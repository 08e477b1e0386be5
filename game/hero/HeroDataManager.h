#pragma once
// The client copy of the hero roster: every owned hero, the saved teams, the team last used
// in battle and the shared hero-experience pool. Filled by command 400 at the join, rebuilt
// in place after a reconnection (windows keep valid Hero objects), dropped at logout, patched
// by pushes 402, 405 and 409 and by the replies of the hero and skill operations.
//
// A hero whose table id the hero table lacks is logged and skipped on arrival.

#include <cstdint>
#include <map>
#include <memory>

#include "CmdHero.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroTeam.h"
#include "game/protocol/Proto.h"

namespace game {

using HeroMap = std::map<int64_t, std::shared_ptr<Hero>>;
using HeroTeamMap = std::map<int32_t, std::shared_ptr<HeroTeam>>;

class HeroDataManager : public BaseDataManager<HeroDataManager> {
public:
    // Registers the roster as the reward model's hero store.
    HeroDataManager();

    // Command 400: result 0 replaces the roster, the teams, the battle team id and the pool,
    // and succeeds (no event); any other result fails and changes nothing.
    engine::Task<bool> LoadData() override;
    // The same request; every hero and team the reply lists keeps its object, the others drop
    // out. Fires OnHeroChanged then OnHeroNew on success.
    engine::Task<bool> ReloadData() override;
    // No roster and no teams; the battle team id and the pool stay until the next load.
    void ClearData() override;

    // Push 402: stores a new hero (replacing one of the same uid), then fires OnHeroChanged and
    // OnHeroNew. Nothing happens before the first load or for an unknown hero id.
    void AddHero(const Proto::HeroData& heroData);

    // The roster and the teams; null before the first load and after logout.
    const HeroMap* Heroes() const { return heroes.get(); }
    const HeroTeamMap* HeroTeams() const { return heroTeams.get(); }

    Hero* FindHero(int64_t heroUid) const;
    std::shared_ptr<Hero> FindHeroShared(int64_t heroUid) const;
    HeroTeam* FindTeam(int32_t teamId) const;
    // The first hero, in roster order, of table id `heroId`.
    Hero* GetHero(int32_t heroId) const;
    bool HasHero(int32_t heroId) const { return GetHero(heroId) != nullptr; }
    // Some saved team lists the hero in its order.
    bool IsInTeam(const Hero& hero) const;
    // The team stored under the battle team id lists the hero.
    bool IsInBattle(const Hero& hero) const;

    int32_t BattleTeamId() const { return battleTeamId; }
    void SetBattleTeamId(int32_t id) { battleTeamId = id; }
    int32_t HeroExp() const { return heroExp; }
    void SetHeroExp(int32_t exp) { heroExp = exp; }

private:
    engine::Task<bool> Load(bool reuse);

    std::unique_ptr<HeroMap> heroes;
    std::unique_ptr<HeroTeamMap> heroTeams;
    int32_t battleTeamId = 0;
    int32_t heroExp = 0;
    // Moves on at every logout, so a load reply that arrives after it is not stored.
    uint64_t generation = 0;
};

}  // namespace game
