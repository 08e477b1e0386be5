#pragma once
// The checks of a name or a signature the player types, as the client makes them before it
// sends one: the width in letters, spaces, emptiness and the sensitive-word list.

#include <cstdint>
#include <string_view>

#include "tools/localserver/SandboxRules.h"

namespace localserver {

// The width of UTF-8 text as the client counts it: 1 for an ASCII character, 2 for every
// other UTF-16 unit (a character beyond the basic plane is two units). -1 for text that is not
// UTF-8.
inline int32_t LetterWidth(std::string_view text) {
    int32_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return -1;
        }
        if (i + length > text.size()) return -1;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
        width += point < 0x80      ? 1
                 : point < 0x10000 ? 2
                                   : 4;
        i += length;
    }
    return width;
}

namespace TextError {
inline constexpr int16_t kNameLength = 2;      // "名字长度不符合要求"
inline constexpr int16_t kNameEmpty = 3;       // "名字不能为空"
inline constexpr int16_t kNameInvalid = 4;     // "名字包含非法字符"
inline constexpr int16_t kSensitive = 9;       // "包含敏感词"
inline constexpr int16_t kSignatureLength = 301;  // "签名过长"
}  // namespace TextError

// Refuses a name wider than `maxWidth`, holding a space (where spaces are not allowed), empty,
// not text, or holding a sensitive word, in the order the client checks them.
inline void CheckName(const Turn& turn, std::string_view name, int32_t maxWidth, bool spacesAllowed) {
    const int32_t width = LetterWidth(name);
    if (width < 0) Refuse(TextError::kNameInvalid, "the name is not UTF-8");
    if (width > maxWidth) Refuse(TextError::kNameLength, "the name is " + std::to_string(width) + " letters wide");
    if (!spacesAllowed && name.find(' ') != std::string_view::npos) Refuse(TextError::kNameInvalid, "a space in the name");
    if (name.empty()) Refuse(TextError::kNameEmpty, "an empty name");
    if (turn.tables.HasSensitiveWord(name)) Refuse(TextError::kSensitive, "a sensitive word in the name");
}

}  // namespace localserver
