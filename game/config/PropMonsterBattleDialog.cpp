// Rules of the monster battle-line table (the record class is generated from Tables.schema).

#include "game/config/PropMonsterBattleDialog.h"

#include "game/config/RuleHelpers.h"

namespace game {
namespace {
constexpr int64_t kWeightScale = 10000;  // weights are chances in ten-thousandths
}

// A random line of `monsterId` for the moment `type`, drawn by weight over at least 10000:
// monsters have no forced moments, so a sum below 10000 always leaves room for silence.
std::optional<int32_t> PropMonsterBattleDialog::PickLine(int32_t monsterId, int32_t type, engine::Random& random) {
    RowList<PropMonsterBattleDialog> candidates;
    for (const PropMonsterBattleDialog* row : GetByMonsterId(monsterId))
        if (row->type == type && row->weight > 0) candidates.push_back(row);
    auto picked = PickByWeight(
        candidates, [](const PropMonsterBattleDialog* row) { return row->weight; }, kWeightScale,
        random);
    if (!picked) return std::nullopt;
    return (*picked)->id;
}

}  // namespace game
