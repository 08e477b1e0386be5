/*
 * Turns label markup into visible characters, a style index for each character, a table of styles
 * and a list of alignment changes. ParseRichText decodes the text and tries ReadTag at a "<"; an
 * accepted tag changes the open colours, sizes and counts, from which the current style is worked
 * out afresh. Builder then gives that style to the characters that follow. EscapeRichText relies
 * on the parser's noparse handling, and StripRichText keeps just the characters of a parse.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/text/Utf.h"

namespace engine {
namespace {
constexpr size_t kMaxTagLength = 128;
constexpr float kMinSize = 1, kMaxSize = 1000;
constexpr size_t kMaxStyles = 60000;  // style indexes are 16-bit

// Non-ASCII characters become "?", which no tag name, colour or size accepts, so narrowing the
// text to bytes cannot produce a false match.
std::string Lower(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) out.push_back(c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> ParseColorValue(const std::string& v) {
    static const struct {
        const char* name;
        Color color;
    // clang-format off
    } names[] = {{"black", {0, 0, 0, 1}},          {"blue", {0, 0, 1, 1}},   {"green", {0, 1, 0, 1}},
                 {"orange", {1, 0.5f, 0, 1}},      {"purple", {0.63f, 0.13f, 0.94f, 1}},
                 {"red", {1, 0, 0, 1}},            {"white", {1, 1, 1, 1}},  {"yellow", {1, 1, 0, 1}}};
    // clang-format on
    for (const auto& n : names)
        if (v == n.name) return n.color;
    if (v.size() < 2 || v[0] != '#') return std::nullopt;
    std::string hex = v.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    // A single digit counts as itself doubled, since 17 is 0x11: "8" gives 136, the same as "88",
    // and "f" gives 255. The switch below keeps the indexes within the string.
    auto component = [&](size_t at, size_t len) {
        int value = len == 1 ? HexDigit(hex[at]) * 17 : HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1]);
        return static_cast<float>(value) / 255.0f;
    };
    switch (hex.size()) {
        case 3: return Color{component(0, 1), component(1, 1), component(2, 1), 1};
        case 4: return Color{component(0, 1), component(1, 1), component(2, 1), component(3, 1)};
        case 6: return Color{component(0, 2), component(2, 2), component(4, 2), 1};
        case 8: return Color{component(0, 2), component(2, 2), component(4, 2), component(6, 2)};
        default: return std::nullopt;
    }
}

// `current` is the size in force at the tag: with 40, "+4" gives 44, "150%" gives 60 and "20px"
// gives 20. "-60" comes to -20 and is held at 1 rather than refused.
std::optional<float> ParseSizeValue(const std::string& v, float current) {
    if (v.empty()) return std::nullopt;
    bool relative = v[0] == '+' || v[0] == '-';
    bool percent = v.back() == '%';
    std::string digits = v.substr(relative ? 1 : 0, v.size() - (relative ? 1 : 0) - (percent ? 1 : 0));
    if (digits.size() > 2 && digits.compare(digits.size() - 2, 2, "px") == 0) digits.resize(digits.size() - 2);
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    // With only digits and dots let through, strtod cannot meet an exponent, hex or "inf". A
    // second dot, as in "1.2.3", stops it early, and the end check below refuses the value.
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return std::nullopt;
    char* end = nullptr;
    double n = std::strtod(digits.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(n)) return std::nullopt;
    double size = n;
    if (percent)
        size = current * n / 100.0;
    else if (relative)
        size = v[0] == '+' ? current + n : current - n;
    return std::clamp(static_cast<float>(size), kMinSize, kMaxSize);
}

struct Tag {
    bool closing = false;
    std::string name;
    std::string value;
    size_t length = 0;  // characters from "<" to ">" inclusive
};

// A tag starting at `at` (a "<"), or nothing.
std::optional<Tag> ReadTag(const std::u32string& s, size_t at) {
    size_t close = s.find(U'>', at + 1);
    if (close == std::u32string::npos || close - at + 1 > kMaxTagLength) return std::nullopt;
    std::u32string_view body(s.data() + at + 1, close - at - 1);
    Tag tag;
    tag.length = close - at + 1;
    if (!body.empty() && body[0] == U'/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    size_t eq = body.find(U'=');
    std::u32string_view name = body.substr(0, eq);
    if (name.empty()) return std::nullopt;
    // Letters only, so ordinary text such as "a < b > c" stays text: the space after "<" is no
    // part of a name.
    for (char32_t c : name)
        if (!(c < 128 && std::isalpha(static_cast<int>(c)))) return std::nullopt;
    tag.name = Lower(name);
    if (eq != std::u32string_view::npos) {
        if (tag.closing) return std::nullopt;
        std::u32string_view value = body.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        tag.value = Lower(value);
        // Refusing an empty value leaves it free to mean "no value given", which the b, i and
        // noparse tags check for.
        if (tag.value.empty()) return std::nullopt;
    }
    return tag;
}

// Keeps `chars` and `styleOf` the same length, with the base style at index 0. After changing
// `current`, call Restyle, or Append goes on using the old index.
class Builder {
public:
    explicit Builder(const TextStyle& base) : out(), current(base) { out.styles.push_back(base); }

    void Append(char32_t c) {
        // The lookup waits for the next character, so tags with no text between them add no
        // styles. Equal styles share an entry: returning to the base look finds index 0 again.
        // Once the table is full, a new style falls back on the previous index.
        if (dirty) {
            auto it = std::find(out.styles.begin(), out.styles.end(), current);
            if (it == out.styles.end() && out.styles.size() < kMaxStyles) it = out.styles.insert(out.styles.end(), current);
            index = it == out.styles.end() ? index : static_cast<uint16_t>(it - out.styles.begin());
            dirty = false;
        }
        out.chars.push_back(c);
        out.styleOf.push_back(index);
    }
    void Restyle() { dirty = true; }

    StyledText out;
    TextStyle current;

private:
    uint16_t index = 0;
    bool dirty = false;
};
}  // namespace

StyledText ParseRichText(std::string_view utf8, const TextStyle& base, bool richText) {
    std::u32string s = DecodeUtf8(utf8);
    Builder b(base);
    if (!richText) {
        for (char32_t c : s) b.Append(c);
        return std::move(b.out);
    }
    // Each kind of tag has its own stack or depth count, so overlapping tags close independently,
    // and closing an inner b leaves text bold while an outer one is open.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0, aligns = 0;
    auto restyle = [&] {
        b.current.color = colors.empty() ? base.color : colors.back();
        b.current.size = sizes.empty() ? base.size : sizes.back();
        b.current.bold = base.bold || bold > 0;
        b.current.italic = base.italic || italic > 0;
        b.Restyle();
    };
    bool noparse = false;
    for (size_t i = 0; i < s.size();) {
        char32_t c = s[i];
        if (c != U'<') {
            b.Append(c);
            ++i;
            continue;
        }
        std::optional<Tag> tag = ReadTag(s, i);
        bool consumed = false;
        if (tag && noparse) {
            if (tag->closing && tag->name == "noparse") {
                noparse = false;
                consumed = true;
            }
        } else if (tag) {
            const std::string& n = tag->name;
            if (tag->closing) {
                consumed = n == "color" || n == "size" || n == "b" || n == "i" || n == "align" || n == "noparse";
                if (n == "color" && !colors.empty()) colors.pop_back();
                if (n == "size" && !sizes.empty()) sizes.pop_back();
                if (n == "b" && bold > 0) --bold;
                if (n == "i" && italic > 0) --italic;
                if (n == "align" && aligns > 0) {
                    --aligns;
                    b.out.aligns.push_back({b.out.chars.size(), HorizontalAlign::Left, true});
                }
                restyle();
            } else if (n == "color") {
                if (auto color = ParseColorValue(tag->value)) {
                    colors.push_back(*color);
                    consumed = true;
                }
            } else if (n == "size") {
                // Relative sizes build on the enclosing one, which restyle has already put in
                // `current`: from base 40, "50%" gives 20 and a nested "+4" gives 24; closing that
                // returns to 20.
                if (auto size = ParseSizeValue(tag->value, b.current.size)) {
                    sizes.push_back(*size);
                    consumed = true;
                }
            } else if ((n == "b" || n == "i" || n == "noparse") && tag->value.empty()) {
                if (n == "b") ++bold;
                if (n == "i") ++italic;
                if (n == "noparse") noparse = true;
                consumed = true;
            } else if (n == "align") {
                const std::string& v = tag->value;
                if (v == "left" || v == "center" || v == "right") {
                    HorizontalAlign a = v == "left"     ? HorizontalAlign::Left
                                        : v == "center" ? HorizontalAlign::Center
                                                        : HorizontalAlign::Right;
                    b.out.aligns.push_back({b.out.chars.size(), a, false});
                    ++aligns;
                    consumed = true;
                }
            }
            if (consumed) restyle();
        }
        if (consumed) {
            i += tag->length;
        } else {
            // Only the "<" is shown and scanning resumes right after it, so in "<<b>" the second
            // "<" can still open a tag.
            b.Append(c);
            ++i;
        }
    }
    return std::move(b.out);
}

// Working on bytes is enough, since in UTF-8 the byte of "<" never occurs inside a longer
// character. When parsed, the wrapped "<" takes in the name "</noparse", which is not all letters,
// so it is shown; the real closing tag after it then ends the noparse.
std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out.push_back(c);
    }
    return out;
}

std::string StripRichText(std::string_view utf8) { return EncodeUtf8(ParseRichText(utf8, TextStyle{}).chars); }

}  // namespace engine
