#pragma once
// Resolves the keyword markers of story and dialog texts (the player's name, a hero's name).
// The window layer registers its implementation at start-up.

#include <optional>
#include <string>

#include "game/core/Service.h"

namespace game {

class NullKeywordService;

class KeywordService : public Service<KeywordService> {
public:
    using Null = NullKeywordService;
    virtual ~KeywordService() = default;
    // The text for a keyword and its parameter (empty when the marker has none), or none when
    // the keyword is unknown.
    virtual std::optional<std::string> GetKeyword(const std::string& keyword, const std::string& param) = 0;
};

// No keywords are known.
class NullKeywordService final : public KeywordService {
public:
    std::optional<std::string> GetKeyword(const std::string&, const std::string&) override { return std::nullopt; }
};

}  // namespace game
