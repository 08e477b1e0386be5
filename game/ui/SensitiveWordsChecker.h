#pragma once
// The forbidden words that players may not show others: names, signatures and message-board
// posts containing one are refused (error 9), chat messages have them masked. The list is the
// text asset "SensitiveWords.txt" of the table folder, one word per line, lines ended by
// CR LF; empty lines are dropped and lines are not trimmed. It is queued into the login's
// loading pipeline once per process.
//
// Until the list has loaded (and after a failed load) the checker knows no words, so it
// refuses rather than passes: every text counts as containing a word, and masking masks the
// whole text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/KeywordMatcher.h"
#include "game/core/BaseLoader.h"
#include "game/core/LoadManager.h"
#include "game/core/Singleton.h"

namespace game {

class SensitiveWordsChecker : public Singleton<SensitiveWordsChecker> {
public:
    static constexpr std::string_view FILE_NAME = "SensitiveWords.txt";
    // The mask chat puts over forbidden words.
    static constexpr char16_t CHAT_MASK = u'\u5624';

    // None until the list has loaded.
    std::unique_ptr<engine::KeywordMatcher> search;
    // Set when the loading step has been queued (not when it has run).
    bool loaded = false;

    // Queues the loading step the first time in the process.
    void AddLoaders(LoaderList& loaders);
    // The list's address: the table folder and FILE_NAME.
    static std::string Address();
    // Loads the list and builds a new matcher over it; a failure leaves the old one.
    engine::Task<void> Initialize(std::string address = Address());
    // Builds the matcher from the list's text.
    void SetWords(std::string_view fileText);
    // The words of a list text: pieces between CR LF, empty ones dropped.
    static std::vector<std::string> SplitWords(std::string_view fileText);

    bool ContainsSensitiveWords(std::string_view text) const;
    // `text` with every character of every listed word replaced by `replaceChar`; the text
    // keeps its length in characters.
    std::string ReplaceSensitiveWords(std::string_view text, char16_t replaceChar) const;
};

class SensitiveWordsCheckerLoader : public BaseLoader {
public:
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 1; }
};

}  // namespace game
