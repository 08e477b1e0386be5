#pragma once
// Finds many keywords in a text at once (Aho–Corasick over code points): whether any occurs,
// the first occurrence, and a copy of the text with every code point of every occurrence
// replaced by one character, so the text keeps its length. Occurrences may sit inside longer
// text and may overlap; characters are compared exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class KeywordMatcher {
public:
    struct Match {
        size_t start = 0;   // in code points
        size_t length = 0;  // in code points
        size_t keyword = 0; // index in the keyword list
    };

    KeywordMatcher() = default;
    explicit KeywordMatcher(const std::vector<std::string>& keywords) { SetKeywords(keywords); }

    // Empty keywords are ignored.
    void SetKeywords(const std::vector<std::string>& keywords);
    size_t KeywordCount() const { return keywordCount; }

    bool ContainsAny(std::string_view text) const { return FindFirst(text).has_value(); }
    // The occurrence that ends first (the longest of those ending there).
    std::optional<Match> FindFirst(std::string_view text) const;
    std::string ReplaceAll(std::string_view text, char32_t replacement) const;

private:
    struct Node {
        std::unordered_map<char32_t, int32_t> next;
        int32_t fail = 0;
        int32_t keyword = -1;      // keyword ending exactly here
        uint32_t ownLength = 0;    // its length
        uint32_t longest = 0;      // longest keyword ending here, through suffix links
        int32_t longestKeyword = -1;
    };
    int32_t Step(int32_t state, char32_t c) const;

    std::vector<Node> nodes{Node{}};
    size_t keywordCount = 0;
};

}  // namespace engine
