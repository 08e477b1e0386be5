/*
 * Turns the raw numbers of one ranking entry into the texts its row shows, with dashes and a
 * not-ranked label for rank 0.
 */
#include "game/explore/RankRow.h"

#include <fmt/format.h>

#include "game/config/ConstText.h"
#include "game/core/MessageService.h"
#include "game/core/TimeUtils.h"

namespace game {

namespace {
// Gives an empty text when the message service does not exist.
std::string Text(int32_t id, const std::string& arg) {
    auto* s = MessageService::Instance();
    return s ? s->GetText(id, {arg}) : std::string();
}
}  // namespace

RankRow RankRow::Of(int32_t rank, int32_t stageId, int64_t passTime, int32_t level, int32_t stageTextId) {
    RankRow row;
    row.levelText = Text(ConstText::TEXT_PLAYER_LEVEL, std::to_string(level));
    // The level text is set above this test, so an unranked player still shows a level.
    if (rank == 0) {
        row.rankText = "未上榜";
        row.stageText = "-";
        row.timeText = "-";
        return row;
    }
    // Ranks 1, 2 and 3 become states 0, 1 and 2; every other rank shares state 3.
    row.rankState = rank >= 1 && rank <= 3 ? rank - 1 : 3;
    row.rankText = std::to_string(rank);
    row.stageText = Text(stageTextId, std::to_string(stageId));
    const DateTime at = TimeUtils::ToDateTime(passTime);
    // Only hour and minute are shown, padded to two digits: 9 and 5 give 09:05.
    row.timeText = fmt::format("{:02}:{:02}", at.hour, at.minute);
    return row;
}

}  // namespace game
