#pragma once
// What a row of the challenge and trial rankings shows, from the row's rank, floor or stage
// and passing time. Both rankings send the same seven fields.

#include <cstdint>
#include <string>

#include "game/config/ConstText.h"

namespace game {

struct RankRow {
    // 0, 1, 2 for the places 1 to 3; 3 for every other place and for no place.
    int32_t rankState = 3;
    // "未上榜" without a place, else the place in digits.
    std::string rankText;
    // Text `stageTextId` (2004 "第{0}层", the tower's floor, unless given) with the stage, or
    // "-" without a place.
    std::string stageText;
    // The passing time as local "HH:mm", or "-" without a place.
    std::string timeText;
    // Text 301 with the player's level.
    std::string levelText;

    // `passTime` in ms since 1970 UTC.
    static RankRow Of(int32_t rank, int32_t stageId, int64_t passTime, int32_t level, int32_t stageTextId = ConstText::TEXT_TRIAL_STAGE_2);
};

}  // namespace game
