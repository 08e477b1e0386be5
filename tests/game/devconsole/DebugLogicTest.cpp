/*
 * Checks the developer console from typed line to result: rows for the suggestion list, parsing,
 * the command and argument lists loaded from the server, and running a line locally or remotely.
 * The command list has to be loaded before a line is parsed, because parsing looks for its match
 * there. ParseCommand leaves its findings in fields of the logic object, while GetMatchCommands
 * and ExecuteDebugCommand are asynchronous and are driven to their end with Finish. Server replies
 * are scripted per command code, and request counts show what was answered from data already held.
 */
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "game/devconsole/at.h"
#include "game/net/TrafficLog.h"
#include "tests/game/devconsole/DevConsoleTestSupport.h"
#include "tests/support/Require.h"

using consoletest::Answer;
using consoletest::CommandList;
using consoletest::ConsoleTest;
using consoletest::Items;
using consoletest::SampleCommands;
using game::DebugCmdOption;
using game::DebugCommand;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// ---- suggestion rows ----------------------------------------------------------------------

TEST(DebugCmdOptionTest, EachFactoryInsertsItsNameAndLabelsTheRow) {
    // Long name, short name, argument syntax, description, content type. A content type other than
    // 0 means the first argument has a list of values to suggest.
    const DebugCommand give{"give", "g", "物品 数量", "给予物品", 1};
    // A row is inserted text, label, description. This one shows both names but inserts the short
    // one; every inserted text ends in a space, so the next word can follow directly.
    EXPECT_EQ(DebugCmdOption::valueOfAll(give), (DebugCmdOption{"/g ", "/give|g 物品 数量", "给予物品"}));
    EXPECT_EQ(DebugCmdOption::valueOfLong(give), (DebugCmdOption{"/give ", "/give 物品 数量", "给予物品"}));
    EXPECT_EQ(DebugCmdOption::valueOfShort(give), (DebugCmdOption{"/g ", "/g 物品 数量", "给予物品"}));
    // An argument row inserts the whole line up to that argument, while its label is the id alone.
    EXPECT_EQ(DebugCmdOption::valueOfContent("give", "5001", "木剑"), (DebugCmdOption{"/give 5001 ", "5001", "木剑"}));
}

TEST(DebugLogicWordsTest, SplittingKeepsEmptyWordsAndStoryIdsAreWhole32BitNumbers) {
    using W = std::vector<std::string_view>;
    EXPECT_EQ(game::DebugLogic::SplitWords("/g"), (W{"/g"}));
    EXPECT_EQ(game::DebugLogic::SplitWords("/g 5"), (W{"/g", "5"}));
    // Three spaces make four words: the doubled space and the trailing one each leave an empty
    // word.
    EXPECT_EQ(game::DebugLogic::SplitWords("/g  5 "), (W{"/g", "", "5", ""}));
    // An empty line still gives one word, so the first word can be read without a size check.
    EXPECT_EQ(game::DebugLogic::SplitWords(""), (W{""}));

    // The whole word must be the number, with at most one sign. The 32-bit limits are exact:
    // 2147483647 is accepted, and one more gives no value instead of wrapping round.
    const std::pair<const char*, std::optional<int32_t>> ids[] = {
        {"1001", 1001},
        {"-5", -5},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"", {}},
        {"12a", {}},
        {"a12", {}},
        {" 1", {}},
        {"1.5", {}},
        {"+-1", {}},
        {"0x10", {}},
        {"+", {}},
    };
    for (const auto& [word, id] : ids) EXPECT_EQ(game::DebugLogic::ParseStoryId(word), id) << word;
}

TEST(DebugLogicWordsTest, SuggestionsSortByLetterRegardlessOfCaseLowerCaseFirst) {
    // Case decides only between rows that are otherwise equal, so "/A " still comes before "/a1 ".
    // A space sorts before digits and letters, which puts the shorter name first. Plain byte order
    // would move all the upper-case rows to the front.
    std::vector<std::string> rows = {"/b ", "/B ", "/a ", "/ab ", "/A ", "/a1 ", "/Ab "};
    std::stable_sort(rows.begin(), rows.end(), game::DebugLogic::SuggestionLess);
    EXPECT_THAT(rows, ElementsAre("/a ", "/A ", "/a1 ", "/ab ", "/Ab ", "/b ", "/B "));
}

// ---- the command data ---------------------------------------------------------------------

class DebugDataManagerTest : public ConsoleTest {};

TEST_F(DebugDataManagerTest, TheJoinLoadKeepsTheServerCommandsInOrderThenTheStoryTest) {
    // The argument of SampleCommands ends up as the Enabled flag.
    ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    EXPECT_TRUE(data().Enabled);
    std::vector<std::string> names;
    for (const auto& c : data().Commands()) names.push_back(c.command + "/" + c.shortCommand);
    // Three commands come from the server; testPlot is appended on this side.
    EXPECT_THAT(names, ElementsAre("give/g", "gold/gd", "Heal/h", "testPlot/plot"));
    const DebugCommand& story = data().Commands().back();
    EXPECT_EQ(story.syntax, "剧情序号");
    EXPECT_EQ(story.description, "测试剧情");
    EXPECT_EQ(story.contentType, 0);
    EXPECT_EQ(data().Commands().front().contentType, game::DebugContentType::TYPE_ITEM);

    // A second load (a new join) lists every command once.
    ASSERT_TRUE(LoadCommands(SampleCommands(false)));
    // Still 3 + 1: a load replaces the list and the story test is not appended a second time.
    EXPECT_EQ(data().Commands().size(), 4u);
    EXPECT_FALSE(data().Enabled);

    // No server commands: no story test either.
    ASSERT_TRUE(LoadCommands(CommandList(true, {})));
    EXPECT_THAT(data().Commands(), IsEmpty());
}

TEST_F(DebugDataManagerTest, AFailedLoadFailsTheJoinAndChangesNothing) {
    ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    // The refused reply differs from the held data in both the flag and the list, so applying
    // either part would show below.
    EXPECT_FALSE(LoadCommands(CommandList(false, {{"x", "x", "", "", 0}}), 7));
    EXPECT_TRUE(data().Enabled);
    EXPECT_EQ(data().Commands().size(), 4u);
}

TEST_F(DebugDataManagerTest, LogoutDropsTheAccountsConsoleAndALateReplyIsNotApplied) {
    ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    data().ClearData();
    EXPECT_THAT(data().Commands(), IsEmpty());
    EXPECT_FALSE(data().Enabled);

    // Hold keeps the reply back until ReleaseHeld, which leaves room for the logout in between.
    server.Expect(game::CmdCode::LoadDebugCmdData).Reply(0, SampleCommands(true)).Hold();
    auto load = data().LoadData();
    // The load at the start of the test was request one, so a count of 2 means this load is on its
    // way.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(game::CmdCode::LoadDebugCmdData) == 2; }));
    data().ClearData();  // logout while the join's load is out
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(load));
    // The reply itself is a success; the load still reports false because the data was cleared
    // while it was out.
    EXPECT_FALSE(load.Result());
    EXPECT_THAT(data().Commands(), IsEmpty());
    EXPECT_FALSE(data().Enabled);
}

TEST_F(DebugDataManagerTest, ArgumentListsAreFetchedOncePerKindAndAFailureIsNotKept) {
    // A non-zero result is a failure: the caller gets an empty list, and that list must not be
    // remembered as the answer for kind 1.
    server.Expect(game::CmdCode::LoadDebugContentData).Reply(9, Items({}));
    auto failed = data().LoadContentData(1);
    ASSERT_TRUE(Finish(failed));
    EXPECT_THAT(failed.Result(), IsEmpty());

    server.Expect(game::CmdCode::LoadDebugContentData)
        .WithBody([](const testsupport::Request& r) {
            // The reply is given only to a request whose body parses and asks for content type 1,
            // so a wrong kind would not get the list.
            game::Proto::CmdLoadDebugContentDataReqMsg msg;
            return msg.ParseFromArray(r.body.data(), static_cast<int>(r.body.size())) && msg.contenttype() == 1;
        })
        .Reply(0, Items({{"5001", "木剑"}}));
    // The first round fetches the list, the second must be served from the kept copy.
    for (int i = 0; i < 2; ++i) {
        auto load = data().LoadContentData(1);
        ASSERT_TRUE(Finish(load));
        auto list = load.Result();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].id(), "5001");
    }
    // One failed request and one successful one; the second round of the loop sent none.
    EXPECT_EQ(server.Count(game::CmdCode::LoadDebugContentData), 2);
    EXPECT_THAT(server.Unexpected(), IsEmpty());
}

// ---- parsing and suggestions --------------------------------------------------------------

class DebugLogicTest : public ConsoleTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function. This check stops here
        // as well, before commands are loaded into a fixture that is not ready.
        ASSERT_NO_FATAL_FAILURE(ConsoleTest::SetUp());
        ASSERT_TRUE(LoadCommands(SampleCommands(true)));
    }

    // (inserted text, first label) of each suggestion for `line`; the test stops when the search
    // does not end.
    std::vector<std::pair<std::string, std::string>> Suggest(const std::string& line) {
        // Parsing first fills the logic object's fields for this line, as the search for
        // suggestions expects.
        logic().ParseCommand(line);
        auto run = logic().GetMatchCommands(line);
        std::vector<std::pair<std::string, std::string>> rows;
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one.
        testsupport::Require(Finish(run), "the search for '" + line + "' did not end");
        for (const auto& o : run.Result()) rows.emplace_back(o.command, o.syntax);
        return rows;
    }
};

TEST_F(DebugLogicTest, ParsingSetsTheCommandWordTheWordCountTheMatchAndTheSecondWord) {
    struct Case {
        const char* line;
        bool slash;
        const char* cmd;
        // Number of words, with empty ones counted: "/gd " gives 2 and "/g  5" gives 3. A line
        // without a slash gives 0.
        int32_t cmdIndex;
        const char* matched;  // the matched row's label, or null
        // Taken from the matched command, so it is 0 whenever nothing matched.
        int32_t contentType;
        const char* content;
    };
    const Case cases[] = {
        {"give 5", false, "", 0, nullptr, 0, "before"},
        {"", false, "", 0, nullptr, 0, "before"},
        {"/", true, "", 1, nullptr, 0, "before"},
        {"/g", true, "g", 1, nullptr, 0, "before"},          // one word: no match is looked for
        {"/g 5", true, "g", 2, "/g 物品 数量", 1, "5"},      // by the short name
        {"/give 5 2", true, "give", 3, "/give 物品 数量", 1, "5"},
        {"/g  5", true, "g", 3, "/g 物品 数量", 1, ""},      // two spaces: an empty second word
        {"/gd ", true, "gd", 2, "/gd 数量", 0, ""},
        {"/G 5", true, "G", 2, nullptr, 0, "5"},             // names are case-sensitive
        {"/heal 1", true, "heal", 2, nullptr, 0, "1"},
        {"/Heal 1", true, "Heal", 2, "/Heal ", 0, "1"},
        {"/plot 10001", true, "plot", 2, "/plot 剧情序号", 0, "10001"},
        {"/gi 5", true, "gi", 2, nullptr, 0, "5"},           // a prefix is not a match
    };
    for (const Case& c : cases) {
        // Set anew for each line, so an expected "before" proves that parsing left `content`
        // alone. That happens for lines without a slash and for lines of one word; an empty second
        // word does overwrite it.
        logic().content = "before";
        EXPECT_EQ(logic().ParseCommand(c.line), c.slash) << c.line;
        EXPECT_EQ(logic().cmd, c.cmd) << c.line;
        EXPECT_EQ(logic().cmdIndex, c.cmdIndex) << c.line;
        // The label repeats the name that was typed, short or long. "none" replaces a null match
        // so that both sides compare as text.
        EXPECT_EQ(logic().matchedCommand ? logic().matchedCommand->syntax : std::string("none"),
                  c.matched ? c.matched : "none")
            << c.line;
        EXPECT_EQ(logic().contentType, c.contentType) << c.line;
        EXPECT_EQ(logic().content, c.content) << c.line;
    }
}

TEST_F(DebugLogicTest, WhenANameIsBothAShortAndALongNameTheLastCommandWins) {
    // "y" is the short name of the first command and the long name of the second. The expected
    // content type 0 confirms that the match is wholly the second one, as the first has 1.
    ASSERT_TRUE(LoadCommands(CommandList(true, {{"x", "y", "first", "", 1}, {"y", "z", "second", "", 0}})));
    logic().ParseCommand("/y 1");
    ASSERT_TRUE(logic().matchedCommand);
    EXPECT_EQ(logic().matchedCommand->syntax, "/y second");
    EXPECT_EQ(logic().contentType, 0);
}

TEST_F(DebugLogicTest, CommandSuggestionsFollowTheTypedWord) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // While the first word is typed, a command whose two names both start with it gets the
    // combined row, and one with a single fitting name gets the row of that name. "/H" therefore
    // offers "/Heal " and not "/h ". From the second word on, the name must match in full and the
    // command's own row is shown.
    const std::pair<const char*, Rows> cases[] = {
        {"/", {{"/g ", "/give|g 物品 数量"}, {"/gd ", "/gold|gd 数量"}, {"/h ", "/Heal|h "}, {"/plot ", "/testPlot|plot 剧情序号"}}},
        {"/g", {{"/g ", "/give|g 物品 数量"}, {"/gd ", "/gold|gd 数量"}}},
        {"/gi", {{"/give ", "/give 物品 数量"}}},   // only the long name starts with "gi"
        {"/gd", {{"/gd ", "/gd 数量"}}},             // only the short name starts with "gd"
        {"/te", {{"/testPlot ", "/testPlot 剧情序号"}}},
        {"/H", {{"/Heal ", "/Heal "}}},
        {"/x", {}},
        {"give", {}},
        {"/gd 5", {{"/gd ", "/gd 数量"}}},           // a known command: its own row
        {"/gold 5 2", {{"/gold ", "/gold 数量"}}},
        {"/g 5 2", {{"/g ", "/g 物品 数量"}}},       // three words: no argument values
        {"/zz 5", {}},
    };
    for (const auto& [line, rows] : cases) EXPECT_EQ(Suggest(line), rows) << line;
    // No line here has exactly two words and a command with an argument list, so nothing had to be
    // fetched.
    EXPECT_EQ(server.Count(game::CmdCode::LoadDebugContentData), 0);
}

TEST_F(DebugLogicTest, SuggestionsAreSortedByTheInsertedText) {
    // The long names are in a different order from the short ones. Sorting by label would put
    // "/zap|b" last, whereas its inserted "/b " belongs second.
    ASSERT_TRUE(LoadCommands(CommandList(true, {{"zap", "b", "", "", 0}, {"Bomb", "B", "", "", 0}, {"add", "a", "", "", 0}})));
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Suggest("/"), (Rows{{"/a ", "/add|a "}, {"/b ", "/zap|b "}, {"/B ", "/Bomb|B "}, {"/plot ", "/testPlot|plot 剧情序号"}}));
}

TEST_F(DebugLogicTest, TheSecondWordOfACommandWithAnArgumentListSuggestsItsValues) {
    server.Expect(game::CmdCode::LoadDebugContentData)
        .Reply(0, Items({{"5001", "木剑"}, {"6001", "5星石"}, {"5002", "铁剑"}, {"7001", "药水"}}));
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const std::pair<const char*, Rows> cases[] = {
        // An id that starts with the word, or a description that holds it; the list's order.
        {"/g 5", {{"/g 5001 ", "5001"}, {"/g 6001 ", "6001"}, {"/g 5002 ", "5002"}}},
        {"/g ", {{"/g 5001 ", "5001"}, {"/g 6001 ", "6001"}, {"/g 5002 ", "5002"}, {"/g 7001 ", "7001"}}},
        {"/give 铁", {{"/give 5002 ", "5002"}}},
        {"/g 01", {}},  // neither a prefix of an id nor in a description: the command's own row
    };
    for (const auto& [line, rows] : cases) {
        Rows expected = rows;
        // An empty entry in the table means the fallback: when no value fits, the command's own
        // row is suggested.
        if (expected.empty()) expected = {{"/g ", "/g 物品 数量"}};
        EXPECT_EQ(Suggest(line), expected) << line;
    }
    // All four lines share the list fetched for the first, although one uses the long name: the
    // list belongs to the content type, not to the typed word.
    EXPECT_EQ(server.Count(game::CmdCode::LoadDebugContentData), 1);
}

TEST_F(DebugLogicTest, WithoutItsArgumentListACommandSuggestsItsOwnRow) {
    server.Expect(game::CmdCode::LoadDebugContentData).Reply(3, Items({}));
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // The failed fetch is not an error for the caller; the search ends with the fallback row.
    EXPECT_EQ(Suggest("/g 5"), (Rows{{"/g ", "/g 物品 数量"}}));
    server.Expect(game::CmdCode::LoadDebugContentData).Reply(0, Items({{"5001", "木剑"}}));
    EXPECT_EQ(Suggest("/g 5"), (Rows{{"/g 5001 ", "5001"}}));  // asked again
}

TEST_F(DebugLogicTest, ASuggestionRunWaitingForItsListKeepsItsOwnLine) {
    server.Expect(game::CmdCode::LoadDebugContentData).Reply(0, Items({{"5001", "木剑"}})).Hold();
    logic().ParseCommand("/g 5");
    auto run = logic().GetMatchCommands("/g 5");
    // The search has now sent its request and is waiting for the list.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(game::CmdCode::LoadDebugContentData) == 1; }));
    // This overwrites the parsed fields that the waiting search started from. If it read them
    // again after the reply, it would work with "gd" instead of "g" and "5".
    logic().ParseCommand("/gd");  // the player typed on meanwhile
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(run));
    auto rows = run.Result();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].command, "/g 5001 ");
}

// ---- executing a line ---------------------------------------------------------------------

TEST_F(DebugLogicTest, LocalCommandsRunHereAndEveryOtherSlashLineGoesToTheServer) {
    // The window has to be open here, so that the check after the loop can tell whether a line
    // closed it.
    game::UIManager::Instance().OpenUI<game::UIDebug>();
    ASSERT_TRUE(host.RunUntil([] { return game::UIManager::Instance().IsLoaded<game::UIDebug>(); }, 30));

    // Lines that run nothing and send nothing, with the console left open.
    for (const char* line : {"/plot", "/plot x", "/plot 999999", "/plot 99999999999", "/textPlot", "/plot  10001",
                             "hello", "", "plot 10001"}) {
        // "/plot" and "/textPlot" stay local even when they cannot run: a missing, malformed or
        // too large number is not passed on to the server. In "/plot  10001" the doubled space
        // makes the second word empty, so the number behind it is not read.
        auto run = logic().ExecuteDebugCommand(line);
        ASSERT_TRUE(Finish(run));
        run.Result();
    }
    EXPECT_NE(windows().GetUI<game::UIDebug>(), nullptr);
    EXPECT_THAT(stories->started, IsEmpty());

    auto viewer = logic().ExecuteDebugCommand("/viewtouch");
    ASSERT_TRUE(Finish(viewer));
    viewer.Result();
    EXPECT_EQ(engine::Scene::Current().FindObjectsOfType<game::at>().size(), 1u);

    // The trailing space alone sends "/viewtouch " to the server, so that command is compared with
    // the whole line. "/testPlot" goes there too: only the short name "/plot" starts a story
    // locally.
    for (const char* line : {"/viewtouch ", "/testPlot 10001", "/gd 100", "/unknown a  b "}) Execute(line);
    // Lines arrive exactly as typed, with doubled and trailing spaces kept.
    EXPECT_THAT(LinesSentBeforeMarker(), ElementsAre("/viewtouch ", "/testPlot 10001", "/gd 100", "/unknown a  b "));
    // Still the one object from the local run above.
    EXPECT_EQ(engine::Scene::Current().FindObjectsOfType<game::at>().size(), 1u);

    auto story = logic().ExecuteDebugCommand("/plot " + std::to_string(consoletest::kSampleStory));
    ASSERT_TRUE(Finish(story));
    story.Result();
    // Starting a story closes the console, unlike the lines above that started nothing.
    EXPECT_EQ(windows().GetUI<game::UIDebug>(), nullptr);
    // Words after the id are ignored, and "/textPlot" starts the story with the same values as
    // "/plot".
    auto text = logic().ExecuteDebugCommand("/textPlot " + std::to_string(consoletest::kSampleStory) + " extra");
    ASSERT_TRUE(Finish(text));
    text.Result();
    using Start = std::tuple<int32_t, int32_t, int32_t>;
    EXPECT_THAT(stories->started, ElementsAre(Start{4, 0, consoletest::kSampleStory}, Start{4, 0, consoletest::kSampleStory}));
}

TEST_F(DebugLogicTest, TheServerPathSendsItsLineWhetherOrNotTheConsoleIsEnabled) {
    // The window takes a typed line only while the console is enabled; the simulated payment
    // calls the server path directly, and its line must reach the server all the same.
    ASSERT_TRUE(LoadCommands(SampleCommands(false)));
    // The list was loaded with Enabled false, so this line must get through without that flag.
    Execute("/gd 100", Answer("ok"));
    EXPECT_THAT(LinesSentBeforeMarker(), ElementsAre("/gd 100"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not enabled"), 0);
    // Local commands need no server.
    auto viewer = logic().ExecuteDebugCommand("/viewtouch");
    ASSERT_TRUE(Finish(viewer));
    viewer.Result();
    EXPECT_EQ(engine::Scene::Current().FindObjectsOfType<game::at>().size(), 1u);
}

TEST_F(DebugLogicTest, TheServersAnswerGoesToTheOpenConsolesLogOnlyOnSuccess) {
    Execute("/gd 1", Answer("closed"));  // no console open: shown nowhere, and no fault
    game::UIManager::Instance().OpenUI<game::UIDebug>();
    ASSERT_TRUE(host.RunUntil([] { return game::UIManager::Instance().IsLoaded<game::UIDebug>(); }, 30));
    auto* console = windows().GetUI<game::UIDebug>();

    // The 1 belongs to the answer's body and does not hide the text; the result of the reply as a
    // whole, 5 in the next request, does.
    Execute("/gd 100", Answer("金币 +100", 1));  // whatever the reply's own result
    server.Expect(game::CmdCode::ExecuteDebugCmd).Reply(5, Answer("refused"));
    auto refused = logic().ExecuteDebugCommand("/gd -1");
    ASSERT_TRUE(Finish(refused));
    refused.Result();
    Execute("/h", Answer("<color=red>ok</color>"));

    // Each shown answer is preceded by a line break, the first one included. "closed" and
    // "refused" have left no trace.
    EXPECT_EQ(console->resultText, "\n金币 +100\n<color=red>ok</color>");
    // resultText keeps the server's text as received. The label gets the escaped form, so a colour
    // tag in an answer is displayed as text and not applied.
    EXPECT_EQ(console->Ctrl()->textResult->Text(), engine::EscapeRichText(console->resultText));
}

#if GAME_DEVELOPMENT_BUILD
TEST_F(DebugLogicTest, TheSimulatedPaymentLineReachesTheServerAndItsOrderNumberNoLog) {
    // Traffic logging is switched on so that an order number written by it would be found below.
    game::TrafficLog::enableLogInfo = true;
    const std::string line = game::DebugLogic::VirtualPayLine(3001, "ORD20261226-778899");
    EXPECT_EQ(line, "/pay 3001 ORD20261226-778899");
    Execute(line, Answer("paid"));
    EXPECT_THAT(LinesSentBeforeMarker(), ElementsAre(line));
    // Searching for the last digits alone also finds an entry that prints only the end of the
    // number.
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.text.find("778899"), std::string::npos) << entry.text;
}
#endif

}  // namespace
