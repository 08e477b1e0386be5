#pragma once
// RichString: a rich text as a tree of tags and plain runs, so that a prefix of its visible
// characters can be cut with every tag around it still opened and closed (the story player
// prints text this way). Lengths and indices count visible UTF-16 units; tags are not counted.
// A closing tag that closes nothing open, and any "<" that starts no tag, are plain text; a
// tag left open at the end keeps an empty closing tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RichString {
public:
    RichString() = default;
    explicit RichString(std::string_view content) { Parse(content); }

    std::u16string tagName;
    std::u16string leftTag;
    std::u16string rightTag;
    std::u16string content;
    int32_t tempLength = 0;
    std::vector<RichString> subStrings;

    void Parse(std::string_view content);
    int32_t Length();
    std::string Substring(int32_t startIndex, int32_t length);
    std::string StringValue() { return Substring(0, Length()); }

private:
    size_t Parse(const std::u16string& text, size_t startIndex);
    void Store(std::u16string& accumulated);
    std::u16string Cut(int32_t startIndex, int32_t length);
};

}  // namespace game
