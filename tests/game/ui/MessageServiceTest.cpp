/*
 * Checks how texts are looked up by id, filled with arguments and shown as floating notices or
 * dialogs, and how keywords inside a text are replaced. The fixture writes a small text table
 * before each test, and the tests refer to its rows by id, so editing a row shifts the
 * expectations of several tests. Requests go through the service or its static helpers; the
 * resulting windows are then found through the UI manager and their labels read back. Notices take
 * frames to appear, so the tests run the host before they look.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "game/config/PropHero.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UILongText.h"
#include "game/ui/UIMessage.h"
#include "tests/game/ui/UiTestSupport.h"

using testing::ElementsAre;

namespace {

class MessageServiceTest : public uitest::UiTest {
protected:
    MessageServiceTest() {
        // The rows end in \r\n, yet no expected text carries a trailing \r. Row 26 is a bare
        // placeholder, so a test that uses it chooses the whole text through its argument.
        tables.Put("PropText.txt",
                   "id|text\r\n"
                   "1|提示\r\n"
                   "20|{0}获得了{1}\r\n"
                   "21|{1}在{0}之前\r\n"
                   "22|少了{2}个\r\n"
                   "23|集合{a}与{0\r\n"
                   "24|{{0}}与}{\r\n"
                   "25|确认标题\r\n"
                   "26|{0}\r\n");
    }
    static game::MessageService& Service() { return *game::MessageService::Instance(); }

    // The texts of the floating items now on display, oldest first.
    std::vector<std::string> Floating() {
        std::vector<std::string> texts;
        // Without a window the list is empty, which lets callers poll this from the first frame
        // on.
        if (auto* window = Manager().GetUI<game::UIFloatMessage>())
            for (auto& item : window->messages)
                if (item) texts.push_back(item->textContent->Text());
        return texts;
    }
};

TEST_F(MessageServiceTest, TextsComeByIdWithTheirArgumentsAndStayAsWrittenWhereArgumentsOrBracesDoNotFit) {
    struct Case {
        int32_t id;
        std::vector<std::string> args;
        std::string expected;
    };
    // Placeholders are matched by number, not by order: row 21 with 甲 and 乙 puts argument 1 first
    // and gives 乙在甲之前. In row 23 the {0 is never closed, so x is not used.
    const std::vector<Case> cases{
        {1, {}, "提示"},
        {20, {"小明", "金币"}, "小明获得了金币"},
        {21, {"甲", "乙"}, "乙在甲之前"},
        {20, {"小明"}, "小明获得了{1}"},  // a missing argument leaves its placeholder
        {22, {}, "少了{2}个"},
        {23, {"x"}, "集合{a}与{0"},        // stray and unreadable braces stay
        {24, {"x"}, "{0}与}{"},            // doubled braces are literal ones
        {20, {"a", "b", "c"}, "a获得了b"},  // extra arguments are ignored
        {999, {"x"}, ""},                  // no such text
    };
    for (const auto& c : cases) EXPECT_EQ(Service().GetText(c.id, c.args), c.expected) << c.id;
    EXPECT_EQ(Service().GetText(999), "");
    // This form takes the arguments directly and mixes types; the integer 3 comes out as decimal
    // text.
    EXPECT_EQ(game::TextUtils::GetText(20, "玩家", 3), "玩家获得了3");
}

TEST_F(MessageServiceTest, AnErrorWithATextFloatsItAndACodeWithoutOneShowsNothing) {
    Service().ShowError(424242);  // no row
    Service().ShowError(10);      // a row with an empty text
    // Frames must pass before the check, or a window that opens late would go unnoticed.
    host.RunFrames(5);
    EXPECT_EQ(Manager().GetUI<game::UIFloatMessage>(), nullptr);

    game::MessageUtils::ShowError(9);
    ASSERT_TRUE(host.RunUntil([&] { return !Floating().empty(); }, 10));
    EXPECT_THAT(Floating(), ElementsAre("包含敏感词"));
}

TEST_F(MessageServiceTest, NoticesSentBeforeTheFloatingWindowExistsOpenItOnceAndAllShowInOrder) {
    // Taken before the first notice, so that opens + 1 below proves that three notices caused a
    // single opening. No frame runs between the three calls.
    const int32_t opens = Manager().uiOpenOrder;
    game::MessageUtils::ShowText(26, {"一"});
    game::MessageUtils::ShowText(26, {"二"});
    game::MessageUtils::ShowText(26, {"三"});
    ASSERT_TRUE(host.RunUntil([&] { return Floating().size() == 3; }, 10));
    EXPECT_THAT(Floating(), ElementsAre("一", "二", "三"));
    EXPECT_EQ(Manager().typeScreens.size(), 1u);
    EXPECT_EQ(Manager().GetUI<game::UIFloatMessage>()->OpenOrder(), opens + 1);
}

TEST_F(MessageServiceTest, TheMessageFormsOpenTheirDialogsWithFormattedTextsAndTitles) {
    bool ok = false, cancelled = false;
    // 20 is the content row and 25 the title row; the arguments fill the content. The callbacks
    // write to locals by reference, so these must outlive the dialog.
    game::MessageUtils::ShowConfirm(
        20, 25, [&] { ok = true; }, [&] { cancelled = true; }, {"甲", "乙"});
    auto* confirm = OpenLoaded<game::UIConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Ctrl()->textContent->Text(), "甲获得了乙");
    EXPECT_EQ(confirm->Ctrl()->textTitle->Text(), "确认标题");
    ASSERT_TRUE(Press(confirm->Ctrl()->buttonCancel));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(ok);

    // The default title, and no cancel callback: close and cancel only close.
    ok = false;
    game::MessageUtils::ShowConfirm(26, [&] { ok = true; }, {"内容"});
    confirm = OpenLoaded<game::UIConfirm>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->Ctrl()->textTitle->Text(), "提示");
    ASSERT_TRUE(Press(confirm->Ctrl()->buttonClose));
    // Closing removes the dialog from the manager and must not count as a confirmation.
    EXPECT_EQ(Manager().GetUI<game::UIConfirm>(), nullptr);
    EXPECT_FALSE(ok);

    game::MessageUtils::ShowInfoText(20, {"a", "b"});
    auto* info = OpenLoaded<game::UIInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Ctrl()->textContent->Text(), "a获得了b");
    game::MessageUtils::ShowLongText(26, 25, nullptr, {"长文"});
    auto* longText = OpenLoaded<game::UILongText>();
    ASSERT_NE(longText, nullptr);
    EXPECT_EQ(longText->Ctrl()->textContent->Text(), "长文");
    EXPECT_EQ(longText->Ctrl()->textTitle->Text(), "确认标题");
    game::MessageUtils::ShowWndText(26, {"通知"});
    auto* notice = OpenLoaded<game::UIMessage>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Ctrl()->textContent->Text(), "通知");
}

TEST_F(MessageServiceTest, KeywordsGiveThePlayersNameEscapedAndHeroNamesByIdAndLeaveTheRestAlone) {
    // The hero table has to be loaded before any heroName lookup below can succeed.
    ASSERT_TRUE(Await(game::PropHero::Load()));
    auto& keywords = *game::KeywordService::Instance();
    EXPECT_EQ(keywords.GetKeyword("playerName", ""), std::nullopt);  // no player yet
    ASSERT_TRUE(LoadPlayer("<b>勇者</b>", 1, 0));
    game::Player& player = *game::Player::Me();

    // The argument plays no part for playerName. The name is escaped so that tags typed into it
    // show as plain characters.
    EXPECT_EQ(keywords.GetKeyword("playerName", "ignored"), engine::EscapeRichText("<b>勇者</b>"));
    EXPECT_EQ(keywords.GetKeyword("heroName", "1001"), "赤焰");
    // The whole argument must be a number: 1001x is refused, not read as 1001.
    EXPECT_EQ(keywords.GetKeyword("heroName", "abc"), std::nullopt);
    EXPECT_EQ(keywords.GetKeyword("heroName", "1001x"), std::nullopt);
    EXPECT_EQ(keywords.GetKeyword("heroName", "99999999999"), std::nullopt);  // not 32-bit
    EXPECT_EQ(keywords.GetKeyword("heroName", "4242"), std::nullopt);
    EXPECT_EQ(keywords.GetKeyword("", ""), std::nullopt);
    EXPECT_EQ(keywords.GetKeyword("levelName", "1"), std::nullopt);

    // The lookup reads the player's current name, so the change shows at once without a reload.
    player.name = "小明";
    // The part after the colon is the keyword's argument. Id 7 yields no name, so its tag stays in
    // the text unchanged.
    EXPECT_EQ(game::StringUtils::ReplaceKeyword("<playerName>见到了<heroName:1001>和<heroName:7>"),
              "小明见到了赤焰和<heroName:7>");
}

}  // namespace
