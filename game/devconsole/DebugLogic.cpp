/*
 * Parses console lines, suggests completions and runs commands. ParseLine does the parsing without
 * touching the members: ParseCommand copies its result into them, while GetMatchCommands keeps a
 * private one across its waits. ShowMatchCommands publishes the suggestions in matchCommands and
 * then tells the console window to show them. ExecuteDebugCommand handles the touch viewer and
 * story test locally and passes the rest to SendToServer.
 */
#include "game/devconsole/DebugLogic.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "CmdDebug.pb.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "game/config/ConstPlot.h"
#include "game/config/PropPlot.h"
#include "game/devconsole/DebugDataManager.h"
#include "game/devconsole/StoryPlayerPort.h"
#include "game/devconsole/UIDebug.h"
#include "game/devconsole/at.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A text shorter than the prefix is compared whole and so fails; an empty prefix matches
// everything.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters stay as they are.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Callers look the window up again after each wait instead of keeping the pointer, since the
// console may close while they are suspended.
UIDebug* OpenConsole() { return UIManager::Instance().GetUI<UIDebug>(); }

}  // namespace

// The result has at least one word, even for an empty line, so callers may use front() unchecked.
// "/give 5 " gives "/give", "5" and "". The words are views into the line and must not outlive it.
std::vector<std::string_view> DebugLogic::SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (true) {
        const size_t space = line.find(' ', start);
        if (space == std::string_view::npos) {
            words.push_back(line.substr(start));
            return words;
        }
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
}

// from_chars accepts a minus but no plus, so the plus is removed by hand and "+-5" is refused
// explicitly. "+7" gives 7; "7a" fails because a character is left over, and "2147483648" because
// it overflows.
std::optional<int32_t> DebugLogic::ParseStoryId(std::string_view word) {
    const bool plus = !word.empty() && word.front() == '+';
    if (plus) word.remove_prefix(1);
    if (word.empty() || (plus && word.front() == '-')) return std::nullopt;
    int32_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// "/give " sorts before "/Give ": they are equal when folded and equally long, so the last loop
// decides by case. Bytes are compared as unsigned, which puts non-ASCII text after ASCII.
// stable_sort needs this to stay a strict ordering, so equal strings must give false.
bool DebugLogic::SuggestionLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != Fold(b[i])) return static_cast<unsigned char>(Fold(a[i])) < static_cast<unsigned char>(Fold(b[i]));
    if (a.size() != b.size()) return a.size() < b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return !IsUpper(a[i]) && IsUpper(b[i]);
    return false;
}

DebugLogic::Parse DebugLogic::ParseLine(std::string_view line) {
    Parse parse;
    if (!StartsWith(line, "/")) return parse;
    parse.slash = true;
    const auto words = SplitWords(line);
    parse.cmd = std::string(words.front().substr(1));
    parse.cmdIndex = static_cast<int32_t>(std::min<size_t>(words.size(), std::numeric_limits<int32_t>::max()));
    // With a single word the name may still be growing, so no match is sought and even a complete
    // "/plot" gets prefix suggestions.
    if (words.size() < 2) return parse;
    parse.content = std::string(words[1]);
    // With the story-test command listed, "/plot 12" leaves the loop with its short-name row,
    // contentType 0, cmdIndex 2 and content "12".
    for (const DebugCommand& command : DebugDataManager::Instance().Commands()) {
        if (command.shortCommand == parse.cmd) {
            parse.matchedCommand = DebugCmdOption::valueOfShort(command);
            parse.contentType = command.contentType;
        } else if (command.command == parse.cmd) {
            parse.matchedCommand = DebugCmdOption::valueOfLong(command);
            parse.contentType = command.contentType;
        }
    }
    return parse;
}

bool DebugLogic::ParseCommand(std::string_view line) {
    Parse parse = ParseLine(line);
    // A line without the slash resets these four fields to their empty values.
    cmd = std::move(parse.cmd);
    cmdIndex = parse.cmdIndex;
    matchedCommand = std::move(parse.matchedCommand);
    contentType = parse.contentType;
    if (parse.content) content = std::move(*parse.content);
    return parse.slash;
}

engine::Task<std::vector<DebugCmdOption>> DebugLogic::GetMatchCommands(std::string line) {
    // The run works from its own line's parse: another line may be parsed while it waits for
    // an argument list.
    const Parse parse = ParseLine(line);
    std::vector<DebugCmdOption> options;
    if (!parse.slash) co_return options;

    // Argument values are offered only while the second word is being typed; from the third word
    // on, the command's own row is shown.
    if (parse.matchedCommand && parse.contentType != 0 && parse.cmdIndex == 2) {
        const std::string typed = parse.content.value_or("");
        const auto contents = co_await DebugDataManager::Instance().LoadContentData(parse.contentType);
        // An id must begin with the typed text, while a description may contain it anywhere; both
        // tests are case-sensitive.
        for (const auto& entry : contents)
            if (typed.empty() || StartsWith(entry.id(), typed) || Contains(entry.description(), typed))
                options.push_back(DebugCmdOption::valueOfContent(parse.cmd, entry.id(), entry.description()));
        // If the list could not be loaded or no entry fits, the run falls through to the command's
        // own row.
        if (!options.empty()) co_return options;
    }
    if (parse.matchedCommand) {
        options.push_back(*parse.matchedCommand);
        co_return options;
    }
    // For "/pl" the story-test command fits by its short name "plot" but not by "testPlot", so it
    // gets the short row. A bare "/" lists every command with both names.
    for (const DebugCommand& command : DebugDataManager::Instance().Commands()) {
        const bool shortMatches = StartsWith(command.shortCommand, parse.cmd);
        const bool longMatches = StartsWith(command.command, parse.cmd);
        if (parse.cmd.empty() || (shortMatches && longMatches))
            options.push_back(DebugCmdOption::valueOfAll(command));
        else if (shortMatches)
            options.push_back(DebugCmdOption::valueOfShort(command));
        else if (longMatches)
            options.push_back(DebugCmdOption::valueOfLong(command));
    }
    // Sorted by the inserted text, not the label; rows with equal text keep the order of the
    // command list.
    std::stable_sort(options.begin(), options.end(),
                     [](const DebugCmdOption& a, const DebugCmdOption& b) { return SuggestionLess(a.command, b.command); });
    co_return options;
}

// The line is taken by value because the coroutine still needs it after its first wait, when the
// caller's string may be gone.
engine::Task<void> DebugLogic::ShowMatchCommands(std::string line) {
    co_await engine::NextFrame();
    matchCommands = co_await GetMatchCommands(std::move(line));
    if (UIDebug* console = OpenConsole()) console->PreUpdateCommandList();
    co_await engine::NextFrame();
    if (UIDebug* console = OpenConsole()) console->UpdateCommandList();
}

engine::Task<void> DebugLogic::ExecuteDebugCommand(std::string line) {
    // The whole line must match, so "/viewtouch 1" goes on to the server.
    if (line == VIEW_TOUCH) {
        at::Create();
        co_return;
    }
    // These words point into line, which is moved from below, so they must not be used after that.
    const auto words = SplitWords(line);
    if (words.front() == PLOT || words.front() == TEXT_PLOT) {
        RunStoryTest(words);
        co_return;
    }
    co_await SendToServer(std::move(line));
}

void DebugLogic::RunStoryTest(const std::vector<std::string_view>& words) {
    // Words after the second are ignored: "/plot 12 x" tests story 12.
    if (words.size() < 2) return;
    const std::optional<int32_t> plotId = ParseStoryId(words[1]);
    if (!plotId || !PropPlot::Get(*plotId)) return;
    StoryPlayerPort* player = StoryPlayerPort::Instance();
    // Tested before the window is closed, so that without a player the console stays open.
    if (!player) {
        engine::LogWarning("console: no story player to test story {}", *plotId);
        return;
    }
    UIManager::Instance().CloseUI<UIDebug>();
    player->StartPlot(ConstPlot::PLOT_MODE_TEST, 0, *plotId);
}

engine::Task<void> DebugLogic::SendToServer(std::string line) {
    if (!StartsWith(line, "/")) co_return;
    // Whether the console is enabled is the window's test before a typed line comes here; the
    // simulated payment sends its line whatever it says.
#if !GAME_DEVELOPMENT_BUILD
    if (line == "/pay" || StartsWith(line, "/pay ")) {
        // The test takes "/pay" alone or followed by a space, so a longer name such as "/payment"
        // is still sent.
        engine::LogWarning("console: simulated payment exists only in development builds");
        co_return;
    }
#endif
    Proto::CmdExecuteDebugCmdReqMsg req;
    req.set_command(std::move(line));
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdExecuteDebugCmdRspMsg>(
        CmdCode::ExecuteDebugCmd, req);
    // A failed request adds nothing to the console, whereas a successful one without a body shows
    // an empty message.
    if (result.resultCode != RESULT_OK) co_return;
    if (UIDebug* console = OpenConsole()) console->ShowResult(result.data ? result.data->message() : std::string());
}

#if GAME_DEVELOPMENT_BUILD
// Goods id 7 and order number "A1" give "/pay 7 A1".
std::string DebugLogic::VirtualPayLine(int32_t goodsId, std::string_view orderNo) {
    return "/pay " + std::to_string(goodsId) + " " + std::string(orderNo);
}
#endif

}  // namespace game
