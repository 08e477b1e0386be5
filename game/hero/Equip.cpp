/*
 * Fills a piece from its protocol record and gives bounds-checked access to its sub-stats.
 */
#include "game/hero/Equip.h"

namespace game {

void Equip::Load(const Proto::EquipData& data) {
    equipUid = data.equipuid();
    equipId = data.equipid();
    level = data.level();
    exp = data.exp();
    star = data.star();
    formType = data.formtype();
    formParam = data.formparam();
    equippedHeroUid = data.equippedherouid();
    breakTimes = data.breaktimes();
    locked = data.locked();
    auto newStats = std::make_shared<std::vector<EquipStat>>();
    newStats->reserve(static_cast<size_t>(data.stats_size()));
    for (const auto& s : data.stats()) newStats->push_back({s.statid(), s.value(), s.active(), s.restatid(), s.revalue()});
    stats = std::move(newStats);
}

// The pointer reaches into the current list: after the next Load it is stale, and it dangles
// unless someone still holds the old list.
EquipStat* Equip::Stat(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= stats->size()) return nullptr;
    return &(*stats)[static_cast<size_t>(index)];
}

}  // namespace game
