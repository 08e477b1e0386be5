// The friend window, the search window, the add-friend prompt and the board cells, pressed
// where they are drawn.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player/CurrencyDataManager.h"
#include "game/social/FriendLogic.h"
#include "game/social/SocialRegister.h"
#include "game/social/UIFriend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "game/ui/RedDotRoot.h"
#include "tests/game/social/SocialTestSupport.h"
#include "tests/support/PortStandIns.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Opens the friend windows in the full window root and works them as a player would. Each test
// queues the server's answers, loads the friend list, opens a window and presses buttons at their
// drawn place; the reply changes the friend data, and the lists are read back through their
// visible cells. Shown and CellOf do that reading by player id. Because a reply arrives some
// frames after the press, tests wait for the list to change instead of checking at once.
class UIFriendTest : public SocialWindowTest {
protected:
    // Returns the ids in the order of the visible cells, so it checks the order as well as the
    // content. Rows scrolled out of view are not included, which is why the lists in these tests
    // are short.
    static std::vector<int64_t> Shown(FriendGridView* grid) {
        std::vector<int64_t> ids;
        for (auto* c : grid->VisibleCells()) ids.push_back(static_cast<FriendCell*>(c)->friend_.playerId);
        return ids;
    }
    // Returns null when no visible cell shows the player. One test below waits for that null as
    // the sign that a row has left the list.
    static FriendCell* CellOf(FriendGridView* grid, int64_t id) {
        for (auto* c : grid->VisibleCells())
            if (static_cast<FriendCell*>(c)->friend_.playerId == id) return static_cast<FriendCell*>(c);
        return nullptr;
    }
    static Proto::CmdSearchFriendRspMsg Found(std::initializer_list<int64_t> ids) {
        Proto::CmdSearchFriendRspMsg reply;
        for (int64_t id : ids) *reply.add_friends() = FriendData(id);
        return reply;
    }
};

TEST_F(UIFriendTest, TheWindowShowsFriendsGiftsRequestsAndCounts) {
    // The badge nodes are registered before the badge root is initialised. The root is a single
    // instance shared between tests, so the test clears it at its end.
    SocialRegister::RegisterBadgeNodes();
    // The flags are received, sent, taken. Friend 5 has a gift waiting and friend 6 has none, so
    // only 5 reaches the gift list; both were already sent one, so the send-all button is hidden.
    ASSERT_TRUE(LoadFriends(FriendReply({WithGift(FriendData(5, true), true, true, false), WithGift(FriendData(6), false, true, false)},
                                        {FriendData(20)})));
    CurrencyDataManager::Instance().friendPoint = 35;
    RedDotRoot::Instance().Init();
    auto* window = OpenLoaded<UIFriend>();
    ASSERT_NE(window, nullptr);
    host.RunFrames(2);
    auto* view = window->Ctrl();
    EXPECT_EQ(view->textFriendNum->Text(), "好友数：2/100");
    EXPECT_EQ(view->textFriendPoint->Text(), "友情点：35");
    EXPECT_THAT(Shown(view->friendList), ElementsAre(5, 6));
    // The gift and request lists are already filled although the window opens on the friend page
    // and their tabs have not been pressed.
    EXPECT_THAT(Shown(view->giftList), ElementsAre(5));
    EXPECT_THAT(Shown(view->requestList), ElementsAre(20));
    EXPECT_FALSE(view->noFriend->ActiveSelf());
    EXPECT_FALSE(view->buttonSendAllGift->GetGameObject().ActiveSelf());  // every friend was sent one
    EXPECT_TRUE(view->buttonTakeAllGift->GetGameObject().ActiveSelf());
    EXPECT_EQ(CellOf(view->giftList, 5)->takeGiftState->CurrentState(), 0);
    // Friend 6 is offline with a last logout time of 0, which lies far enough back to get the
    // longest wording.
    EXPECT_EQ(CellOf(view->friendList, 6)->textState->Text(), "3天以上");
    EXPECT_EQ(CellOf(view->friendList, 5)->textState->Text(), "在线");
    // Online reads apart from a time since the last logout.
    EXPECT_EQ(CellOf(view->friendList, 5)->textState->color, FriendCell::ONLINE_COLOUR);
    EXPECT_EQ(CellOf(view->friendList, 6)->textState->color, FriendCell::OFFLINE_COLOUR);
    // The page names the friend count once and offers one add-friend button.
    auto shown = [&](const std::string& prefix) {
        int count = 0;
        for (auto* label : window->PanelRoot()->GetComponentsInChildren<engine::Label>())
            count += label->GetGameObject().ActiveInHierarchy() && label->Text().rfind(prefix, 0) == 0;
        return count;
    };
    EXPECT_EQ(shown("好友数"), 1);
    int addButtons = 0;
    for (auto* button : window->PanelRoot()->GetComponentsInChildren<engine::Button>())
        addButtons += button->GetGameObject().ActiveInHierarchy() && button->GetGameObject().Name().rfind("buttonAddFriend", 0) == 0;
    EXPECT_EQ(addButtons, 1);

    // Tabs set the page and the title; the open keeps the template's.
    EXPECT_EQ(view->tabGroup->SelectedIndex(), 2);
    EXPECT_EQ(view->tabState->CurrentState(), 2);
    EXPECT_TRUE(view->friendList->GetGameObject().ActiveInHierarchy());
    // Tab 0 is the request page, tab 1 the gift page and tab 2 the friend page; the page state
    // takes the same number as the tab.
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 0));
    EXPECT_EQ(view->textTitle->Text(), "结义帖");
    EXPECT_EQ(view->tabState->CurrentState(), 0);
    EXPECT_TRUE(view->requestList->GetGameObject().ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 1));
    EXPECT_EQ(view->textTitle->Text(), "领取礼物");
    EXPECT_FALSE(view->requestList->GetGameObject().ActiveInHierarchy());

    // Take all: the gift leaves the gift list, the cell shows it taken.
    Proto::CmdTakeAllGiftRspMsg taken;
    // The reply names the friends whose gifts were taken, so friend 5 must be listed for the gift
    // list to empty.
    taken.add_takefriendids(5);
    server.Expect(CmdCode::TakeAllGift).Reply(0, taken);
    ASSERT_TRUE(Press(view->buttonTakeAllGift));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->giftList).empty(); }));
    EXPECT_TRUE(view->noGift->ActiveSelf());

    // Accepting from a request cell moves the player into the friends.
    server.Expect(CmdCode::AcceptFriend).Reply(0, Proto::CmdAcceptFriendRspMsg());
    ASSERT_NO_FATAL_FAILURE(PressTab(view->tabGroup, 0));
    ASSERT_TRUE(Press(CellOf(view->requestList, 20)->buttonAcceptFriend));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->requestList).empty(); }));
    // Two loaded friends plus the accepted player 20. The accept reply has an empty body, so the
    // client moves the player over from its own request list.
    EXPECT_EQ(view->textFriendNum2->Text(), "好友数：3/100");
    EXPECT_TRUE(view->noRequest->ActiveSelf());
    EXPECT_FALSE(view->buttonAcceptAll->GetGameObject().ActiveSelf());
    RedDotRoot::Instance().Clear();
}

TEST_F(UIFriendTest, AnEmptyFriendListAndSendingToAll) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    auto* view = OpenView<UIFriend>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->noFriend->ActiveSelf());
    EXPECT_TRUE(view->noGift->ActiveSelf());
    // Hidden here for another reason than in the test above: there is no friend to send to.
    EXPECT_FALSE(view->buttonSendAllGift->GetGameObject().ActiveSelf());

    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(1), FriendData(2)})));
    // Fired by hand so that the open window reads the newly loaded list.
    Events::OnFriendChanged.Fire();
    EXPECT_TRUE(view->buttonSendAllGift->GetGameObject().ActiveSelf());
    // A cell refreshed many times still sends one request per tap.
    for (int i = 0; i < 5; ++i) Events::OnFriendChanged.Fire();
    server.Expect(CmdCode::SendGift).Reply(0, Proto::CmdSendGiftRspMsg());
    ASSERT_TRUE(Press(CellOf(view->friendList, 1)->buttonSendGift));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::SendGift, 1));
    // If every refresh attached one more click handler to the cell, this single tap would have
    // sent several requests.
    EXPECT_EQ(server.Count(CmdCode::SendGift), 1);
    server.Expect(CmdCode::SendAllGift).Reply(0, Proto::CmdSendAllGiftRspMsg());
    ASSERT_TRUE(Press(view->buttonSendAllGift));
    ASSERT_TRUE(host.RunUntilIo([&] { return !view->buttonSendAllGift->GetGameObject().ActiveSelf(); }));
    // The reply lists nobody, yet both friends count as sent afterwards.
    for (int64_t id : {1, 2}) EXPECT_EQ(CellOf(view->friendList, id)->sendGiftState->CurrentState(), 1);
}

TEST_F(UIFriendTest, SearchSuggestsThenRequestsOneOrAll) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    // Queued before the window opens, because opening it already sends a search with an empty
    // keyword and shows the answer as suggestions.
    server.Expect(CmdCode::SearchFriend).Reply(0, Found({31, 32, 33}));
    auto* window = OpenLoaded<UISearchFriend>();
    ASSERT_NE(window, nullptr);
    auto* view = window->Ctrl();
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).size() == 3; }));
    EXPECT_EQ(Sent<Proto::CmdSearchFriendReqMsg>(CmdCode::SearchFriend).back().keyword(), "");
    EXPECT_EQ(view->textFriendNum->Text(), "好友数：0/100");

    // Refused: the player stays in the list; taken: the player leaves it.
    server.Expect(CmdCode::RequestFriend).Reply(7, Proto::CmdRequestFriendRspMsg());
    ASSERT_TRUE(Press(CellOf(view->searchList, 32)->buttonRequestFriend));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::RequestFriend, 1));
    // An unchanged list proves nothing until the refusal has been handled, so the test waits until
    // no call is pending and then gives the window two frames.
    ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    host.RunFrames(2);
    EXPECT_EQ(Shown(view->searchList).size(), 3u);
    server.Expect(CmdCode::RequestFriend).Reply(0, Proto::CmdRequestFriendRspMsg());
    ASSERT_TRUE(Press(CellOf(view->searchList, 32)->buttonRequestFriend));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).size() == 2; }));

    view->inputKeyword->SetText("ab");
    server.Expect(CmdCode::SearchFriend).Reply(0, Found({40}));
    ASSERT_TRUE(Press(view->buttonSearch));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList) == std::vector<int64_t>{40}; }));
    // Typed but never searched for. The refresh must repeat ab, the keyword of the last search,
    // and not read the field again.
    view->inputKeyword->SetText("typed later");
    server.Expect(CmdCode::SearchFriend).Reply(0, Found({41, 42}));
    ASSERT_TRUE(Press(view->buttonRefresh));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).size() == 2; }));
    EXPECT_EQ(Sent<Proto::CmdSearchFriendReqMsg>(CmdCode::SearchFriend).back().keyword(), "ab");  // the last keyword

    // Times(0) does not forbid the request here; it lets this one reply answer both requests that
    // follow.
    server.Expect(CmdCode::RequestFriend).Times(0).Reply(0, Proto::CmdRequestFriendRspMsg());
    // Asking everyone is followed by a new search, and this empty answer is what clears the list.
    server.Expect(CmdCode::SearchFriend).Reply(0, Found({}));
    ASSERT_TRUE(Press(view->buttonRequestAll));
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).empty(); }));
    auto requests = Sent<Proto::CmdRequestFriendReqMsg>(CmdCode::RequestFriend);
    // Player 32 was asked twice, once refused and once accepted, so the two from the request-all
    // button are at index 2 and 3.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].playerid(), 41);
    EXPECT_EQ(requests[3].playerid(), 42);
}

TEST_F(UIFriendTest, AFullFriendListSendsNoRequest) {
    auto reply = FriendReply({});
    // Exactly 100 friends, the limit shown in the count label, so the next request is already one
    // too many.
    for (int i = 0; i < 100; ++i) *reply.add_friends() = FriendData(1000 + i);
    ASSERT_TRUE(LoadFriends(reply));
    server.Expect(CmdCode::SearchFriend).Times(0).Reply(0, Found({31, 32}));
    auto* view = OpenView<UISearchFriend>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).size() == 2; }));
    EXPECT_EQ(view->textFriendNum->Text(), "好友数：100/100");
    ASSERT_TRUE(Press(CellOf(view->searchList, 31)->buttonRequestFriend));
    ASSERT_TRUE(Press(view->buttonRequestAll));
    // The first search came from opening the window and the second follows the request-all press.
    // Once both were seen, any friend request from these presses would have been counted too.
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::SearchFriend, 2));
    EXPECT_EQ(server.Count(CmdCode::RequestFriend), 0);
    // One error for each press: the request-all button complains once, not once for each of the
    // two rows.
    EXPECT_THAT(ShownErrors(), ElementsAre("1901", "1901"));
}

TEST_F(UIFriendTest, ThePromptAsksTheLastAssistPlayerOnce) {
    bool askEnd = false;
    // Stands in for the battle code, which supplies the last helper and the points earned and is
    // told when the question has been answered. The last hook writes to a local variable, so it is
    // only good during this test.
    auto& hooks = testsupport::StandIn<game::SocialBattleFlowPort>();
    hooks.lastAssistPlayer = [] { return AssistPlayerInfo{88, "helper", 30, 1001, 12}; };
    hooks.lastFriendPoint = [] { return 2; };
    hooks.setAddFriendAskEnd = [&](bool v) { askEnd = v; };
    auto* view = OpenView<UIAddFriendConfirm>();
    ASSERT_NE(view, nullptr);
    // Two friend points were earned, so the line about them is shown; the second round returns 0
    // and expects it hidden.
    EXPECT_TRUE(view->textContent->GetGameObject().ActiveSelf());
    server.Expect(CmdCode::RequestFriend).Reply(0, Proto::CmdRequestFriendRspMsg());
    ASSERT_TRUE(Press(view->buttonOK));
    ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::RequestFriend, 1));
    EXPECT_EQ(Sent<Proto::CmdRequestFriendReqMsg>(CmdCode::RequestFriend).back().playerid(), 88);
    EXPECT_TRUE(askEnd);
    EXPECT_EQ(Manager().GetUI<UIAddFriendConfirm>(), nullptr);

    // Reset because accepting has already set it; otherwise the check after cancelling would pass
    // by itself.
    askEnd = false;
    hooks.lastFriendPoint = [] { return 0; };
    view = OpenView<UIAddFriendConfirm>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->textContent->GetGameObject().ActiveSelf());
    ASSERT_TRUE(Press(view->buttonCancel));
    EXPECT_TRUE(askEnd);
    // Still the one request from the first round: cancelling ends the question without asking the
    // player.
    EXPECT_EQ(server.Count(CmdCode::RequestFriend), 1);
}

TEST_F(UIFriendTest, BoardCellsShowRepliesAndSizeTheirBubble) {
    engine::GameObject& canvas = driver.Canvas();
    engine::GameObject& object = driver.Box("cell", canvas, {0, 0}, {990, 300});
    auto& cell = object.AddComponent<FriendMessageCell>();
    auto builder = ViewBinder::Builder(object);
    // The cell is made by hand without a window, so it has to be bound to its view before
    // UpdateContent writes into its labels.
    cell.Bind(builder);
    FriendMessage reply;
    reply.name = "<i>n</i>";
    reply.message = "ok";
    reply.replyToId = 3;
    reply.replyToName = "three";
    reply.sendTime = 1767225600000;
    cell.UpdateContent(reply);
    // A reply is worded through a text table entry that takes the name of the player answered
    // first and the message second.
    EXPECT_EQ(FriendMessageCell::ContentText(reply), TextUtils::GetText(1904, {"three", "ok"}));
    EXPECT_EQ(cell.textName->Text(), engine::EscapeRichText("<i>n</i>"));
    EXPECT_EQ(cell.textSendTime->Text().size(), 10u);  // yyyy-MM-dd
    const engine::Vec2 text = cell.textContent->GetPreferredSize(cell.baseWidth);
    // The bubble follows the text until the text reaches the base width, then stays at that width
    // plus 131 for its borders.
    EXPECT_FLOAT_EQ(cell.bubbleBg->SizeDelta().x, std::min(text.x, cell.baseWidth) + 131);
    EXPECT_FLOAT_EQ(cell.GetHeightOf(reply), text.y + 140);
    FriendMessage wide;
    // Far wider than one row, so this takes the capped side of the width rule.
    wide.message = std::string(300, 'w');
    cell.UpdateContent(wide);
    EXPECT_LE(cell.bubbleBg->SizeDelta().x, cell.baseWidth + 131);
}

}  // namespace

// The search window as a player reaches it from the friend window, on a tall and on a wide
// screen: the keyword typed into the drawn field is what the search sends, and each row's
// request button, pressed where it is drawn, asks for that row's player.
TEST_F(UIFriendTest, EveryRowOfTheSearchTakesItsRequestWhereItIsDrawn) {
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(5)})));
    for (engine::Vec2 size : {engine::Vec2{1242, 2208}, engine::Vec2{1536, 2048}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        host.Screen().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        // The canvas is the 1242 × 2208 reference expanded to the screen.
        const float unitsToPixels = std::min(size.x / 1242.0f, size.y / 2208.0f);
        // The server's counts run on through both screen sizes, so each round compares against the
        // count it started with.
        const int searches = server.Count(CmdCode::SearchFriend), requests = server.Count(CmdCode::RequestFriend);
        auto* friends = OpenView<UIFriend>();
        ASSERT_NE(friends, nullptr);
        // Has to be queued before the press, since the search window asks for suggestions as soon
        // as it opens.
        server.Expect(CmdCode::SearchFriend).Reply(0, Found({31, 32}));
        ASSERT_TRUE(Press(friends->buttonAddFriend_TabFriend));
        ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<UISearchFriend>(); }, 30));
        auto* view = Manager().GetUI<UISearchFriend>()->Ctrl();
        ASSERT_NO_FATAL_FAILURE(WaitSent(CmdCode::SearchFriend, searches + 1));

        server.Expect(CmdCode::SearchFriend).Reply(0, Found({41, 42, 43, 44, 45, 46}));
        // The press gives the field the focus; the typed text goes to whichever field holds it.
        ASSERT_TRUE(Press(view->inputKeyword));
        driver.Type("ab");
        ASSERT_TRUE(Press(view->buttonSearch));
        ASSERT_TRUE(host.RunUntilIo([&] { return Shown(view->searchList).size() == 6; }));
        EXPECT_EQ(Sent<Proto::CmdSearchFriendReqMsg>(CmdCode::SearchFriend).back().keyword(), "ab");

        // Last row first, so every press finds its row where the list drew it.
        for (int64_t id : {46, 45, 44, 43, 42, 41}) {
            SCOPED_TRACE(id);
            FriendCell* row = CellOf(view->searchList, id);
            ASSERT_NE(row, nullptr);
            server.Expect(CmdCode::RequestFriend).Reply(0, Proto::CmdRequestFriendRspMsg());
            // A button with an empty rectangle still takes a press at its one point; a finger
            // needs a target of 120 × 120.
            const engine::Rect drawn = engine::RectOf(row->buttonRequestFriend->GetGameObject())->WorldRect();
            EXPECT_GE(std::min(drawn.width, drawn.height), 119.0f * unitsToPixels);  // 120, less rounding
            ASSERT_TRUE(Press(row->buttonRequestFriend));
            // Waits for the row to go before the next press, so that each tap meets a settled
            // list.
            ASSERT_TRUE(host.RunUntilIo([&] { return CellOf(view->searchList, id) == nullptr; }));
            EXPECT_EQ(Sent<Proto::CmdRequestFriendReqMsg>(CmdCode::RequestFriend).back().playerid(), id);
        }
        // Six rows, six requests: no press reached a neighbouring row or was sent twice.
        EXPECT_EQ(server.Count(CmdCode::RequestFriend), requests + 6);
        // Both windows are closed so that the next size opens and lays them out afresh.
        Manager().CloseUI<UISearchFriend>();
        Manager().CloseUI<UIFriend>();
        host.RunFrames(2);
    }
}
