#pragma once
// What the profile window shows of the play-style figures: the label of rank values, the
// points of the six-axis radar chart and the arguments of the detail text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/protocol/PlayStyle.h"

namespace game {

class PlayStyleProfile {
public:
    // Style ids run from 1 to 6: attack, combo, multi, skill, wisdom, luck.
    static constexpr int STYLE_COUNT = 6;

    // The chart's axes, in drawing order: attack, combo, multi, luck, skill, wisdom.
    static constexpr std::array<int32_t, STYLE_COUNT> RADAR_AXES{1, 2, 3, 6, 4, 5};

    // `styles` may be null (nothing loaded yet); a style that is absent shows as 0.
    explicit PlayStyleProfile(const PlayStyleMap* styles) : styles(styles) {}

    // The rank values of styles 1 to 6, one per line, without a line feed after the last.
    std::string RankLabel() const;

    // Rank value / 100 of each axis of RADAR_AXES.
    std::array<float, STYLE_COUNT> RadarPoints() const;

    // The twelve arguments of the detail text: value and rank value of styles 1 to 6 in turn;
    // the values of attack and luck are hundredths and appear as decimals ("12.34", "0.5").
    std::vector<std::string> DetailArguments() const;

    // A number of hundredths as the shortest decimal: 1234 -> "12.34", 50 -> "0.5", 100 -> "1".
    static std::string Hundredths(int32_t value);

private:
    PlayStyle Find(int32_t styleId) const;

    const PlayStyleMap* styles;
};

}  // namespace game
