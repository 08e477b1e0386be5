#pragma once
// The player's six play-style statistics, loaded at the join (3400) and again whenever the own
// profile window opens. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CmdPlayStyle.pb.h"
#include "engine/core/Task.h"
#include "game/core/BaseDataManager.h"
#include "game/protocol/PlayStyle.h"
#include "game/protocol/PlayStyleProfile.h"
#include "game/protocol/Proto.h"

namespace game {

class PlayStyleDataManager : public BaseDataManager<PlayStyleDataManager> {
public:
    // 3400 without body: result 0 replaces the styles (a later record of an id wins).
    engine::Task<bool> LoadData() override;
    // LoadData, then OnPlayStyleChanged whatever it returned.
    engine::Task<void> LoadDataAgain();
    void ClearData() override;

    // The style's record, or null (before the load, after logout, or not sent).
    const PlayStyle* Get(int32_t styleId) const;
    int32_t RankValue(int32_t styleId) const { return Get(styleId) ? Get(styleId)->rankValue : 0; }
    int32_t Value(int32_t styleId) const { return Get(styleId) ? Get(styleId)->value : 0; }

    // What the profile window shows of them (PlayStyleProfile): the rank values of styles 1 to
    // 6, one per line; the radar's values in axis order (styles 1, 2, 3, 6, 4, 5), as fractions
    // of its radius; the twelve arguments of the detail text.
    std::string RankValueText() const;
    std::vector<float> RadarValues() const;
    std::vector<std::string> DetailArgs() const;

private:
    PlayStyleProfile Profile() const { return PlayStyleProfile(playStyles ? &*playStyles : nullptr); }

    std::optional<PlayStyleMap> playStyles;
    uint64_t generation = 0;
};

}  // namespace game
