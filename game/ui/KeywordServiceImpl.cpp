/*
 * Resolves a keyword to its replacement text: the keyword picks the source, either the player's
 * own name or a hero row found by the id in the parameter. Whatever cannot be resolved comes back
 * as nullopt, which callers can tell apart from an empty name.
 */
#include "game/ui/KeywordServiceImpl.h"

#include <charconv>

#include "engine/ui/RichText.h"
#include "game/config/PropHero.h"
#include "game/player/Player.h"

namespace game {

namespace {
// A 32-bit signed decimal integer making up the whole text.
std::optional<int32_t> ParseId(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that does not fit, so "12a" yields 12 without an error
    // and only the comparison with the end turns it down.
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<std::string> KeywordServiceImpl::GetKeyword(const std::string& keyword, const std::string& param) {
    if (keyword == "playerName") {
        const Player* player = Player::Me();
        if (!player) return std::nullopt;
        return engine::EscapeRichText(player->name);
    }
    if (keyword == "heroName") {
        auto id = ParseId(param);
        if (!id) return std::nullopt;
        const PropHero* hero = PropHero::Get(*id);
        if (!hero) return std::nullopt;
        return hero->name;
    }
    return std::nullopt;
}

}  // namespace game
