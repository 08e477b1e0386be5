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
#include "game/protocol/Proto.h"

namespace game {

struct PlayStyle {
    int32_t styleId = 0;
    // Styles 1 and 6 in hundredths.
    int32_t value = 0;
    // 100 reaches the radar's edge.
    int32_t rankValue = 0;

    static PlayStyle Load(const Proto::PlayStyleData& data);
};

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

    // The text panel: the rank values of styles 1 to 6, one per line.
    std::string RankValueText() const;
    // The radar's values in axis order (styles 1, 2, 3, 6, 4, 5), as fractions of its radius.
    std::vector<float> RadarValues() const;
    // The twelve arguments of the detail text: value and rank value of styles 1 to 6, the
    // values of styles 1 and 6 divided by 100.
    std::vector<std::string> DetailArgs() const;

private:
    std::optional<std::map<int32_t, PlayStyle>> playStyles;
    uint64_t generation = 0;
};

}  // namespace game
