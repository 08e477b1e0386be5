// The own profile window: profile lines, the rename and signature popups with their checks,
// the own board, the play styles, the redeem code, the settings save points and logout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdPlayStyle.pb.h"
#include "CmdRedeem.pb.h"
#include "CmdSetting.pb.h"
#include "game/config/ConstText.h"
#include "game/core/TextUtils.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/Player.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Checks the player's own profile window against a scripted server and a recorded message port.
// Open loads the player, queues the replies for the board and the play styles, and returns the
// window once the board has arrived. The tests load a friend list first, then press tabs and
// buttons and look at the sent requests, the shown errors and the view. Tab 0 is the profile, 1
// the board and 2 the settings with the redeem code. The board lives in FriendDataManager, not in
// the window, so it outlasts a close.
class UIPlayerSettingTest : public SocialWindowTest {
protected:
    // The board's cell that shows message `index`, as drawn.
    static FriendMessageCell* BoardCell(UIPlayerSettingCtrl* view, int32_t index) {
        // Pooled cells may be unset or hidden, so both are ruled out before the index is compared;
        // a hidden cell with the right index would not be what the player sees.
        for (const auto& ref : view->chatList->Pool())
            if (auto* cell = static_cast<FriendMessageCell*>(ref.Get()); cell && cell->IsVisible() && cell->Index == index)
                return cell;
        return nullptr;
    }
    // Opens the window with the given texts as the board; without any, the board is loaded but
    // empty. Returns null when the player, the window or the board could not be loaded.
    UIPlayerSetting* Open(std::initializer_list<std::string> board = {}) {
        LoadMe(7, "me", 1001, 12);
        // A fatal failure inside LoadMe leaves LoadMe alone and not its caller, so it is asked for
        // here. The ASSERT macros cannot be used in this method because it returns a value.
        if (HasFatalFailure()) return nullptr;
        Proto::CmdLoadMessagesRspMsg messages;
        for (const auto& text : board) {
            auto* m = messages.add_messages();
            // All board messages come from player 40, named forty; the reply test relies on both.
            m->set_playerid(40);
            m->set_name("forty");
            m->set_message(text);
        }
        server.Expect(CmdCode::LoadMessages).Reply(0, messages);
        // The play styles are requested again at each opening, so their answer is not tied to a
        // single call, unlike that of the board.
        server.Expect(CmdCode::LoadPlayStyleData).Times(0).Reply(0, Proto::CmdLoadPlayStyleDataRspMsg());
        auto* window = OpenLoaded<UIPlayerSetting>();
        // A pointer that is set marks the board as loaded even when it has no messages, so the
        // wait also ends for an empty board.
        if (!window || !host.RunUntilIo([] { return FriendDataManager::Instance().messages != nullptr; })) return nullptr;
        host.RunFrames(2);
        return window;
    }
};

TEST_F(UIPlayerSettingTest, ProfileLinesAndTheBoardLoadedOnce) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* view = Open({"hello"})->Ctrl();
    EXPECT_EQ(view->textLevel->Text(), "等级：12");
    EXPECT_EQ(view->textId->Text(), "编号：7");
    EXPECT_EQ(view->textSignature->Text(), TextUtils::GetText(302));
    EXPECT_EQ(view->assist.assistState->CurrentState(), 0);
    ASSERT_NE(FriendDataManager::Instance().messages, nullptr);
    EXPECT_EQ(Sent<Proto::CmdLoadMessagesReqMsg>(CmdCode::LoadMessages).back().playerid(), 7);
    EXPECT_EQ(view->chatList->ItemsSource.size(), 1u);
    EXPECT_EQ(server.Count(CmdCode::LoadPlayStyleData), 1);  // reloaded at every open

    Manager().CloseUI<UIPlayerSetting>();
    host.RunFrames(2);
    ASSERT_NE(OpenLoaded<UIPlayerSetting>(), nullptr);
    // Waits until the requests of the second opening are answered, so a repeated board request
    // would already be in the count below.
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::LoadMessages), 1);  // the board stays loaded
}

TEST_F(UIPlayerSettingTest, ACellsDeleteButtonRemovesItsOwnEntry) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* view = Open({"first", "second"})->Ctrl();
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 1));
    // The second entry is used on purpose: a button that removed the front entry whatever its cell
    // would pass with index 0.
    FriendMessageCell* second = BoardCell(view, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->friendMessage, nullptr);
    EXPECT_EQ(second->friendMessage->message, "second");
    server.Expect(CmdCode::DeleteMessage).Reply(0, Proto::CmdDeleteMessageRspMsg());
    ASSERT_TRUE(Press(second->buttonDelete));
    // The list is watched until it has shrunk to one entry; the one left must be the message whose
    // button was not pressed.
    ASSERT_TRUE(host.RunUntilIo([&] { return view->chatList->ItemsSource.size() == 1; }));
    EXPECT_EQ(FriendDataManager::Instance().messages->front()->message, "first");
}

TEST_F(UIPlayerSettingTest, RenameChecksThenSendsAndClosesThePopup) {
    // Gives the checker a list, so the name check can decide at once.
    SensitiveWordsChecker::Instance().SetWords("坏蛋");
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* window = Open();
    auto* view = window->Ctrl();
    // A player who has already changed the name pays for the next change, which the popup shows as
    // cost state 1.
    Player::Me()->nameChanged = true;
    // One coin short: 199 is refused with error 801 and 200 is accepted, which pins the limit from
    // both sides.
    CurrencyDataManager::Instance().coin = 199;
    ASSERT_TRUE(Press(view->buttonChangePlayerName));
    EXPECT_TRUE(view->popupInputName->ActiveSelf());
    EXPECT_EQ(view->nameCostState->CurrentState(), 1);
    EXPECT_EQ(view->inputName->Text(), "me");
    view->inputName->SetText("newname");
    ASSERT_TRUE(Press(view->buttonOKInputName));
    EXPECT_THAT(ShownErrors(), ElementsAre("801"));
    // After a refusal the popup stays open, so the player can try again without typing the name
    // once more.
    EXPECT_TRUE(view->popupInputName->ActiveSelf());
    CurrencyDataManager::Instance().coin = 200;
    server.Expect(CmdCode::ChangePlayerName).Reply(0, Proto::CmdChangePlayerNameRspMsg());
    ASSERT_TRUE(Press(view->buttonOKInputName));
    EXPECT_FALSE(view->popupInputName->ActiveSelf());  // closed before the reply
    // The reply is empty, so the name now on the label is the one that was typed; the wait covers
    // the time until the answer comes.
    ASSERT_TRUE(host.RunUntilIo([&] { return view->textName->Text() == "newname"; }));

    ASSERT_TRUE(Press(view->buttonChangeSignature));
    view->inputSignature->SetText("a line");
    // The signature goes through its own popup and request, and its label too is filled from the
    // typed text after the empty reply.
    server.Expect(CmdCode::ChangeSignature).Reply(0, Proto::CmdChangeSignatureRspMsg());
    ASSERT_TRUE(Press(view->buttonOKInputSignature));
    ASSERT_TRUE(host.RunUntilIo([&] { return view->textSignature->Text() == "a line"; }));
}

// A word list that failed to load is loaded again when a name is next checked, and the name is
// checked then: a listed word is refused with error 9, a clean name is sent. While the list
// cannot be loaded the player is told so, not that the name holds a forbidden word.
TEST_F(UIPlayerSettingTest, ANameIsCheckedOnceTheWordListLoadsAgain) {
    // An address of this test's own, with no file behind it until one is added further down, so
    // the first load has to fail.
    const std::string address = "Assets/Data/DataTable/SensitiveWordsOfThisTest.txt";
    auto& checker = SensitiveWordsChecker::Instance();
    checker.address = address;
    game::LoaderList loaders;
    checker.AddLoaders(loaders);  // the login's step: the file is not there
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_TRUE(Run(loaders[0]->Load()));  // the login goes on
    // No search object means that no list is loaded; the load still reported success above, so the
    // checker's state is the only trace of the failure.
    EXPECT_EQ(checker.search, nullptr);
    const auto* missing = game::PropText::Get(game::ConstText::TEXT_SYSTEM_SENSITIVE_WORDS_MISSING);
    ASSERT_NE(missing, nullptr);
    // The recorded message port is given the table's text for this id, so the message shown can be
    // compared with the configured one.
    messages->texts[game::ConstText::TEXT_SYSTEM_SENSITIVE_WORDS_MISSING] = missing->text;

    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* view = Open()->Ctrl();
    ASSERT_TRUE(Press(view->buttonChangePlayerName));
    view->inputName->SetText("坏蛋王");
    ASSERT_TRUE(Press(view->buttonOKInputName));
    // Pressing OK first tries to load the list again, so the outcome comes some frames later and
    // has to be waited for.
    ASSERT_TRUE(host.RunUntil([&] { return !messages->Shown("message").empty(); }, 30));
    EXPECT_THAT(messages->Shown("message"), ElementsAre(missing->text));
    // The name does hold a listed word, but without a list that cannot be known, so error 9 must
    // not appear yet.
    EXPECT_TRUE(ShownErrors().empty());
    EXPECT_TRUE(view->popupInputName->ActiveSelf());

    // From here the file exists, and the same press that failed before loads it. The typed 坏蛋王
    // contains the listed 坏蛋, so it is refused with 9; for that match the line end after the word
    // must not count as part of it.
    host.MemoryAssets().Add(address, "坏蛋\r\n");
    ASSERT_TRUE(Press(view->buttonOKInputName));
    ASSERT_TRUE(host.RunUntil([&] { return !ShownErrors().empty(); }, 30));
    EXPECT_THAT(ShownErrors(), ElementsAre("9"));
    EXPECT_TRUE(view->popupInputName->ActiveSelf());
    view->inputName->SetText("好人");
    server.Expect(CmdCode::ChangePlayerName).Reply(0, Proto::CmdChangePlayerNameRspMsg());
    ASSERT_TRUE(Press(view->buttonOKInputName));
    ASSERT_TRUE(host.RunUntilIo([&] { return view->textName->Text() == "好人"; }));
    // Still the one message from the first attempt: once the list is there, neither the refusal
    // nor the accepted name brings it up again.
    EXPECT_EQ(messages->Shown("message").size(), 1u);
}

TEST_F(UIPlayerSettingTest, BoardMessagesRepliesAndChecks) {
    SensitiveWordsChecker::Instance().SetWords("坏蛋");
    // With 500 and 100 the newest message is later than the last look at the board, so opening the
    // tab has something to check.
    ASSERT_TRUE(LoadFriends(FriendReply({}, {}, 0, 500, 100)));
    auto* window = Open({"first"});
    auto* view = window->Ctrl();
    // The board's tab checks the messages that came since the last look.
    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 1));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::CheckMessage, 1));
    // Seeing the request go out is not enough: the check time must have caught up with the message
    // time, or the second visit to the tab further down would rightly check again.
    ASSERT_TRUE(host.RunUntilIo([] {
        return FriendDataManager::Instance().lastCheckMessageTime >= FriendDataManager::Instance().lastMessageTime;
    }));

    // The listed word stands behind another character, so the check has to find it inside the text
    // and not just at its start.
    view->inputChatNew->SetText("你坏蛋");
    // Puts the input area into state 0 by hand, so the test can tell a refusal, which leaves state
    // and text alone, from a finished entry, which moves it to state 1.
    view->chatState->SetCurrentState(0);
    ASSERT_TRUE(Press(view->buttonSendNew));
    EXPECT_THAT(ShownErrors(), ElementsAre("9"));
    EXPECT_EQ(view->inputChatNew->Text(), "你坏蛋");
    EXPECT_EQ(view->chatState->CurrentState(), 0);

    view->inputChatNew->SetText("");
    // An empty text is no error: it ends the entry, moving to state 1, and sends nothing.
    ASSERT_TRUE(Press(view->buttonSendNew));
    EXPECT_EQ(view->chatState->CurrentState(), 1);
    EXPECT_EQ(server.Count(CmdCode::LeaveMessage), 0);

    // Tapping a message answers its sender.
    ASSERT_TRUE(Press(BoardCell(view, 0)));
    // The tap takes the sender's id from the cell's message, and the placeholder then names that
    // sender.
    EXPECT_EQ(window->replyToId, 40);
    EXPECT_EQ(view->textInputPlaceHolder->Text(), TextUtils::GetText(1903, {"forty"}));
    view->inputChatNew->SetText("thanks");
    server.Expect(CmdCode::LeaveMessage).Reply(0, Proto::CmdLeaveMessageRspMsg());
    ASSERT_TRUE(Press(view->buttonSendNew));
    ASSERT_TRUE(host.RunUntilIo([&] { return view->chatList->ItemsSource.size() == 2; }));
    auto sent = Sent<Proto::CmdLeaveMessageReqMsg>(CmdCode::LeaveMessage).back();
    // The two ids differ in meaning: playerid is the owner of the board written on, here the
    // player's own 7, while replytoid is the person answered, 40.
    EXPECT_EQ(sent.playerid(), 7);
    EXPECT_EQ(sent.replytoid(), 40);
    // The server's reply is empty, so the new entry with its addressee's name is put together by
    // the client.
    EXPECT_EQ(FriendDataManager::Instance().messages->back()->replyToName, "forty");

    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 0));
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 1));  // already read: no second check
    // Lets outstanding requests finish first, so that a second check would show in the count.
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    EXPECT_EQ(server.Count(CmdCode::CheckMessage), 1);
    EXPECT_EQ(view->chatList->ItemsSource.size(), 2u);
}

TEST_F(UIPlayerSettingTest, RedeemBlocksInputAndClearsOnSuccessOnly) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* window = Open();
    auto* view = window->Ctrl();
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 2));
    ASSERT_TRUE(Press(view->buttonRedeemCode));  // empty: nothing sent
    EXPECT_EQ(server.Count(CmdCode::RedeemCode), 0);
    view->inputCode->SetText("GIFT-1");
    // Any code other than 0 is a failed request; here 3001 must leave the typed code in place.
    server.Expect(CmdCode::RedeemCode).Reply(3001, Proto::CmdRedeemCodeRspMsg());
    ASSERT_TRUE(Press(view->buttonRedeemCode));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::RedeemCode, 1));
    // The recorded calls show that input was blocked for the request, which keeps a second tap
    // from sending the code twice.
    EXPECT_TRUE(std::find(ui->calls.begin(), ui->calls.end(), "BlockInteractionNet") != ui->calls.end());
    EXPECT_EQ(view->inputCode->Text(), "GIFT-1");
    server.Expect(CmdCode::RedeemCode).Reply(0, Proto::CmdRedeemCodeRspMsg());
    // The code is not typed again: the text left from the failed attempt is sent once more, and
    // success alone clears the field.
    ASSERT_TRUE(Press(view->buttonRedeemCode));
    ASSERT_TRUE(host.RunUntilIo([&] { return view->inputCode->Text().empty(); }));
    EXPECT_EQ(Sent<Proto::CmdRedeemCodeReqMsg>(CmdCode::RedeemCode).back().code(), "GIFT-1");
}

TEST_F(UIPlayerSettingTest, LogoutRefusedThenCloseSavesTwice) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* view = Open()->Ctrl();
    // One expectation serves the whole test, which sees no save at the first close and two by the
    // end.
    server.Expect(CmdCode::SaveBattleSetting).Times(0).Reply(0, Proto::CmdSaveBattleSettingRspMsg());
    ASSERT_TRUE(Press(view->buttonClose));  // nothing changed: nothing saved
    EXPECT_EQ(server.Count(CmdCode::SaveBattleSetting), 0);
    // The first close ended that window, so the view is fetched again and the old pointer is not
    // used any more.
    view = OpenView<UIPlayerSetting>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    host.RunFrames(2);
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 2));
    // The box must start unticked, so that the single press turns it on and showhint is true in
    // the last request.
    ASSERT_FALSE(view->gameSetting->checkShowHint->Selected());
    ASSERT_TRUE(Press(view->gameSetting->checkShowHint));
    ASSERT_TRUE(Press(view->buttonLogout));
    ASSERT_FALSE(messages->dialogs.empty());
    // The dialog is left unanswered, so the logout does not go through and the close button can
    // still be pressed.
    EXPECT_EQ(messages->dialogs.back().kind, "confirm");  // refused: the window stays
    ASSERT_TRUE(Press(view->buttonClose));
    // Both saves belong to the time after the tick, since the count was still 0 at the first
    // close.
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::SaveBattleSetting, 2));
    EXPECT_TRUE(Sent<Proto::CmdSaveBattleSettingReqMsg>(CmdCode::SaveBattleSetting).back().showhint());
}

}  // namespace
