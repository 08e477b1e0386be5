#pragma once
// Player-visible number and text formatting. Texts are UTF-8.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Format.h"

namespace game {

class StringUtils {
public:
    // Resolves one keyword marker (key, parameter); none leaves it to the keyword service.
    using KeywordResolver = std::function<std::optional<std::string>(const std::string& key, const std::string& param)>;

    // A count in at most four significant digits with a unit word: below 10000 the plain
    // digits; else divided by 10^4 per unit word of text 5 until below 10^4 (or the words run
    // out), then kept to four significant digits (123456 is "12.35" and the first word).
    // Without unit words the plain digits are shown.
    static std::string GetShowedNumber(int64_t number);

    // 0 .. 99 in the numeral words of text 4 (characters 0 to 9 the digits, 10 the word for
    // ten). Outside that range, or when text 4 lacks a needed word, the decimal digits.
    static std::string ToChineseNum(int32_t num);
    // Character `num` (0 .. 10) of text 4; the decimal digits when there is none.
    static std::string ToChineseNumOneDigic(int32_t num);

    // Display width: 2 for each UTF-16 unit above 127, 1 for each other.
    static int32_t GetStringLetterLength(std::string_view str);

    // Fills the keyword markers "<key>" and "<key:param>": the custom resolver first, then the
    // registered keyword service; a marker neither knows stays as written (so do rich-text
    // tags, which have the same shape).
    static std::string ReplaceKeyword(std::string_view source, const KeywordResolver& customKeyword);
    static std::string ReplaceKeyword(std::string_view source) { return ReplaceKeyword(source, nullptr); }

    static bool IsNullOrEmpty(const std::string* source) { return source == nullptr || source->empty(); }
    static bool IsNullOrEmpty(std::string_view source) { return source.empty(); }

    // The elements' texts with `split` between neighbours; an absent element is the empty text.
    template <class R>
    static std::string Join(const R* list, std::string_view split) {
        return list ? Join(*list, split) : std::string();
    }
    template <class R>
    static std::string Join(const R& list, std::string_view split) {
        std::string out;
        bool first = true;
        for (const auto& element : list) {
            if (!first) out.append(split);
            first = false;
            out += ElementText(element);
        }
        return out;
    }

    // A number in the general format: no exponent, no trailing zeros, "." as decimal mark.
    static std::string FormatGeneral(double value);

private:
    template <class T>
    static std::string ElementText(const std::optional<T>& v) {
        return v ? ElementText(*v) : std::string();
    }
    static std::string ElementText(const std::string* v) { return v ? *v : std::string(); }
    template <class T>
    static std::string ElementText(const T& v) {
        return engine::ToText(v);
    }
};

}  // namespace game
