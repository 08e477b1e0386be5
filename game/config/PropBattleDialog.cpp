// Rules of the hero battle-line table (the record class is generated from Tables.schema).

#include "game/config/PropBattleDialog.h"

#include "game/config/RuleHelpers.h"

namespace game {
namespace {
constexpr int64_t kWeightScale = 10000;  // weights are chances in ten-thousandths
}

// A random line of `heroId` for the moment `type`: lines are drawn by weight over at least
// 10000, so weights summing below it leave the rest to silence. A moment forced by the
// tutorial draws among the lines alone, so a line is always said (if one has a weight).
std::optional<int32_t> PropBattleDialog::PickLine(int32_t heroId, int32_t type, bool forced, engine::Random& random) {
    RowList<PropBattleDialog> candidates;
    for (const PropBattleDialog* row : GetByHeroId(heroId))
        if (row->type == type && row->weight > 0) candidates.push_back(row);
    auto picked = PickByWeight(
        candidates, [](const PropBattleDialog* row) { return row->weight; },
        forced ? 0 : kWeightScale, random);
    if (!picked) return std::nullopt;
    return (*picked)->id;
}

}  // namespace game
