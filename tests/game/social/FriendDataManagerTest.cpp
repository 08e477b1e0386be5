// The friend copy: the join's load, the friend order and last-seen texts, the six pushes, the
// day-change reload, the board load and logout.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/TimeUtils.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Exercises the client's copy of the friend data: a load replaces it, pushes patch it and fire
// events, and logout empties it. Each test first loads a scripted reply, then pushes or reloads
// and compares the copy with the event names the spy collected. Two rules run through them: a
// failed or late load leaves the copy untouched, and before a load or after logout the lists are
// null rather than empty.
class FriendDataManagerTest : public SocialTest {
protected:
    FriendDataManager& data() { return FriendDataManager::Instance(); }
    static std::vector<int64_t> Ids(const std::vector<Friend>& list) {
        std::vector<int64_t> ids;
        for (const auto& f : list) ids.push_back(f.playerId);
        return ids;
    }
    // Dereferences the request list, so it may be called only while a load is in place.
    std::vector<int64_t> RequestIds() {
        std::vector<int64_t> ids;
        for (const auto& f : *data().Requests()) ids.push_back(f.playerId);
        return ids;
    }
};

TEST_F(FriendDataManagerTest, TheLoadFillsTheCopyWithoutBodyAndWithoutEvents) {
    EXPECT_EQ(data().Friends(), nullptr);
    auto dup = FriendData(5);
    dup.set_name("later");
    // The reply's numbers are, in order, the gifts taken, the time of the newest board message and
    // the time of the last check. Friends are keyed by id, so three records make two friends,
    // whereas requests form a plain list and keep both entries for 20.
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(5), FriendData(9), dup}, {FriendData(20), FriendData(20)}, 4, 900, 800)));
    ASSERT_NE(data().Friends(), nullptr);
    EXPECT_EQ(data().FriendCount(), 2);
    EXPECT_EQ(data().FindFriend(5)->name, "later");  // a repeated id keeps the later record
    EXPECT_THAT(RequestIds(), ElementsAre(20, 20));
    EXPECT_EQ(data().takeGiftTimes, 4);
    EXPECT_EQ(data().lastMessageTime, 900);
    EXPECT_EQ(data().lastCheckMessageTime, 800);
    // The load itself is silent; a caller that wants listeners told has to fire the event, as the
    // day change does.
    EXPECT_TRUE(spy.Names().empty());
    auto sent = server.Received();
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().hasBody);

    // A refused load keeps the copy.
    EXPECT_FALSE(LoadFriends(FriendReply({}), 3));
    EXPECT_EQ(data().FriendCount(), 2);
}

TEST_F(FriendDataManagerTest, OnlineByIdThenMostRecentLogout) {
    const int64_t now = TimeUtils::GetTimeStamp();
    // Online friends come first by id: 2, 3, 7. The others follow by logout time, newest first: 8
    // just now, 4 ten minutes ago, 1 two days ago. The input is shuffled so that neither part is
    // in order by chance.
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(7, true), FriendData(3, true), FriendData(4, false, now - 600000),
                                         FriendData(1, false, now - 2 * 86400000LL), WithGift(FriendData(8, false, now), true, false, false),
                                         WithGift(FriendData(2, true), true, false, true)})));
    EXPECT_THAT(Ids(data().GetFriendList()), ElementsAre(2, 3, 7, 8, 4, 1));
    // Friends 8 and 2 both have a gift, but 2 has already taken it.
    EXPECT_THAT(Ids(data().GetGiftFriendList()), ElementsAre(8));  // taken gifts are not listed
}

TEST_F(FriendDataManagerTest, LastSeenTexts) {
    const int64_t now = 1'000'000'000'000;
    // Times are in milliseconds. The rows stand in pairs on both sides of each limit: 59999 is
    // still under a minute and 60000 is one; 259199999 is two full days and 259200000 is three.
    struct Case {
        int64_t ago;
        const char* text;
    // clang-format off
    } cases[] = {{59999, "不到1分钟"},          {60000, "1分钟"},     {3599999, "59分钟"},   {3600000, "1小时"},
                 {86399999, "23小时"},         {86400000, "1天"},    {259199999, "2天"},    {259200000, "3天以上"},
                 {-5000, "不到1分钟"},          {now, "3天以上"}};
    // clang-format on
    for (const auto& c : cases) {
        Friend f;
        f.lastLogoutTime = now - c.ago;
        EXPECT_EQ(FriendDataManager::LastSeenText(f, now), c.text) << c.ago;
    }
    // The online flag wins over the logout time, which is left at its default here.
    Friend online;
    online.online = true;
    EXPECT_EQ(FriendDataManager::LastSeenText(online, now), "在线");
    Friend far;
    far.lastLogoutTime = INT64_MIN;  // saturates rather than wrapping
    // INT64_MAX minus INT64_MIN does not fit in 64 bits. A wrapped result would be negative and
    // read as under a minute.
    EXPECT_EQ(FriendDataManager::LastSeenText(far, INT64_MAX), "3天以上");
}

TEST_F(FriendDataManagerTest, RequestAndFriendPushes) {
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(5)}, {FriendData(30)})));
    Proto::CmdPushFriendRequestRspMsg request;
    *request.mutable_friend_() = FriendData(30);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushFriendRequest, request));
    EXPECT_THAT(RequestIds(), ElementsAre(30, 30));  // a second request is appended
    // RemoveRequest works on the copy only and fires nothing, as the event list at the end shows.
    data().RemoveRequest(30);
    EXPECT_THAT(RequestIds(), ElementsAre(30));  // only the first goes

    Proto::CmdPushAddFriendRspMsg add;
    *add.mutable_friend_() = FriendData(30, true);
    // The new friendship also clears the request from the same player, under the single
    // OnFriendChanged event.
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushAddFriend, add));
    EXPECT_TRUE(data().IsFriend(30));
    EXPECT_TRUE(data().Requests()->empty());
    auto again = FriendData(5);
    again.set_name("renamed");
    *add.mutable_friend_() = again;
    // A push for someone who is already a friend replaces the record instead of adding a second
    // one.
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushAddFriend, add));
    EXPECT_EQ(data().FindFriend(5)->name, "renamed");

    Proto::CmdPushDeleteFriendRspMsg del;
    del.set_playerid(5);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushDeleteFriend, del));
    EXPECT_FALSE(data().IsFriend(5));
    // One event for each of the four pushes, and none for the direct RemoveRequest call.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendRequestChanged", "OnFriendChanged", "OnFriendChanged", "OnFriendChanged"));
}

TEST_F(FriendDataManagerTest, GiftPushesAndTheTakeCounter) {
    // The three flags are a gift received, a gift sent and the received gift taken. Friend 5
    // starts with a taken gift, so the push has to reset that flag for the gift to wait again.
    ASSERT_TRUE(LoadFriends(FriendReply({WithGift(FriendData(5), true, false, true)})));
    Proto::CmdPushGiftRspMsg gift;
    gift.set_playerid(5);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushGift, gift));
    EXPECT_TRUE(data().FindFriend(5)->GiftWaiting());  // taken before, waiting again
    gift.set_playerid(77);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushGift, gift));  // no friend: skipped
    Proto::CmdPushTakeGiftTimesRspMsg times;
    times.set_takegifttimes(30);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushTakeGiftTimes, times));
    EXPECT_EQ(data().takeGiftTimes, 30);
    // Three pushes but two events: the gift from the unknown id 77 changes nothing and stays
    // silent.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendChanged", "OnFriendChanged"));
}

TEST_F(FriendDataManagerTest, NewMessagesReachTheBoardOnlyOnceItIsLoaded) {
    // Newest message and last check are both 100, so nothing is unread at the start.
    ASSERT_TRUE(LoadFriends(FriendReply({}, {}, 0, 100, 100)));
    // Puts the device clock far ahead of the loaded times, so that a time taken from it would
    // stand out.
    host.Clock().SetUtcMs(1'800'000'000'000);
    const int64_t before = TimeUtils::GetTimeStamp();
    Proto::CmdPushNewMessageRspMsg push;
    push.mutable_message()->set_playerid(9);
    push.mutable_message()->set_message("hi");
    // The pushed message carries no send time, so the manager sets one just past the last check,
    // 100 + 1 = 101. That is enough to count as unread without consulting the device clock.
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMessage, push));
    EXPECT_EQ(data().messages, nullptr);
    // In the server's time, whatever the device clock says: newer than the last check.
    EXPECT_EQ(data().lastMessageTime, 101);
    EXPECT_LT(data().lastMessageTime, before);

    Proto::CmdLoadMessagesRspMsg board;
    auto* m = board.add_messages();
    m->set_playerid(3);
    m->set_message("first");
    m->set_replytoid(4);
    m->set_replytoname("four");
    server.Expect(CmdCode::LoadMessages).Reply(0, board);
    auto load = data().LoadMessages(7);
    ASSERT_TRUE(Finish(load));
    // LoadMessages returns the board without storing it. Assigning it here is what makes later
    // pushes append to it.
    data().messages = load.Result();
    ASSERT_NE(data().messages, nullptr);
    EXPECT_EQ(Sent<Proto::CmdLoadMessagesReqMsg>(CmdCode::LoadMessages).back().playerid(), 7);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMessage, push));
    ASSERT_EQ(data().messages->size(), 2u);
    EXPECT_EQ((*data().messages)[0]->replyToName, "four");
    EXPECT_EQ((*data().messages)[1]->message, "hi");
    // The first push fired as well, although there was no board to append to: the unread state had
    // changed all the same.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendMessageChange", "OnFriendMessageChange"));

    // The refused reply still carries a filled board, so the null result shows that the code
    // decides and not the body.
    server.Expect(CmdCode::LoadMessages).Reply(5, board);
    auto failed = data().LoadMessages(7);
    ASSERT_TRUE(Finish(failed));
    EXPECT_EQ(failed.Result(), nullptr);
}

TEST_F(FriendDataManagerTest, DayChangeReloadsAndFiresOnlyWhenTheReloadSucceeds) {
    // Friend 5 starts with its gift already sent; the reload brings a record without the flag, so
    // the player can send again on the new day.
    ASSERT_TRUE(LoadFriends(FriendReply({WithGift(FriendData(5), false, true, false)})));
    server.Expect(CmdCode::LoadFriendData).Reply(0, FriendReply({FriendData(5), FriendData(6)}));
    auto refresh = data().DayRefresh();
    ASSERT_TRUE(Finish(refresh));
    refresh.Result();
    EXPECT_EQ(data().FriendCount(), 2);
    EXPECT_FALSE(data().FindFriend(5)->giftSend);
    // The refused reload returns false, keeps both friends and adds no event, so the one name in
    // the list belongs to the successful reload.
    server.Expect(CmdCode::LoadFriendData).Reply(12, FriendReply({}));
    auto failed = data().DayRefresh();
    ASSERT_TRUE(Finish(failed));
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(data().FriendCount(), 2);
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendChanged"));
}

TEST_F(FriendDataManagerTest, LogoutLeavesNothingAndDropsLatePushesAndLoads) {
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(5)}, {FriendData(6)}, 7, 50, 10)));
    // An empty board still differs from null, so the test can see that logout drops it.
    data().messages = std::make_shared<FriendMessageList>();
    // A reload in flight across the logout must not fill the next account's copy.
    server.Expect(CmdCode::LoadFriendData).Hold().Reply(0, FriendReply({FriendData(99)}));
    auto late = data().LoadData();
    // The opening load was request 1, so a count of 2 means the reload has reached the server.
    // Logging out earlier would not test a request in flight.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LoadFriendData) == 2; }));
    data().ClearData();
    server.ReleaseHeld();
    ASSERT_TRUE(Finish(late));
    // The reply itself was a success; false tells the caller that it was not applied, because the
    // copy it was meant for is gone.
    EXPECT_FALSE(late.Result());
    EXPECT_EQ(data().Friends(), nullptr);
    EXPECT_EQ(data().Requests(), nullptr);
    EXPECT_EQ(data().messages, nullptr);
    EXPECT_EQ(data().takeGiftTimes, 0);
    EXPECT_EQ(data().lastMessageTime, 0);
    EXPECT_FALSE(data().IsFriend(5));

    Proto::CmdPushFriendRequestRspMsg request;
    *request.mutable_friend_() = FriendData(30);
    // Without a loaded copy there is nothing to patch, so the push neither creates a list nor
    // fires an event.
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushFriendRequest, request));
    EXPECT_EQ(data().Requests(), nullptr);
    EXPECT_TRUE(spy.Names().empty());
}

}  // namespace
