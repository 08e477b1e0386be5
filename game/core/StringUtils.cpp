#include "game/core/StringUtils.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/text/Utf.h"
#include "game/core/KeywordService.h"
#include "game/core/MathUtils.h"
#include "game/core/TextUtils.h"

namespace game {

namespace {
// Rows of the text table, ConstText's TEXT_SYSTEM_DIGIT and TEXT_SYSTEM_DIGIT_2: game/config
// builds on this library, so ConstText is not included here.
constexpr int32_t TEXT_NUMERALS = 4;
constexpr int32_t TEXT_UNITS = 5;
constexpr int32_t TEN = 10;

// Code point `index` of `words` as UTF-8, or none.
std::optional<std::string> WordAt(const std::u32string& words, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(words.size())) return std::nullopt;
    return engine::EncodeUtf8(std::u32string_view(&words[static_cast<size_t>(index)], 1));
}
}  // namespace

std::string StringUtils::FormatGeneral(double value) {
    if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : fmt::format("{}", value);
    if (std::trunc(value) == value && std::fabs(value) < 1e17) return fmt::format("{:.0f}", value);
    return fmt::format("{}", value);
}

std::string StringUtils::GetShowedNumber(int64_t number) {
    if (number < 10000) return fmt::format("{}", number);
    const std::u32string units = engine::DecodeUtf8(TextUtils::GetText(TEXT_UNITS));
    if (units.empty()) return fmt::format("{}", number);
    double d = static_cast<double>(number);
    size_t i = 0;
    while (i < units.size()) {
        ++i;
        d /= 10000;
        if (d < 10000) break;
    }
    return FormatGeneral(MathUtils::GetEffectiveNumber(d, 4)) + *WordAt(units, static_cast<int64_t>(i) - 1);
}

std::string StringUtils::ToChineseNum(int32_t num) {
    if (num < 0 || num > 99) return fmt::format("{}", num);
    const std::u32string words = engine::DecodeUtf8(TextUtils::GetText(TEXT_NUMERALS));
    std::optional<std::string> result;
    if (num < 10) {
        result = WordAt(words, num);
    } else {
        const int32_t tens = num / 10;
        const int32_t ones = num % 10;
        auto tenWord = WordAt(words, TEN);
        auto tensWord = tens == 1 ? std::optional<std::string>("") : WordAt(words, tens);
        auto onesWord = ones == 0 ? std::optional<std::string>("") : WordAt(words, ones);
        if (tenWord && tensWord && onesWord) result = *tensWord + *tenWord + *onesWord;
    }
    return result ? *result : fmt::format("{}", num);
}

std::string StringUtils::ToChineseNumOneDigic(int32_t num) {
    auto word = WordAt(engine::DecodeUtf8(TextUtils::GetText(TEXT_NUMERALS)), num);
    return word ? *word : fmt::format("{}", num);
}

int32_t StringUtils::GetStringLetterLength(std::string_view str) {
    int32_t length = 0;
    for (char16_t unit : engine::ToUtf16(str)) length += unit > 127 ? 2 : 1;
    return length;
}

std::string StringUtils::ReplaceKeyword(std::string_view source, const KeywordResolver& customKeyword) {
    // The markers are the matches of "<([^>:]+):?([^>]*)>", found left to right without
    // overlap: from a "<", the key runs to the first ":" or ">", the parameter from that ":"
    // to the first ">". Scanned by hand so that long texts cannot exhaust a regex engine.
    std::string out;
    out.reserve(source.size());
    size_t at = 0;
    while (at < source.size()) {
        const size_t open = source.find('<', at);
        if (open == std::string_view::npos) break;
        const size_t close = source.find('>', open + 1);
        if (close == std::string_view::npos) break;  // no later marker can close either
        const size_t keyEnd = source.find_first_of(":>", open + 1);
        if (keyEnd == open + 1) {
            // An empty key: no marker starts here; try the next "<".
            out.append(source.substr(at, open + 1 - at));
            at = open + 1;
            continue;
        }
        const std::string key(source.substr(open + 1, keyEnd - open - 1));
        const std::string param = keyEnd < close ? std::string(source.substr(keyEnd + 1, close - keyEnd - 1)) : std::string();
        std::optional<std::string> replacement;
        if (customKeyword) replacement = customKeyword(key, param);
        if (!replacement) {
            if (auto* service = KeywordService::Instance()) replacement = service->GetKeyword(key, param);
        }
        out.append(source.substr(at, open - at));
        if (replacement)
            out += *replacement;
        else
            out.append(source.substr(open, close + 1 - open));
        at = close + 1;
    }
    out.append(source.substr(std::min(at, source.size())));
    return out;
}

}  // namespace game
