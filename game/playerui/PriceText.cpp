/*
 * Writes the need before the held amount and wraps the whole text in a red colour tag when short.
 */
#include "game/playerui/PriceText.h"

#include "game/core/StringUtils.h"

namespace game {

std::string PriceText(int64_t need, int64_t held) {
    std::string text = StringUtils::GetShowedNumber(need) + "/" + StringUtils::GetShowedNumber(held);
    if (held < need) return "<color=\"red\">" + text + "</color>";
    return text;
}

}  // namespace game
