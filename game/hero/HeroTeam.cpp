/*
 * Converts a formation between its wire form and memory, copies it and moves its members between
 * positions. The position map and the hero order are separate: Load checks the first against the
 * second, while a move changes only the map.
 */
#include "game/hero/HeroTeam.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

void HeroTeam::Load(const Proto::HeroTeamData& data) {
    teamId = data.teamid();
    name = data.name();
    // Must be filled before the loop below, since Contains searches this list.
    heroOrder.assign(data.heroorder().begin(), data.heroorder().end());
    std::map<int32_t, int64_t> placed;
    for (const auto& entry : data.heroes()) {
        if (entry.pos() < 0 || entry.pos() >= POSITION_COUNT) {
            engine::LogWarning("team {}: position {} outside the stands dropped", teamId, entry.pos());
            continue;
        }
        if (entry.herouid() != 0 && !Contains(entry.herouid())) continue;
        // When two entries name the same position, the later one wins.
        placed.insert_or_assign(entry.pos(), entry.herouid());
    }
    heroes = std::move(placed);
    assistPlayerId = data.assistplayerid();
}

Proto::HeroTeamData HeroTeam::ToData() const {
    Proto::HeroTeamData data;
    data.set_teamid(teamId);
    for (const auto& [pos, uid] : heroes) {
        auto* entry = data.add_heroes();
        entry->set_pos(pos);
        entry->set_herouid(uid);
    }
    for (int64_t uid : heroOrder) data.add_heroorder(uid);
    data.set_assistplayerid(assistPlayerId);
    return data;
}

void HeroTeam::CopyFrom(const HeroTeam& other) {
    if (this == &other) return;
    teamId = other.teamId;
    name = other.name;
    heroes = other.heroes;
    heroOrder = other.heroOrder;
    assistPlayerId = other.assistPlayerId;
    // Copies the pointer, so both teams refer to the same assist hero object.
    assistHero = other.assistHero;
}

std::shared_ptr<HeroTeam> HeroTeam::Copy() const {
    auto copy = std::make_shared<HeroTeam>();
    copy->CopyFrom(*this);
    return copy;
}

// An empty `heroPos` changes nothing. With A at 2 and B at 7, moving 2 to 7 leaves B at 2 and A at
// 7; with 7 empty, position 2 disappears from the map. `targetPos` is not range-checked here, so
// callers must keep it within 0 to 9.
void HeroTeam::ChangeHeroPos(int32_t heroPos, int32_t targetPos) {
    auto from = heroes.find(heroPos);
    if (from == heroes.end() || heroPos == targetPos) return;
    const int64_t moving = from->second;
    auto target = heroes.find(targetPos);
    if (target == heroes.end()) {
        heroes.erase(from);
        heroes[targetPos] = moving;
    } else {
        from->second = target->second;
        target->second = moving;
    }
}

bool HeroTeam::Contains(int64_t heroUid) const {
    return std::find(heroOrder.begin(), heroOrder.end(), heroUid) != heroOrder.end();
}

}  // namespace game
