// The veteran account's mail, friends and chat against the sandbox, pressed where they are
// drawn: what the player sees changes as the press asks, and the server's next load agrees.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdCurrency.pb.h"
#include "CmdFriend.pb.h"
#include "CmdMail.pb.h"
#include "game/player/CurrencyDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendViews.h"
#include "game/social/UIFriend.h"
#include "game/social/UIMail.h"
#include "game/ui/UIMain.h"
#include "tests/game/e2e/SandboxTest.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;

// Ids 4 and 1 are the currencies that the load reply later carries as gold() and coin(). Both
// helpers read the client's own store, so a rise here shows that the client applied the change,
// and the load reply has to show that the server kept it.
int64_t Gold() { return game::CurrencyDataManager::Instance().GetCurrency(4); }
int64_t Coin() { return game::CurrencyDataManager::Instance().GetCurrency(1); }

// The first shown cell of `list` whose `label` reads `text`, or null.
template <class Cell, class List>
Cell* CellShowing(List& list, engine::Label* Cell::*label, const std::string& text) {
    // Only cells the list counts as visible are searched, so a row outside the view gives null
    // just as a missing row does. Cells of another type and cells without a label are skipped.
    for (auto* shown : list.VisibleCells())
        if (auto* cell = dynamic_cast<Cell*>(shown); cell && cell->*label && (cell->*label)->Text() == text) return cell;
    return nullptr;
}

using SandboxSocialTest = e2e::SandboxTest;

TEST_F(SandboxSocialTest, AMailsAttachmentIsTakenOnceAndTheCountsRiseByIt) {
    ASSERT_TRUE(BootToMainScreen());
    // The balances before the press are kept so that the checks compare a difference and hold
    // whatever amounts the account starts with.
    const int64_t gold = Gold();
    const int64_t coin = Coin();

    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonMail));
    auto* list = UntilShown<game::UIMailList>();
    ASSERT_NE(list, nullptr);
    auto* welcome = CellShowing(*list->mailList, &game::MailCell::textTitle, "欢迎来到本地服");
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(Press(welcome->button.Get()));
    auto* mail = UntilShown<game::UIMail>();
    ASSERT_NE(mail, nullptr);
    ASSERT_TRUE(Press(mail->buttonTakeAttachment));

    // The attachment was 100 子玉 and 5000 gold.
    ASSERT_TRUE(Until([&] { return Gold() == gold + 5000; }, 5000)) << "gold " << Gold();
    // The wait above watches gold alone and coin is then read once, so both currencies must have
    // been applied by the time gold has risen.
    EXPECT_EQ(Coin(), coin + 100);
    const auto load = NextLoad<Proto::CmdLoadCurrencyDataRspMsg>(CmdCode::LoadCurrencyData);
    EXPECT_EQ(load.gold(), gold + 5000);
    EXPECT_EQ(load.coin(), coin + 100);
    const auto mails = NextLoad<Proto::CmdLoadMailDataRspMsg>(CmdCode::LoadMailData);
    ASSERT_GT(mails.mails_size(), 0);
    // The reply is read at index 0, which relies on the welcome mail coming first there, while the
    // window's row was found by its title.
    EXPECT_TRUE(mails.mails(0).attachmenttaken());
    EXPECT_EQ(Count(CmdCode::TakeMailAttachment), 1);
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

TEST_F(SandboxSocialTest, AnAcceptedRequestBecomesAFriendAndStaysOne) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonFriend));
    auto* friends = UntilShown<game::UIFriend>();
    ASSERT_NE(friends, nullptr);
    // The count is taken before the accept, so the later checks need no fixed number of friends.
    const int before = friends->friendList->ItemCount();
    // The request tab (the one whose page holds the requests), then 新识's accept button.
    auto requestsShown = [&] { return friends->requestList->GetGameObject().ActiveInHierarchy(); };
    // Tabs are pressed in turn until the request page is active, so the test does not depend on
    // the tabs' order. The page is looked at before each press; the result of the last press is
    // judged by the assertion after the loop.
    for (auto& tab : friends->tabGroup->stateButtons) {
        if (requestsShown()) break;
        ASSERT_TRUE(Press(tab.Get()));
    }
    ASSERT_TRUE(requestsShown()) << "no tab shows the requests";
    auto* request = CellShowing(*friends->requestList, &game::FriendCell::textName, "新识");
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(Press(request->buttonAcceptFriend));

    // The wait is on the friend data; both lists are then read at once, so the window must have
    // followed the data without being reopened.
    ASSERT_TRUE(Until([&] { return game::FriendDataManager::Instance().IsFriend(10004); }, 5000));
    EXPECT_EQ(friends->friendList->ItemCount(), before + 1);
    EXPECT_EQ(CellShowing(*friends->requestList, &game::FriendCell::textName, "新识"), nullptr);
    const auto load = NextLoad<Proto::CmdLoadFriendDataRspMsg>(CmdCode::LoadFriendData);
    // Accepting has two halves on the server: the friend is added and the request is dropped.
    // Checking only one would let an account pass that keeps a friend and still lists the request.
    EXPECT_EQ(load.friends_size(), before + 1);
    for (const auto& left : load.requests()) EXPECT_NE(left.playerid(), 10004);
}

// The search window opens on players it suggests (the sandbox's world but friends and the
// player), 换一批 shows the others, and one of them is asked with 申请 and becomes a friend.
TEST_F(SandboxSocialTest, TheFriendSearchSuggestsPlayersWhenItOpens) {
    ASSERT_TRUE(BootToMainScreen());
    ASSERT_TRUE(Press(ViewOf<game::UIMain>()->buttonFriend));
    auto* friends = UntilShown<game::UIFriend>();
    ASSERT_NE(friends, nullptr);
    ASSERT_TRUE(Press(friends->buttonAddFriend_TabFriend));
    auto* search = UntilShown<game::UISearchFriend>();
    ASSERT_NE(search, nullptr);
    // The rows are read afresh at each call, because the refresh and the request both change them.
    // Inactive cells are left out, so the names are those on the screen.
    auto names = [&] {
        std::vector<std::string> shown;
        for (auto* cell : search->searchList->VisibleCells())
            if (auto* row = dynamic_cast<game::FriendCell*>(cell); row && row->GetGameObject().ActiveInHierarchy())
                shown.push_back(row->textName->Text());
        return shown;
    };
    ASSERT_TRUE(Until([&] { return !names().empty(); })) << "no player suggested";
    // ElementsAre compares the order as well as the names. This batch holds five and the refresh
    // below brings the other two.
    EXPECT_THAT(names(), testing::ElementsAre("寻路人", "晚风", "临渊", "拾光", "南枝"));

    ASSERT_TRUE(Press(search->buttonRefresh));
    // The whole list is compared, so the wait does not end while an old row remains or one of the
    // new ones is still absent.
    ASSERT_TRUE(Until([&] { return names() == std::vector<std::string>{"听雨", "青石"}; })) << testing::PrintToString(names());
    auto* rain = CellShowing(*search->searchList, &game::FriendCell::textName, "听雨");
    ASSERT_NE(rain, nullptr);
    ASSERT_TRUE(Press(rain->buttonRequestFriend));
    ASSERT_TRUE(Until([] { return game::FriendDataManager::Instance().IsFriend(10016); }));
    // The player just asked leaves the list and the other row stays, with no second refresh.
    EXPECT_THAT(names(), testing::ElementsAre("青石"));
    // The bodies are parsed from the requests recorded as sent, so this judges what went to the
    // server and not what the window holds.
    for (const auto& sent : Requests(CmdCode::SearchFriend)) {
        Proto::CmdSearchFriendReqMsg req;
        ASSERT_TRUE(req.ParseFromArray(sent.body.data(), static_cast<int>(sent.body.size())));
        EXPECT_EQ(req.keyword(), "");
    }
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
    EXPECT_FALSE(NoticeShows("参数错误"));
}

}  // namespace
