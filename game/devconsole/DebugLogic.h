#pragma once
// The console's logic: the parse state of the typed line, the suggestions it gets, and the
// execution of a line.
//
// A line is words separated by single spaces (two spaces give an empty word, a trailing space
// an empty last word); a console line starts with "/" and its first word, without the slash,
// names a command by its long or short name (case-sensitive, exact).
//
// Execution: "/viewtouch" (exactly) adds a touch viewer; a first word "/plot" or "/textPlot"
// with a story id of the story table closes the console and plays the story in test mode,
// and with anything else does nothing. Every other line that starts with "/" goes to the
// server unchanged as command 502, whether or not the server has enabled the console (the
// console window takes a typed line only while it is enabled; the simulated payment's line
// goes in any case); a line without the slash is never sent. The server's answer goes to the console's result log when
// the console is open. Lines are never written to the log: the simulated payment's line
// carries an order number.
//
// Main thread only. Suggestion runs are not cancelled: when several are in flight, the one
// that finishes last decides what the menu shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/devconsole/DebugCmdOption.h"

namespace game {

class DebugLogic : public BaseLogic<DebugLogic> {
public:
    static constexpr std::string_view VIEW_TOUCH = "/viewtouch";
    static constexpr std::string_view PLOT = "/plot";
    static constexpr std::string_view TEXT_PLOT = "/textPlot";

    // ---- the parse state of the last ParseCommand ----
    // The first word without its slash; empty when the line does not start with "/".
    std::string cmd;
    // The number of words; 0 when the line does not start with "/".
    int32_t cmdIndex = 0;
    // The row of the command whose name is `cmd` (looked for only in lines of two or more
    // words; the last command that matches wins).
    std::optional<DebugCmdOption> matchedCommand;
    // The argument-list kind of the matched command; 0 when none.
    int32_t contentType = 0;
    // The second word; a line of one word leaves it as it was.
    std::string content;
    // The suggestions being shown.
    std::vector<DebugCmdOption> matchCommands;

    // Parses `line` into the state above; false when it does not start with "/".
    bool ParseCommand(std::string_view line);
    // The suggestions for `line`: its command's argument values, or its command's own row, or
    // every command whose long or short name starts with the typed word, sorted.
    engine::Task<std::vector<DebugCmdOption>> GetMatchCommands(std::string line);
    // After a frame, the suggestions for `line` become `matchCommands`, the open console sizes
    // its menu, and a frame later fills it.
    engine::Task<void> ShowMatchCommands(std::string line);
    // Runs `line` (see above).
    engine::Task<void> ExecuteDebugCommand(std::string line);

#if GAME_DEVELOPMENT_BUILD
    // The simulated payment's console line: "/pay " + goods id + " " + order number. Release
    // builds have no simulated payment and send no such line.
    static std::string VirtualPayLine(int32_t goodsId, std::string_view orderNo);
#endif

    // The words of a line, split at every space.
    static std::vector<std::string_view> SplitWords(std::string_view line);
    // A story id as the story test reads it: an optional sign and decimal digits that fit 32
    // bits, nothing else.
    static std::optional<int32_t> ParseStoryId(std::string_view word);
    // The suggestions' order: letters compared regardless of case first, a lower-case letter
    // before its upper case second, then code units.
    static bool SuggestionLess(const std::string& a, const std::string& b);

private:
    struct Parse {
        bool slash = false;
        std::string cmd;
        int32_t cmdIndex = 0;
        std::optional<DebugCmdOption> matchedCommand;
        int32_t contentType = 0;
        std::optional<std::string> content;  // set for lines of two or more words
    };
    static Parse ParseLine(std::string_view line);
    void RunStoryTest(const std::vector<std::string_view>& words);
    engine::Task<void> SendToServer(std::string line);
};

}  // namespace game
