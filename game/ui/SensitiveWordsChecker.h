#pragma once
// The forbidden words that players may not show others: names, signatures and message-board
// posts containing one are refused (error 9), chat messages have them masked. The list is the
// text asset "SensitiveWords.txt" of the table folder, one word per line, lines ended by
// CR LF; empty lines are dropped and lines are not trimmed. It is queued into the login's
// loading pipeline once per process; a load that failed there is tried again when the list
// is next needed (WhenLoaded), so one bad moment does not refuse every name until a restart.
//
// Until the list has loaded (and after a failed load) the checker knows no words, so it
// refuses rather than passes: every text counts as containing a word, and masking masks the
// whole text. The windows do not check against no list: they wait for it (WhenLoaded) and,
// when it still cannot be loaded, say so rather than call every text forbidden.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Cancel.h"
#include "engine/core/TaskCompletionSource.h"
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
    // Where EnsureLoaded reads the list (Address()).
    std::string address = Address();

    // Queues the loading step the first time in the process.
    void AddLoaders(LoaderList& loaders);
    // The list's address: the table folder and FILE_NAME.
    static std::string Address();
    // Loads the list and builds a new matcher over it; a failure leaves the old one.
    engine::Task<void> Initialize(std::string address = Address());
    // True at once when a list is loaded; otherwise loads it from `address` (one load at a
    // time, whoever asks) and answers whether it loaded. A failure is logged, and the next
    // call tries again.
    engine::Task<bool> EnsureLoaded();
    // Runs `check` with a list loaded: at once when one is, else once EnsureLoaded has loaded
    // it. When that fails, `check` does not run and the player is told the words cannot be
    // checked now (a text of its own, not the sensitive-word error). While one check waits for
    // the list, a further one is dropped (a second press during the load). Nothing runs once
    // `alive` is cancelled.
    void WhenLoaded(std::function<void()> check, engine::CancelToken alive = {});
    // Builds the matcher from the list's text.
    void SetWords(std::string_view fileText);
    // The words of a list text: pieces between CR LF, empty ones dropped.
    static std::vector<std::string> SplitWords(std::string_view fileText);

    bool ContainsSensitiveWords(std::string_view text) const;
    // `text` with every character of every listed word replaced by `replaceChar`; the text
    // keeps its length in characters.
    std::string ReplaceSensitiveWords(std::string_view text, char16_t replaceChar) const;

private:
    static engine::Task<void> LoadInto(std::shared_ptr<engine::TaskCompletionSource<bool>> done, std::string address);
    static engine::Task<void> CheckWhenLoaded(std::function<void()> check, engine::CancelToken alive);

    // The load running for EnsureLoaded, if any.
    std::shared_ptr<engine::TaskCompletionSource<bool>> loading;
    // A check waits for the list.
    bool checkWaiting = false;
};

// The login's step: loads the list, and succeeds also when it fails to (the list is loaded
// again when next needed).
class SensitiveWordsCheckerLoader : public BaseLoader {
public:
    engine::Task<bool> Load() override;
    int32_t GetCost() override { return 1; }
};

}  // namespace game
