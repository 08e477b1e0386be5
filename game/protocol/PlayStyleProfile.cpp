/*
 * Turns a borrowed map of play-style figures into the texts and chart points of the profile
 * window. The outputs read their figures through Find, which gives zeros for a missing map or
 * style, so each keeps its full number of entries whatever has loaded.
 */
#include "game/protocol/PlayStyleProfile.h"

#include <fmt/format.h>

namespace game {

namespace {

// The two styles whose value is sent in hundredths.
constexpr int32_t ATTACK = 1;
constexpr int32_t LUCK = 6;

}  // namespace

PlayStyle PlayStyleProfile::Find(int32_t styleId) const {
    if (styles) {
        if (auto it = styles->find(styleId); it != styles->end()) return it->second;
    }
    return PlayStyle{styleId, 0, 0};
}

std::string PlayStyleProfile::RankLabel() const {
    std::string label;
    for (int32_t id = 1; id <= STYLE_COUNT; ++id) {
        if (id != 1) label += '\n';
        label += fmt::format("{}", Find(id).rankValue);
    }
    return label;
}

std::array<float, PlayStyleProfile::STYLE_COUNT> PlayStyleProfile::RadarPoints() const {
    std::array<float, STYLE_COUNT> points{};
    // The chart's order differs from the id order: points[3] belongs to style 6. A rank value of
    // 250 becomes 2.5.
    for (int i = 0; i < STYLE_COUNT; ++i)
        points[i] = static_cast<float>(Find(RADAR_AXES[i]).rankValue) / 100.0f;
    return points;
}

std::vector<std::string> PlayStyleProfile::DetailArguments() const {
    std::vector<std::string> args;
    args.reserve(2 * STYLE_COUNT);
    for (int32_t id = 1; id <= STYLE_COUNT; ++id) {
        const PlayStyle style = Find(id);
        const bool hundredths = id == ATTACK || id == LUCK;
        args.push_back(hundredths ? Hundredths(style.value) : fmt::format("{}", style.value));
        args.push_back(fmt::format("{}", style.rankValue));
    }
    return args;
}

std::string PlayStyleProfile::Hundredths(int32_t value) {
    // Integer arithmetic keeps the digits exact; int64 so that the magnitude of INT32_MIN fits.
    const int64_t v = value;
    const int64_t magnitude = v < 0 ? -v : v;
    const int64_t whole = magnitude / 100;
    const int64_t cents = magnitude % 100;
    // The sign is written separately because a whole part of 0 would lose it: -50 becomes "-0.5".
    std::string text = v < 0 ? "-" : "";
    text += fmt::format("{}", whole);
    // 1205 leaves 5 cents, padded to ".05"; 1250 leaves 50, shortened to ".5"; 1200 adds nothing.
    if (cents % 10 != 0) {
        text += fmt::format(".{:02}", cents);
    } else if (cents != 0) {
        text += fmt::format(".{}", cents / 10);
    }
    return text;
}

}  // namespace game
