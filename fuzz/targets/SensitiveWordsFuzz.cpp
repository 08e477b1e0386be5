// The sensitive-word checker over an arbitrary word list and text: building the list and
// checking a text must never fail, masking keeps the text's length in characters, and a text
// the check passes comes back unmasked.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/Utf.h"
#include "game/ui/SensitiveWordsChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The list file comes first, the text after the first NUL (or the input is both).
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view list = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? input : input.substr(split + 1);

    auto& checker = game::SensitiveWordsChecker::Instance();
    checker.SetWords(list);
    const bool contains = checker.ContainsSensitiveWords(text);
    const std::string masked = checker.ReplaceSensitiveWords(text, game::SensitiveWordsChecker::CHAT_MASK);
    if (engine::DecodeUtf8(masked).size() != engine::DecodeUtf8(text).size()) std::abort();
    if (!contains && masked != engine::SanitizeUtf8(text)) std::abort();
    return 0;
}
