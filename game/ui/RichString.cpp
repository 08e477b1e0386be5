/*
 * Parses tagged text into a tree of pieces and cuts ranges out of it by visible length, keeping
 * the tags around what remains. A piece holds either plain content or child pieces, and Length and
 * Cut both branch on that. Positions count UTF-16 code units, and tags count for nothing.
 */
#include "game/ui/RichString.h"

#include <algorithm>

#include "engine/text/Utf.h"

namespace game {

namespace {
bool IsWord(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
// "</name>" at `i`: its name and length.
bool MatchClose(const std::u16string& s, size_t i, std::u16string& name, size_t& length) {
    if (i + 1 >= s.size() || s[i] != u'<' || s[i + 1] != u'/') return false;
    size_t j = i + 2;
    while (j < s.size() && IsWord(s[j])) ++j;
    if (j == i + 2 || j >= s.size() || s[j] != u'>') return false;
    name = s.substr(i + 2, j - i - 2);
    length = j + 1 - i;
    return true;
}
// "<name attributes>" at `i`.
bool MatchOpen(const std::u16string& s, size_t i, std::u16string& name, size_t& length) {
    // Whatever stands between the name and the first '>' is accepted as attributes, so
    // "<color=red>" gives the name "color" and length 11.
    if (i >= s.size() || s[i] != u'<') return false;
    size_t j = i + 1;
    while (j < s.size() && IsWord(s[j])) ++j;
    if (j == i + 1) return false;
    size_t k = s.find(u'>', j);
    if (k == std::u16string::npos) return false;
    name = s.substr(i + 1, j - i - 1);
    length = k + 1 - i;
    return true;
}
}  // namespace

void RichString::Parse(std::string_view text) {
    tagName.clear();
    leftTag.clear();
    rightTag.clear();
    content.clear();
    // The cached length must go too, or Length would answer for the previous text.
    tempLength = 0;
    subStrings.clear();
    Parse(engine::ToUtf16(text), 0);
}

// Text becomes the content of a piece without children; otherwise it is appended as a plain last
// child, which keeps the order.
void RichString::Store(std::u16string& accumulated) {
    if (subStrings.empty()) {
        content = accumulated;
    } else if (!accumulated.empty()) {
        RichString plain;
        plain.content = accumulated;
        subStrings.push_back(std::move(plain));
    }
    accumulated.clear();
}

size_t RichString::Parse(const std::u16string& s, size_t i) {
    std::u16string acc;
    while (i < s.size()) {
        if (s[i] == u'<') {
            std::u16string name;
            size_t length = 0;
            // Only the tag opened by this piece closes it. Another closing tag fails MatchOpen as
            // well, because '/' is no word character, and stays as visible text.
            if (!tagName.empty() && MatchClose(s, i, name, length) && name == tagName) {
                Store(acc);
                rightTag = s.substr(i, length);
                return i + length;
            }
            if (MatchOpen(s, i, name, length)) {
                if (!acc.empty()) {
                    RichString plain;
                    plain.content = acc;
                    subStrings.push_back(std::move(plain));
                    acc.clear();
                }
                RichString child;
                child.tagName = name;
                child.leftTag = s.substr(i, length);
                // The child consumes its own closing tag and returns the index after it, where
                // this loop resumes.
                i = child.Parse(s, i + length);
                subStrings.push_back(std::move(child));
                continue;
            }
        }
        acc += s[i];
        ++i;
    }
    // Reached by the top piece and by a tag that is never closed; the latter takes the rest of the
    // text and keeps an empty rightTag.
    Store(acc);
    return s.size();
}

int32_t RichString::Length() {
    // Zero doubles as "not computed", so an empty piece is simply measured again.
    if (tempLength >= 1) return tempLength;
    if (subStrings.empty()) {
        tempLength = static_cast<int32_t>(content.size());
    } else {
        int32_t sum = 0;
        for (auto& child : subStrings) sum += child.Length();
        tempLength = sum;
    }
    return tempLength;
}

// For "ab<b>cde</b>f", Cut(1, 3) takes "b" from the first piece, leaving a length of 2, then "cd"
// from the second, and returns "b<b>cd</b>".
std::u16string RichString::Cut(int32_t startIndex, int32_t length) {
    startIndex = std::max(startIndex, 0);
    length = std::max(length, 0);
    if (subStrings.empty()) {
        // Clamped because substr throws when the start lies beyond the end; a length that is too
        // long is cut by substr itself.
        size_t from = std::min(static_cast<size_t>(startIndex), content.size());
        return leftTag + content.substr(from, static_cast<size_t>(length)) + rightTag;
    }
    std::u16string parts;
    int32_t sum = 0;
    for (auto& child : subStrings) {
        int32_t childLength = child.Length();
        if (sum + childLength > startIndex) {
            // Start within this child; 0 when the range began in an earlier one.
            int32_t s = std::max(startIndex - sum, 0);
            if (childLength >= s + length) {
                parts += child.Cut(s, length);
                break;
            }
            parts += child.Cut(s, childLength - s);
            length -= childLength - s;
        }
        sum += childLength;
    }
    return leftTag + parts + rightTag;
}

std::string RichString::Substring(int32_t startIndex, int32_t length) { return engine::FromUtf16(Cut(startIndex, length)); }

}  // namespace game
