/*
 * Loads the word list once for everyone who asks and answers checks and masking from the matcher
 * built over it. The login's loader and WhenLoaded both go through EnsureLoaded, which starts
 * LoadInto or joins the load already running; that reads the text, and SetWords splits it and
 * fills `search`. A null `search` means no list yet. The static coroutines fetch the instance anew
 * after waiting, since it may have been replaced meanwhile.
 */
#include "game/ui/SensitiveWordsChecker.h"

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/text/Utf.h"
#include "game/config/ConstText.h"
#include "game/config/DataTableReader.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char32_t MaskOf(char16_t unit) {
    // Half of a surrogate pair is no character of its own.
    return unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(unit);
}
}  // namespace

void SensitiveWordsChecker::AddLoaders(LoaderList& loaders) {
    if (loaded) return;
    loaders.push_back(std::make_shared<SensitiveWordsCheckerLoader>());
    loaded = true;
}

std::string SensitiveWordsChecker::Address() {
    std::string address(DataTableReader::kFolder);
    address.append(FILE_NAME);
    return address;
}

engine::Task<void> SensitiveWordsChecker::Initialize(std::string address) {
    auto asset = co_await engine::AssetCatalogue::Current().LoadText(std::move(address));
    // Looked up again: the process may have been reset while the file loaded.
    SensitiveWordsChecker::Instance().SetWords(asset->text);
}

void SensitiveWordsChecker::SetWords(std::string_view fileText) {
    search = std::make_unique<engine::KeywordMatcher>(SplitWords(fileText));
}

std::vector<std::string> SensitiveWordsChecker::SplitWords(std::string_view fileText) {
    // Left in place, the mark would become part of the first word, which would then fail to match
    // ordinary text.
    if (fileText.starts_with(kByteOrderMark)) fileText.remove_prefix(kByteOrderMark.size());
    std::vector<std::string> words;
    while (!fileText.empty()) {
        // A lone line feed does not split. The text "ab", CR LF, CR LF, "cd" gives "ab" and "cd",
        // the last piece needing no line end.
        const size_t end = fileText.find(kLineEnd);
        const std::string_view line = fileText.substr(0, end);
        if (!line.empty()) words.emplace_back(line);
        if (end == std::string_view::npos) break;
        fileText.remove_prefix(end + kLineEnd.size());
    }
    return words;
}

bool SensitiveWordsChecker::ContainsSensitiveWords(std::string_view text) const {
    if (!search) return true;
    return search->ContainsAny(text);
}

std::string SensitiveWordsChecker::ReplaceSensitiveWords(std::string_view text, char16_t replaceChar) const {
    const char32_t mask = MaskOf(replaceChar);
    // Counts decoded characters, not bytes, so each character gets one mask.
    if (!search) return engine::EncodeUtf8(std::u32string(engine::DecodeUtf8(text).size(), mask));
    return search->ReplaceAll(text, mask);
}

engine::Task<bool> SensitiveWordsChecker::EnsureLoaded() {
    if (search) co_return true;
    if (!loading) {
        // Stored before the load starts, so that LoadInto finds its own source here even if it
        // finishes at once.
        loading = std::make_shared<engine::TaskCompletionSource<bool>>();
        LoadInto(loading, address).Forget();
    }
    // A copy of its own, because LoadInto clears `loading` before it completes the source.
    const auto wait = loading;
    co_return co_await wait->GetTask();
}

engine::Task<void> SensitiveWordsChecker::LoadInto(std::shared_ptr<engine::TaskCompletionSource<bool>> done,
                                                   std::string address) {
    bool loadedNow = false;
    // A failure must not escape, or the source would stay incomplete and its waiters would hang.
    try {
        co_await Instance().Initialize(std::move(address));
        loadedNow = true;
    } catch (...) {
        engine::LogException(std::current_exception(), "the sensitive word list (loaded again when next needed)");
    }
    // Looked up again: the process may have been reset while the file loaded.
    auto& checker = Instance();
    // Clears only its own load, as a new instance may be running another. Doing so before the
    // result is set lets a resumed waiter start a fresh load after a failure.
    if (checker.loading == done) checker.loading.reset();
    done->TrySetResult(loadedNow && checker.search != nullptr);
}

void SensitiveWordsChecker::WhenLoaded(std::function<void()> check, engine::CancelToken alive) {
    if (search) {
        check();
        return;
    }
    if (checkWaiting) return;
    CheckWhenLoaded(std::move(check), std::move(alive)).Forget();
}

engine::Task<void> SensitiveWordsChecker::CheckWhenLoaded(std::function<void()> check, engine::CancelToken alive) {
    Instance().checkWaiting = true;
    const bool ready = co_await Instance().EnsureLoaded();
    // Cleared before the cancel test, so that a closed window does not block later checks.
    Instance().checkWaiting = false;
    if (alive.IsCancellationRequested()) co_return;
    if (ready)
        check();
    else
        MessageUtils::ShowText(ConstText::TEXT_SYSTEM_SENSITIVE_WORDS_MISSING);
}

engine::Task<bool> SensitiveWordsCheckerLoader::Load() {
    (void)co_await SensitiveWordsChecker::Instance().EnsureLoaded();
    co_return true;
}

}  // namespace game
