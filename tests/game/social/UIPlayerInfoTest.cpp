// Another player's card: the opening page, the friend buttons, the board and deleting a friend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/social/PlayerLogic.h"
#include "game/social/UIPlayerInfo.h"
#include "game/ui/SensitiveWordsChecker.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Checks the card of another player, from the request that opens it to what its buttons do.
// OpenCard queues the replies for the profile and the board, lets PlayerLogic open the window and
// waits for both to arrive. Whether the player is in the friend list loaded beforehand decides
// which friend buttons show, and openMessage decides the starting tab: 0 is the board, 1 the
// profile.
class UIPlayerInfoTest : public SocialWindowTest {
protected:
    UIPlayerInfo* OpenCard(int64_t playerId, bool openMessage, int32_t assistHeroId = 0) {
        Proto::CmdLoadPlayerInfoRspMsg card;
        auto* data = card.mutable_data();
        data->set_playerid(playerId);
        data->set_name("other");
        data->set_level(33);
        data->set_avatar(1002);
        data->set_assistheroid(assistHeroId);
        data->set_assistherolevel(20);
        // Both replies are queued before the call, because opening the card sends the requests.
        // The board reply holds one message, the count the tests start from.
        server.Expect(CmdCode::LoadPlayerInfo).Reply(0, card);
        Proto::CmdLoadMessagesRspMsg board;
        board.add_messages()->set_message("on their board");
        server.Expect(CmdCode::LoadMessages).Reply(0, board);
        if (!Run(PlayerLogic::Instance().OpenPlayerInfo(playerId, openMessage))) return nullptr;
        if (!host.RunUntil([] { return Manager().IsLoaded<UIPlayerInfo>(); }, 30)) return nullptr;
        auto* card_ = Manager().GetUI<UIPlayerInfo>();
        // The window can be loaded before its board is, so the card is handed out only when
        // friendMessages is set. A null result means that one of the three waits failed.
        if (!host.RunUntilIo([&] { return card_->friendMessages != nullptr; })) return nullptr;
        return card_;
    }
};

TEST_F(UIPlayerInfoTest, AFriendsCardFromItsMessageButtonOpensOnTheBoard) {
    // The friend list must be loaded before the card opens; 42 being in it is what makes the
    // message and delete buttons visible.
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(42)})));
    auto* card = OpenCard(42, true, 1003);
    auto* view = card->Ctrl();
    EXPECT_EQ(view->tabGroup->SelectedIndex(), 0);
    EXPECT_EQ(view->tabState->CurrentState(), 0);
    EXPECT_FALSE(PlayerLogic::Instance().sendMessageFlag);  // read once
    EXPECT_EQ(view->textLevel->Text(), "等级：33");
    EXPECT_EQ(view->textId->Text(), "编号：42");
    // Hero 1003 as assist puts this at state 1; a card opened with the default id 0 shows state 0,
    // as the next test checks.
    EXPECT_EQ(view->assist.assistState->CurrentState(), 1);
    EXPECT_TRUE(view->buttonMessage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->buttonDeleteFriend->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->chatList->ItemsSource.size(), 1u);
    EXPECT_EQ(Sent<Proto::CmdLoadMessagesReqMsg>(CmdCode::LoadMessages).back().playerid(), 42);

    // Deleting, on the profile page, after the confirm hides both buttons; the card stays.
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 1));
    ASSERT_TRUE(Press(view->buttonDeleteFriend));
    ASSERT_FALSE(messages->dialogs.empty());
    // The reply is queued before the dialog is confirmed, since confirming is what sends the
    // deletion.
    server.Expect(CmdCode::DeleteFriend).Reply(0, Proto::CmdDeleteFriendRspMsg());
    // Runs the confirm's callback directly, in place of a tap on the dialog.
    messages->dialogs.back().ok();
    ASSERT_TRUE(host.RunUntilIo([&] { return !view->buttonMessage->GetGameObject().ActiveSelf(); }));
    EXPECT_FALSE(view->buttonDeleteFriend->GetGameObject().ActiveSelf());
    EXPECT_NE(Manager().GetUI<UIPlayerInfo>(), nullptr);
}

TEST_F(UIPlayerInfoTest, AStrangersCardOpensOnTheProfileAndCanStillBeWrittenTo) {
    // The checker gets a word list here, so that the message typed below can be checked without
    // loading one.
    SensitiveWordsChecker::Instance().SetWords("坏蛋");
    // An empty friend list makes player 50 a stranger, which hides the message button but leaves
    // the board usable.
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    ASSERT_NO_FATAL_FAILURE(LoadMe(7));
    auto* card = OpenCard(50, false);
    auto* view = card->Ctrl();
    EXPECT_EQ(view->tabGroup->SelectedIndex(), 1);
    EXPECT_FALSE(view->buttonMessage->GetGameObject().ActiveSelf());
    EXPECT_EQ(view->assist.assistState->CurrentState(), 0);

    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 0));
    host.RunFrames(2);
    // The pool can hold empty references and cells that are not shown, so a cell must exist, be
    // visible and have index 0 before it is pressed.
    FriendMessageCell* first = nullptr;
    for (const auto& ref : view->chatList->Pool())
        if (auto* cell = static_cast<FriendMessageCell*>(ref.Get()); cell && cell->IsVisible() && cell->Index == 0) first = cell;
    ASSERT_TRUE(Press(first));  // answers that message
    view->inputChatNew->SetText("hi there");
    server.Expect(CmdCode::LeaveMessage).Reply(0, Proto::CmdLeaveMessageRspMsg());
    ASSERT_TRUE(Press(view->buttonSendNew));
    // The reply carries no message, so the second entry is the one the client adds to the card's
    // board itself after a successful answer.
    ASSERT_TRUE(host.RunUntilIo([&] { return card->friendMessages->size() == 2; }));
    // The message goes to the card's owner, 50, even though it answers an entry on that board.
    EXPECT_EQ(Sent<Proto::CmdLeaveMessageReqMsg>(CmdCode::LeaveMessage).back().playerid(), 50);
    EXPECT_EQ(view->chatState->CurrentState(), 1);
    EXPECT_EQ(view->chatList->ItemsSource.size(), 2u);
    EXPECT_EQ(FriendDataManager::Instance().messages, nullptr);  // the own board is untouched
}

TEST_F(UIPlayerInfoTest, TheCardKeepsItsOwnRecordWhenAnotherLoads) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* card = OpenCard(60, false);
    Proto::CmdLoadPlayerInfoRspMsg other;
    other.mutable_data()->set_playerid(61);
    // The second profile is loaded while the first card is open. PlayerLogic's shared record moves
    // on to 61, but the open window keeps its own copy of 60, so its buttons go on acting for the
    // player it shows.
    server.Expect(CmdCode::LoadPlayerInfo).Reply(0, other);
    ASSERT_TRUE(Run(PlayerLogic::Instance().OpenPlayerInfo(61, false)));
    EXPECT_EQ(PlayerLogic::Instance().playerInfo.playerid(), 61);
    EXPECT_EQ(card->info.playerid(), 60);
    EXPECT_EQ(Manager().GetUI<UIPlayerInfo>(), card);
}

}  // namespace
