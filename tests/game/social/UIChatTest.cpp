// The main screen's chat panel: channels, the brief line, sending with masked words, the line
// layout and the input bar over the keyboard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/social/SocialRegister.h"
#include "game/social/UIChat.h"
#include "game/ui/UIMain.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "tests/game/social/SocialTestSupport.h"
#include "tests/support/UiDriver.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Builds the chat panel alone in a drawn box, without the main screen, and drives it with pushed
// lines and real presses. A pushed line travels through the chat handler into the stored channels,
// and the panel rereads them when OnNewChat is called. In the other direction, text in the input
// field passes the word checker before it becomes a request to the scripted server. The word
// checker and the keyboard provider are shared by the whole process, so tests set what they need
// themselves.
class UIChatTest : public SocialTest {
protected:
    UIChatTest() {
        engine::GameObject& canvas = driver.Canvas();
        view = &driver.Box("uiChat", canvas, {0, 0}, {1242, 1600});
        panel = UIChat::Create(*view);
        ctrl = panel->Ctrl();
        host.Step();
    }
    // The provider is static and the keyboard test stores a lambda holding a reference to its own
    // local variable. Clearing it here keeps a later test from calling into a dead stack frame.
    ~UIChatTest() override { UIChat::keyboardHeightProvider = nullptr; }

    void PushLine(int32_t channel, int32_t type, const std::string& name, const std::string& message, int64_t id = 9) {
        Proto::CmdPushChatRspMsg push;
        push.set_channel(channel);
        push.set_type(type);
        push.set_id(id);
        push.set_name(name);
        push.set_message(message);
        // Waits until the handler has stored the line, because OnNewChat must not run before there
        // is something new to show.
        ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushChat, push));
        panel->OnNewChat();  // the main screen forwards OnNewChat
    }
    void SelectTab(int32_t index) { ctrl->tabGroup->SetSelectedIndex(index); }

    testsupport::UiDriver driver{host};
    engine::GameObject* view = nullptr;
    std::unique_ptr<UIChat> panel;
    UIChatCtrl* ctrl = nullptr;
};

TEST_F(UIChatTest, TheBriefNamesTheNewestLineOfTheSelectedChannel) {
    SelectTab(0);
    EXPECT_FALSE(ctrl->messageNew->ActiveSelf());
    EXPECT_EQ(ctrl->emptyState->CurrentState(), 1);
    // Types 2 and 3 put a fixed word in place of the sender, type 1 shows the name, and the
    // unknown type 7 leaves the part before the colon empty even though a name was sent.
    struct Case {
        int32_t type;
        const char* brief;
    } cases[] = {{2, "传闻：x"}, {3, "系统：x"}, {1, "ann：x"}, {7, "：x"}};
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(PushLine(1, c.type, "ann", "x"));
        EXPECT_TRUE(ctrl->messageNew->ActiveSelf());
        EXPECT_EQ(ctrl->textBrief->Text(), c.brief) << c.type;
    }
    EXPECT_EQ(ctrl->emptyState->CurrentState(), 0);
    ASSERT_NO_FATAL_FAILURE(PushLine(1, 1, "<b>x</b>", "[y]"));
    EXPECT_EQ(ctrl->textBrief->Text(), engine::EscapeRichText("<b>x</b>：[y]"));  // shown, never parsed
    // Tab indexes start at 0 and channels at 1, so tab 1 shows channel 2.
    SelectTab(1);
    EXPECT_FALSE(ctrl->messageNew->ActiveSelf());  // channel 2 has no line yet
}

TEST_F(UIChatTest, ClosedChannelsShowATipAndSendNothing) {
    SensitiveWordsChecker::Instance().SetWords("坏蛋你");
    server.Expect(CmdCode::SendChat).Times(0).Reply(0, Proto::CmdSendChatRspMsg());
    struct Case {
        int32_t tab;
        int32_t inputState;
        const char* tip;
    } cases[] = {{3, 1, "该频道下无法发言哦~"}, {2, 1, "你还没有加入同盟哦~"}, {1, 0, ""}, {0, 0, ""}};
    // The closed tabs come first and tab 1 before tab 0, which fixes the order of the requests
    // checked below: channel 2, then channel 1.
    for (const auto& c : cases) {
        // Emptied first, so a tip left by the case before cannot be taken for one set by this
        // selection.
        ctrl->textTips->SetText("");
        SelectTab(c.tab);
        EXPECT_EQ(ctrl->inputState->CurrentState(), c.inputState) << c.tab;
        EXPECT_EQ(ctrl->textTips->Text(), c.tip);
        ctrl->inputChat->SetText("a坏蛋你b");
        ASSERT_TRUE(driver.Press(ctrl->buttonSend));
        // The field is emptied on the closed channels too, although their text goes nowhere.
        EXPECT_EQ(ctrl->inputChat->Text(), "");
    }
    // Four presses, two requests. The wait for outstanding replies follows so that the size check
    // would also see a surplus request.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SendChat) == 2; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    auto sent = Sent<Proto::CmdSendChatReqMsg>(CmdCode::SendChat);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].channel(), 2);
    // Each masked character becomes one U+5624, three for this word. The literal is split before
    // the b because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(sent[0].message(),
              "a\xE5\x98\xA4\xE5\x98\xA4\xE5\x98\xA4"
              "b");  // three U+5624
    EXPECT_EQ(sent[1].channel(), 1);
}

// Without a word list a line is not sent masked whole: the list is loaded first, and while it
// cannot be the line stays in the field and the player is told why.
TEST_F(UIChatTest, ALineWaitsForTheWordListAndStaysWhileItCannotLoad) {
    // No asset exists under this address yet, so the first press makes the list fail to load.
    const std::string address = "Assets/Data/DataTable/SensitiveWordsOfThisTest.txt";
    SensitiveWordsChecker::Instance().address = address;
    SelectTab(0);
    ctrl->inputChat->SetText("a坏蛋b");
    ASSERT_TRUE(driver.Press(ctrl->buttonSend));
    ASSERT_TRUE(host.RunUntil([&] { return !messages->Shown("message").empty(); }, 30));
    EXPECT_EQ(ctrl->inputChat->Text(), "a坏蛋b");
    EXPECT_EQ(server.Count(CmdCode::SendChat), 0);

    // The line ending is not part of the word: the two characters are masked below although no
    // line break follows them in the message.
    host.MemoryAssets().Add(address, "坏蛋\r\n");
    server.Expect(CmdCode::SendChat).Reply(0, Proto::CmdSendChatRspMsg());
    ASSERT_TRUE(driver.Press(ctrl->buttonSend));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SendChat) == 1; }));
    EXPECT_EQ(Sent<Proto::CmdSendChatReqMsg>(CmdCode::SendChat).back().message(),
              "a\xE5\x98\xA4\xE5\x98\xA4"
              "b");
    EXPECT_EQ(ctrl->inputChat->Text(), "");
    // Still the one message from the failed attempt; the successful send adds none.
    EXPECT_EQ(messages->Shown("message").size(), 1u);
}

// An empty or blank line is not sent; a longer text is cut at the longest message.
TEST_F(UIChatTest, BlankLinesAreNotSentAndAMessageHasACap) {
    SensitiveWordsChecker::Instance().SetWords("");
    SelectTab(0);
    // The last entry is an ideographic space (U+3000), a plain space and a tab, so trimming must
    // know more than ASCII blanks.
    for (const char* blank : {"", "   ", "\xE3\x80\x80 \t"}) {
        ctrl->inputChat->SetText(blank);
        ASSERT_TRUE(driver.Press(ctrl->buttonSend->GetGameObject()));
        EXPECT_EQ(ctrl->inputChat->Text(), "");
    }
    server.Expect(CmdCode::SendChat).Reply(0, Proto::CmdSendChatRspMsg());
    // The cut happens in the field itself, before sending: 150 characters go in, 100 remain, and
    // those 100 are sent.
    ctrl->inputChat->SetText(std::string(150, 'a'));
    EXPECT_EQ(ctrl->inputChat->Text().size(), static_cast<size_t>(UIChat::MAX_MESSAGE_LENGTH));
    ASSERT_TRUE(driver.Press(ctrl->buttonSend->GetGameObject()));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SendChat) == 1; }));
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::SendChat), 1);
    EXPECT_EQ(Sent<Proto::CmdSendChatReqMsg>(CmdCode::SendChat).back().message(), std::string(100, 'a'));
}

TEST_F(UIChatTest, LineLayoutBySenderAndLength) {
    // A cell tells an own line from another's by comparing the sender's id with the loaded player,
    // here 7.
    ASSERT_NO_FATAL_FAILURE(LoadMe(7));
    auto* cell = ctrl->chatList->cellTemplate->GetComponent<ChatCell>();
    ASSERT_NE(cell, nullptr);
    ChatItem own;
    own.type = 1;
    own.id = 7;
    own.message = "short";
    cell->UpdateContent(own);
    EXPECT_EQ(cell->textContent->alignment, engine::TextAnchor::UpperRight);
    EXPECT_EQ(cell->typeState->CurrentState(), 1);
    const engine::Vec2 text = cell->textContent->GetPreferredSize(ChatCell::TEXT_WIDTH);
    EXPECT_FLOAT_EQ(cell->bubbleBg->SizeDelta().x, text.x + 131);
    EXPECT_FLOAT_EQ(cell->bubbleBg->SizeDelta().y, text.y + 60);
    // The row is the bubble, text height plus 60, and a further 80 for a player's line.
    EXPECT_FLOAT_EQ(cell->GetHeightOf(own), text.y + 60 + 80);

    ChatItem longOwn = own;
    longOwn.message = std::string(400, 'w');  // longer than a row
    cell->UpdateContent(longOwn);
    EXPECT_EQ(cell->textContent->alignment, engine::TextAnchor::UpperLeft);
    // The text width stops at 723, so the bubble is 723 + 131 = 854 wide however long the message
    // is.
    EXPECT_FLOAT_EQ(cell->bubbleBg->SizeDelta().x, 723 + 131);

    ChatItem other = own;
    // Same short text as the own line, so the change of alignment comes from the sender alone.
    other.id = 8;
    cell->UpdateContent(other);
    EXPECT_EQ(cell->textContent->alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(cell->typeState->CurrentState(), 0);
    ChatItem news = own;
    news.type = 2;
    cell->UpdateContent(news);
    EXPECT_EQ(cell->typeState->CurrentState(), 2);
    EXPECT_EQ(cell->subTypeState->CurrentState(), 0);
    // A news row goes without the extra 80 that a player's line has, which is the whole difference
    // for the same text.
    EXPECT_FLOAT_EQ(cell->GetHeightOf(own) - cell->GetHeightOf(news), 80);
}

TEST_F(UIChatTest, TheInputBarRisesOverTheKeyboard) {
    EXPECT_FLOAT_EQ(UIChat::KeyboardLiftY(800, 1242), 562);
    // The keyboard height is scaled to the 1242 wide canvas, then 238 is taken off: 800 * 1242 /
    // 1080 = 920, and 920 - 238 = 682.
    EXPECT_FLOAT_EQ(UIChat::KeyboardLiftY(800, 1080), 800.0f * 1242.0f / 1080.0f - 238.0f);
    int32_t keyboard = 800;
    // Captured by reference, so assigning to keyboard later changes what the panel reads on its
    // next frames.
    UIChat::keyboardHeightProvider = [&] { return keyboard; };
    ASSERT_TRUE(driver.Press(ctrl->inputChat->GetGameObject()));
    host.RunFrames(2);
    ASSERT_TRUE(ctrl->inputChat->IsFocused());
    EXPECT_FLOAT_EQ(ctrl->inputBar->AnchoredPosition().y, UIChat::KeyboardLiftY(800, 1242));
    keyboard = 0;  // the keyboard went down: the field lets go and the bar rests again
    host.RunFrames(2);
    EXPECT_FALSE(ctrl->inputChat->IsFocused());
    EXPECT_FLOAT_EQ(ctrl->inputBar->AnchoredPosition().y, -5);
}

TEST_F(UIChatTest, TheInputGrowsWithItsTextUpToItsCap) {
    ctrl->inputChat->SetText("some words");
    EXPECT_EQ(ctrl->contentState->CurrentState(), 1);
    ctrl->inputChat->SetText("");
    EXPECT_EQ(ctrl->contentState->CurrentState(), 0);
    // Measured after the text was cleared, so 187 is the height of the bar around an empty field.
    EXPECT_FLOAT_EQ(ctrl->inputBar->SizeDelta().y, 187);
    EXPECT_FLOAT_EQ(engine::RectOf(*ctrl->inputChat)->SizeDelta().x, 879);
}

}  // namespace

namespace {

// Opens the real main screen instead of a lone panel. No test code calls OnNewChat here, so the
// brief line can only change if the main screen forwards the event itself.
class MainScreenChatTest : public SocialWindowTest {};

// The main screen makes its chat panel through the social hook and forwards every new line.
TEST_F(MainScreenChatTest, TheMainScreensPanelFollowsPushedLines) {
    // Must come before the window opens, since the main screen asks this hook for its chat panel
    // while it is being built.
    SocialRegister::RegisterFeaturePorts();
    ASSERT_NO_FATAL_FAILURE(LoadMe(7));
    auto* main = OpenLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    auto* panel = main->Ctrl()->uiChat->GetComponent<UIChatCtrl>();
    ASSERT_NE(panel, nullptr);
    panel->tabGroup->SetSelectedIndex(0);
    Proto::CmdPushChatRspMsg push;
    push.set_channel(1);
    push.set_type(2);
    push.set_message("news");
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushChat, push));
    EXPECT_EQ(panel->textBrief->Text(), "传闻：news");
    EXPECT_EQ(panel->emptyState->CurrentState(), 0);
}

}  // namespace
