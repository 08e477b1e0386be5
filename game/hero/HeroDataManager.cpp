/*
 * Holds the hero roster and teams, and replaces both from one server reply. Load and reload share
 * a routine that builds new maps aside and swaps them in at the end, so a failed or outdated reply
 * leaves the held data as it was. The maps are null until a load succeeds and again after a
 * logout, and the lookups answer null or false in that state. A generation counter ties each
 * request to the login it was sent in.
 */
#include "game/hero/HeroDataManager.h"

#include "engine/core/Log.h"
#include "game/config/PropHero.h"
#include "game/core/Events.h"
#include "game/hero/HeroStore.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

bool KnownHero(const Proto::HeroData& data, const char* where) {
    if (PropHero::Get(data.heroid())) return true;
    engine::LogWarning("{}: hero {} of unknown hero id {} skipped", where, data.herouid(), data.heroid());
    return false;
}

}  // namespace

HeroDataManager::HeroDataManager() { HeroStorePort::Register(std::make_shared<HeroStore>()); }

engine::Task<bool> HeroDataManager::LoadData() { return Load(false); }

engine::Task<bool> HeroDataManager::ReloadData() {
    // Events fire only after the new maps are in place, so handlers that query the manager see the
    // reloaded roster.
    if (!co_await Load(true)) co_return false;
    Events::OnHeroChanged.Fire();
    Events::OnHeroNew.Fire();
    co_return true;
}

engine::Task<bool> HeroDataManager::Load(bool reuse) {
    // Taken before the wait and compared after it. A load sent at generation 4 finds 5 if
    // ClearData ran meanwhile, and its reply must not refill the cleared roster.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadHeroDataRspMsg>(CmdCode::LoadHeroData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("hero roster arrived after logout: dropped");
        co_return false;
    }
    // An account without heroes may get a reply without body.
    const Proto::CmdLoadHeroDataRspMsg& reply =
        result.data ? *result.data : Proto::CmdLoadHeroDataRspMsg::default_instance();

    auto newHeroes = std::make_unique<HeroMap>();
    for (const auto& data : reply.heroes()) {
        if (!KnownHero(data, "hero load")) continue;
        std::shared_ptr<Hero> hero;
        if (reuse && heroes) {
            // Overwriting the existing object keeps pointers held elsewhere valid and up to date.
            // A first load skips this and creates new objects.
            if (auto it = heroes->find(data.herouid()); it != heroes->end()) hero = it->second;
        }
        if (!hero) hero = std::make_shared<Hero>();
        hero->Load(data);
        // A uid listed twice ends up with the later record.
        newHeroes->insert_or_assign(data.herouid(), std::move(hero));
    }
    auto newTeams = std::make_unique<HeroTeamMap>();
    for (const auto& data : reply.heroteams()) {
        std::shared_ptr<HeroTeam> team;
        if (reuse && heroTeams) {
            if (auto it = heroTeams->find(data.teamid()); it != heroTeams->end()) team = it->second;
        }
        if (!team) team = std::make_shared<HeroTeam>();
        team->Load(data);
        newTeams->insert_or_assign(data.teamid(), std::move(team));
    }
    // Heroes and teams absent from the reply are dropped here along with the old maps.
    heroes = std::move(newHeroes);
    heroTeams = std::move(newTeams);
    // Without the team info the battle team id is not given: the one held stays.
    if (reply.has_heroteaminfodata()) battleTeamId = reply.heroteaminfodata().battleteamid();
    heroExp = reply.heroexp();
    co_return true;
}

void HeroDataManager::ClearData() {
    ++generation;
    heroes.reset();
    heroTeams.reset();
}

void HeroDataManager::AddHero(const Proto::HeroData& heroData) {
    if (!heroes) {
        engine::LogWarning("push 402 without a roster: dropped");
        return;
    }
    if (!KnownHero(heroData, "push 402")) return;
    // Unlike a reload, this makes a new object even for a known uid, so a pointer taken earlier no
    // longer leads to the roster's entry.
    auto hero = std::make_shared<Hero>();
    hero->Load(heroData);
    heroes->insert_or_assign(heroData.herouid(), std::move(hero));
    Events::OnHeroChanged.Fire();
    Events::OnHeroNew.Fire();
}

// The pointer does not own the hero: it lasts only while the roster or another shared pointer
// holds the object. Code that keeps a hero across a wait should use FindHeroShared.
Hero* HeroDataManager::FindHero(int64_t heroUid) const { return FindHeroShared(heroUid).get(); }

std::shared_ptr<Hero> HeroDataManager::FindHeroShared(int64_t heroUid) const {
    if (!heroes) return nullptr;
    auto it = heroes->find(heroUid);
    return it == heroes->end() ? nullptr : it->second;
}

HeroTeam* HeroDataManager::FindTeam(int32_t teamId) const {
    if (!heroTeams) return nullptr;
    auto it = heroTeams->find(teamId);
    return it == heroTeams->end() ? nullptr : it->second.get();
}

Hero* HeroDataManager::GetHero(int32_t heroId) const {
    if (!heroes) return nullptr;
    // A linear scan, as the map is keyed by uid and not by table id. If uids 12 and 30 share the
    // id, 12 is returned because the map is in ascending order.
    for (const auto& [uid, hero] : *heroes)
        if (hero->heroId == heroId) return hero.get();
    return nullptr;
}

bool HeroDataManager::IsInTeam(const Hero& hero) const {
    if (!heroTeams) return false;
    for (const auto& [id, team] : *heroTeams)
        if (team->Contains(hero.heroUid)) return true;
    return false;
}

bool HeroDataManager::IsInBattle(const Hero& hero) const {
    // The battle team id outlives a logout, but the teams are null then, so FindTeam returns null
    // and the answer is false.
    const HeroTeam* team = FindTeam(battleTeamId);
    return team && team->Contains(hero.heroUid);
}

}  // namespace game
