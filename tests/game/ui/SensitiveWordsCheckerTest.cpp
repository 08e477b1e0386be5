/*
 * Tests the chat word filter in three stages: cutting raw list text into words, finding and
 * masking those words, and getting the list through the loader queue. The tests reach one shared
 * checker, which is given its words either by SetWords or by a queued loader that the host's
 * frames run to its end. Without a list the filter is expected to refuse all text, so that case
 * must start from a checker nothing has filled.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/Utf.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/Require.h"

using game::SensitiveWordsChecker;
using testing::ElementsAre;

namespace {

constexpr char16_t kMask = SensitiveWordsChecker::CHAT_MASK;

class SensitiveWordsCheckerTest : public ::testing::Test {
protected:
    SensitiveWordsChecker& Checker() { return SensitiveWordsChecker::Instance(); }
    // Steps the host until the task has ended and only then reads its result; a task still running
    // at the limit stops the test through Require.
    bool Run(engine::Task<bool> task) {
        testsupport::Require(host.RunUntil([&] { return task.IsCompleted(); }, 10), "the check did not end");
        return task.Result();
    }
    testsupport::HeadlessHost host;
};

TEST_F(SensitiveWordsCheckerTest, TheListIsSplitAtLineEndsKeepingSpacesAndTheLastLineAndDroppingBlanks) {
    EXPECT_THAT(SensitiveWordsChecker::SplitWords("坏蛋\r\n\r\n 外挂 \r\n\r\n代练"), ElementsAre("坏蛋", " 外挂 ", "代练"));
    // The literal is cut after the byte order mark because a \x escape takes every hex digit that
    // follows, and a and b are hex digits.
    EXPECT_THAT(SensitiveWordsChecker::SplitWords("\xEF\xBB\xBF"
                                                  "ab\r\n"),
                ElementsAre("ab"));
    EXPECT_THAT(SensitiveWordsChecker::SplitWords("a\nb\r\n"), ElementsAre("a\nb"));  // only CR LF ends a line
    EXPECT_TRUE(SensitiveWordsChecker::SplitWords("\r\n\r\n").empty());
}

TEST_F(SensitiveWordsCheckerTest, MaskingReplacesEveryCharacterOfEveryWordAndKeepsTheLength) {
    Checker().SetWords("坏蛋\r\nab\r\n外挂\r\n");
    struct Case {
        std::string text, masked;
    };
    const std::vector<Case> cases{
        {"你是坏蛋吗", "你是嘤嘤吗"},
        {"xaby", "x嘤嘤y"},
        {"用外挂的坏蛋坏蛋", "用嘤嘤的嘤嘤嘤嘤"},
        {"干净的话", "干净的话"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string masked = Checker().ReplaceSensitiveWords(c.text, kMask);
        EXPECT_EQ(masked, c.masked) << c.text;
        EXPECT_EQ(engine::Utf16Length(masked), engine::Utf16Length(c.text)) << c.text;
        EXPECT_EQ(Checker().ContainsSensitiveWords(c.text), masked != c.text) << c.text;
    }
    EXPECT_FALSE(Checker().ContainsSensitiveWords("坏 蛋"));  // no fuzzy matching
}

TEST_F(SensitiveWordsCheckerTest, WithoutAListTheCheckRefusesAndMaskingHidesTheWholeText) {
    EXPECT_TRUE(Checker().ContainsSensitiveWords("你好"));
    // Three characters give three masks, so the length is kept here too.
    EXPECT_EQ(Checker().ReplaceSensitiveWords("你好a", kMask), "嘤嘤嘤");

    // A list that fails to load leaves it so.
    host.Assets().SetPlaceholdersEnabled(false);
    auto failed = Checker().Initialize("Assets/Data/DataTable/Missing.txt");
    host.RunFrames(3);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(Checker().ContainsSensitiveWords("你好"));
}

TEST_F(SensitiveWordsCheckerTest, TheLoaderIsQueuedOncePerProcessAndLoadsTheShippedList) {
    game::LoaderList loaders;
    Checker().AddLoaders(loaders);
    Checker().AddLoaders(loaders);
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders[0]->GetCost(), 1);
    // The flag is already set once the loader is queued, before Load has run, which is why the
    // second AddLoaders adds nothing.
    EXPECT_TRUE(Checker().loaded);
    EXPECT_TRUE(Run(loaders[0]->Load()));
    EXPECT_TRUE(Checker().ContainsSensitiveWords("卖外挂了"));
    EXPECT_FALSE(Checker().ContainsSensitiveWords("今天天气很好"));
}

}  // namespace
