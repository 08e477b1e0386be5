#pragma once
// The keyword markers of story and quest texts: "<playerName>" is the player's own name and
// "<heroName:1001>" the name of hero 1001. Anything else is left to the text as written.
// The player's name is chosen by a player, so it comes back escaped for rich-text labels.

#include <optional>
#include <string>

#include "game/core/KeywordService.h"

namespace game {

class KeywordServiceImpl : public KeywordService {
public:
    std::optional<std::string> GetKeyword(const std::string& keyword, const std::string& param) override;
};

}  // namespace game
