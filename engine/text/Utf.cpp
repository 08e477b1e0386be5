/*
 * Converts between UTF-8, code points and UTF-16 units. The functions that read UTF-8 share
 * DecodeOne, so decoding, unit counts and validation agree on how broken input splits. AppendUtf8
 * is the matching writer and turns surrogates and values above U+10FFFF into U+FFFD. Bad input
 * never stops a conversion; IsValidUtf8 is the way to detect it.
 */
#include "engine/text/Utf.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; invalid sequences consume one byte.
char32_t DecodeOne(std::string_view s, size_t& i) {
    // i must be below s.size(). It moves forward on every path, which is what ends the callers'
    // loops.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int need;
    char32_t cp;
    char32_t min;
    // C0 and C1 are left out because they could start only overlong forms of ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + static_cast<size_t>(need) >= s.size()) {  // truncated sequence
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E4 B8 AD runs through 0x4, 0x138 and 0x4E2D.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Well-formed bytes can still give a forbidden value: E0 80 80 is overlong, ED A0 80 is the
    // surrogate U+D800 and F4 90 80 80 is 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<size_t>(need) + 1;
    return cp;
}
}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(DecodeOne(text, i));
    return out;
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) AppendUtf8(out, cp);
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = DecodeOne(text, i);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper bits 0x3D give D83D and the low ten bits 0x200 give
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        // A high surrogate without a low one after it is replaced alone, and the next unit is read
        // on its own turn.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u);
        }
    }
    return out;
}

size_t Utf16Length(std::string_view text) {
    size_t n = 0;
    // Counts what ToUtf16 would emit, without building the string.
    for (size_t i = 0; i < text.size();) n += DecodeOne(text, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string Utf16Substring(std::string_view text, size_t start, size_t length) {
    std::u16string units = ToUtf16(text);
    if (start >= units.size()) return {};
    // The return above keeps this subtraction from wrapping. Comparing with the remainder avoids
    // start + length, which could overflow with the default length.
    length = std::min(length, units.size() - start);
    return FromUtf16(std::u16string_view(units).substr(start, length));
}

// Valid text comes back unchanged; each bad byte grows to the three bytes of U+FFFD.
std::string SanitizeUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text)); }

bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t before = i;
        char32_t cp = DecodeOne(text, i);
        // A real U+FFFD in the text spans three bytes, while a decoding failure consumes one, so
        // the distance tells them apart.
        if (cp == kReplacement && !(i - before == 3 && text.substr(before, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

}  // namespace engine
