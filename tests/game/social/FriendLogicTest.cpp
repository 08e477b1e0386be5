// The friend actions against the scripted server, their limits and errors, and the badges.

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/TimeUtils.h"
#include "game/social/FriendLogic.h"
#include "game/social/FriendRedDotNodes.h"
#include "game/social/SocialRegister.h"
#include "game/ui/RedDotRoot.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Runs each friend action against scripted replies and checks three results: the patched friend
// data, the events fired and the error shown. An action sends its request, waits for the reply and
// only then patches the shared FriendDataManager, so several tests hold a reply back and change
// the data in between. The badge tests add the red-dot tree, which follows that data through its
// events. Badge nodes are registered before the tree is initialised, and the tree is cleared at
// the end because it is a singleton.
class FriendLogicTest : public SocialTest {
protected:
    FriendDataManager& data() { return FriendDataManager::Instance(); }
    FriendLogic& logic() { return FriendLogic::Instance(); }
    // Builds n friends with ids from 1000 upwards, so that they cannot collide with the small
    // request ids or with friend 500, which would keep the count from growing.
    static Proto::CmdLoadFriendDataRspMsg Many(int n, std::initializer_list<Proto::FriendData> requests) {
        auto reply = FriendReply({}, requests);
        for (int i = 0; i < n; ++i) *reply.add_friends() = FriendData(1000 + i);
        return reply;
    }
    bool Lit(const char* path) { return RedDotRoot::Instance().Path(path)->GetRedDotState(); }
};

TEST_F(FriendLogicTest, AcceptMovesTheRequestOrReportsTheOtherFullList) {
    // Request 20 is online and the accept reply is empty, so an online friend afterwards can only
    // come from the request's record.
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(20, true), FriendData(21)})));
    Proto::CmdAcceptFriendRspMsg ok;
    server.Expect(CmdCode::AcceptFriend).Reply(0, ok);
    ASSERT_TRUE(Run(logic().AcceptFriend(20)));
    ASSERT_TRUE(data().IsFriend(20));
    EXPECT_TRUE(data().FindFriend(20)->online);  // the request's own record
    EXPECT_EQ(Sent<Proto::CmdAcceptFriendReqMsg>(CmdCode::AcceptFriend).back().playerid(), 20);

    Proto::CmdAcceptFriendRspMsg full;
    full.set_otherfull(true);
    // The code is 0 although the accept failed: a full list on the other side is reported in the
    // body. The request is removed all the same, since the server has dealt with it.
    server.Expect(CmdCode::AcceptFriend).Reply(0, full);
    ASSERT_TRUE(Run(logic().AcceptFriend(21)));
    EXPECT_FALSE(data().IsFriend(21));
    EXPECT_TRUE(data().Requests()->empty());
    EXPECT_THAT(ShownErrors(), ElementsAre("1902"));
    // The first accept changes both lists and fires both events; the second changes only the
    // requests and fires one. The second load below adds none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendChanged", "OnFriendRequestChanged", "OnFriendRequestChanged"));

    // A refused accept changes nothing and fires nothing.
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(22)})));
    server.Expect(CmdCode::AcceptFriend).Reply(1904, ok);
    ASSERT_TRUE(Run(logic().AcceptFriend(22)));
    EXPECT_EQ(data().Requests()->size(), 1u);
    EXPECT_EQ(spy.Names().size(), 3u);
}

TEST_F(FriendLogicTest, AcceptAllPicksItsErrorFromTheFriendCountAfterThePatch) {
    struct Case {
        int before;
        const char* error;
    };
    // Two of three requests are accepted. 98 + 2 reaches 100 and the player's own list is full, so
    // 1901; 50 + 2 is 52, so the refusal must be on the other side and gives 1902. The count
    // before the patch, 98, would pick the wrong message in the first case.
    for (Case c : {Case{98, "1901"}, Case{50, "1902"}}) {
        // Shown dialogs pile up, so each round starts with an empty list to compare exactly one
        // error.
        messages->dialogs.clear();
        ASSERT_TRUE(LoadFriends(Many(c.before, {FriendData(1), FriendData(2), FriendData(3)})));
        Proto::CmdAcceptAllFriendRspMsg reply;
        reply.add_acceptedfriends(1);
        reply.add_acceptedfriends(2);
        // The server removes all three requests but accepts two; the difference is what tells the
        // client that someone could not be added.
        for (int64_t id : {1, 2, 3}) reply.add_removedrequests(id);
        server.Expect(CmdCode::AcceptAllFriend).Reply(0, reply);
        ASSERT_TRUE(Run(logic().AcceptAllFriend()));
        EXPECT_EQ(data().FriendCount(), c.before + 2);
        EXPECT_TRUE(data().Requests()->empty());
        EXPECT_THAT(ShownErrors(), ElementsAre(c.error)) << c.before;
    }
    EXPECT_FALSE(server.Received().back().hasBody);

    messages->dialogs.clear();
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(1)})));
    Proto::CmdAcceptAllFriendRspMsg all;
    // As many accepted as removed, so there is nothing to report.
    all.add_acceptedfriends(1);
    all.add_removedrequests(1);
    server.Expect(CmdCode::AcceptAllFriend).Reply(0, all);
    ASSERT_TRUE(Run(logic().AcceptAllFriend()));
    EXPECT_TRUE(ShownErrors().empty());
}

TEST_F(FriendLogicTest, DeclinesAndDelete) {
    ASSERT_TRUE(LoadFriends(FriendReply({FriendData(5)}, {FriendData(20), FriendData(21)})));
    server.Expect(CmdCode::DeclineFriend).Reply(0, Proto::CmdDeclineFriendRspMsg());
    // The reply names nobody; the client removes the id it asked about.
    ASSERT_TRUE(Run(logic().DeclineFriend(20)));
    ASSERT_EQ(data().Requests()->size(), 1u);
    server.Expect(CmdCode::DeclineAllFriend).Reply(0, Proto::CmdDeclineAllFriendRspMsg());
    ASSERT_TRUE(Run(logic().DeclineAllFriend()));
    EXPECT_TRUE(data().Requests()->empty());
    server.Expect(CmdCode::DeleteFriend).Reply(0, Proto::CmdDeleteFriendRspMsg());
    ASSERT_TRUE(Run(logic().DeleteFriend(5)));
    EXPECT_FALSE(data().IsFriend(5));
    // One event for each action, for the list it changed; the single decline and decline-all share
    // the same one.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendRequestChanged", "OnFriendRequestChanged", "OnFriendChanged"));
}

// A request pushed while the decline-all was out was not declined: it stays.
TEST_F(FriendLogicTest, DeclineAllKeepsARequestThatArrivedWhileItRan) {
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(20), FriendData(21)})));
    server.Expect(CmdCode::DeclineAllFriend).Hold().Reply(0, Proto::CmdDeclineAllFriendRspMsg());
    auto decline = logic().DeclineAllFriend();
    // The push may come only after the request has left, otherwise request 30 would be among those
    // being declined.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::DeclineAllFriend) == 1; }));
    Proto::CmdPushFriendRequestRspMsg later;
    *later.mutable_friend_() = FriendData(30);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushFriendRequest, later));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(decline)));
    // 20 and 21 are gone and 30 is left, so the reply removes what was listed at sending and does
    // not clear the list.
    ASSERT_EQ(data().Requests()->size(), 1u);
    EXPECT_EQ(data().Requests()->front().playerId, 30);
}

TEST_F(FriendLogicTest, GiftsSentAndTakenOneByOneOrAllAtOnce) {
    // Friend 1 has already been sent a gift, 2 and 3 have not, and all three have one waiting to
    // be taken.
    ASSERT_TRUE(LoadFriends(FriendReply({WithGift(FriendData(1), true, true, false), WithGift(FriendData(2), true, false, false),
                                         WithGift(FriendData(3), true, false, false)})));
    server.Expect(CmdCode::SendGift).Reply(0, Proto::CmdSendGiftRspMsg());
    ASSERT_TRUE(Run(logic().SendGift(2)));
    EXPECT_TRUE(data().FindFriend(2)->giftSend);
    server.Expect(CmdCode::SendGift).Reply(0, Proto::CmdSendGiftRspMsg());
    // The server accepts the request, but there is no record to mark, so no event follows.
    ASSERT_TRUE(Run(logic().SendGift(99)));  // no longer a friend: skipped
    server.Expect(CmdCode::SendAllGift).Reply(0, Proto::CmdSendAllGiftRspMsg());
    ASSERT_TRUE(Run(logic().SendAllGift()));
    for (int64_t id : {1, 2, 3}) EXPECT_TRUE(data().FindFriend(id)->giftSend);

    server.Expect(CmdCode::TakeGift).Reply(0, Proto::CmdTakeGiftRspMsg());
    ASSERT_TRUE(Run(logic().TakeGift(1)));
    EXPECT_FALSE(data().FindFriend(1)->GiftWaiting());
    Proto::CmdTakeAllGiftRspMsg some;
    // The reply lists the gifts really taken. Only 2 is in it, so 3 keeps its gift, and the one
    // left over brings message 1903.
    some.add_takefriendids(2);
    server.Expect(CmdCode::TakeAllGift).Reply(0, some);
    ASSERT_TRUE(Run(logic().TakeAllGift()));
    EXPECT_FALSE(data().FindFriend(2)->GiftWaiting());
    EXPECT_TRUE(data().FindFriend(3)->GiftWaiting());
    EXPECT_THAT(ShownErrors(), ElementsAre("1903"));
    // Four events: the gift to 2, the gift to all, the take from 1 and the take from all. The gift
    // to 99 adds none.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendChanged", "OnFriendChanged", "OnFriendChanged", "OnFriendChanged"));
}

TEST_F(FriendLogicTest, BoardMessagesAreLeftDeletedAndChecked) {
    // The leave reply is empty, so the new line's author is filled in from the player's own data;
    // these values are the ones expected below.
    ASSERT_NO_FATAL_FAILURE(LoadMe(7, "me", 1002, 15));
    ASSERT_TRUE(LoadFriends(FriendReply({}, {}, 0, 500, 100)));
    auto board = std::make_shared<FriendMessageList>();
    server.Expect(CmdCode::LeaveMessage).Reply(0, Proto::CmdLeaveMessageRspMsg());
    // The target is player 40's board, and the line answers player 3. It goes into the list passed
    // in, not into the manager's own board.
    ASSERT_TRUE(Run(logic().LeaveMessage(40, 3, "three", "hello", board)));
    ASSERT_EQ(board->size(), 1u);
    const auto& left = *board->front();
    EXPECT_EQ(left.playerId, 7);
    EXPECT_EQ(left.name, "me");
    EXPECT_EQ(left.avatar, 1002);
    EXPECT_EQ(left.level, 15);
    EXPECT_EQ(left.replyToName, "three");
    // The send time is taken on the client, so the test allows five seconds on either side.
    EXPECT_NEAR(static_cast<double>(left.sendTime), static_cast<double>(TimeUtils::GetTimeStamp()), 5000.0);
    auto sent = Sent<Proto::CmdLeaveMessageReqMsg>(CmdCode::LeaveMessage).back();
    EXPECT_EQ(sent.playerid(), 40);
    EXPECT_EQ(sent.replytoid(), 3);
    EXPECT_EQ(sent.message(), "hello");
    server.Expect(CmdCode::LeaveMessage).Reply(3, Proto::CmdLeaveMessageRspMsg());
    ASSERT_TRUE(Run(logic().LeaveMessage(40, 0, "", "refused", board)));
    EXPECT_EQ(board->size(), 1u);

    // DeleteMessage works on the manager's board, so the list has to be installed there first.
    // Both names then share one list.
    data().messages = board;
    server.Expect(CmdCode::DeleteMessage).Reply(0, Proto::CmdDeleteMessageRspMsg());
    ASSERT_TRUE(Run(logic().DeleteMessage(board->front())));
    EXPECT_TRUE(data().messages->empty());
    // A deletion identifies the line by its author, here player 7.
    EXPECT_EQ(Sent<Proto::CmdDeleteMessageReqMsg>(CmdCode::DeleteMessage).back().senderid(), 7);

    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    ASSERT_TRUE(Run(logic().CheckMessage()));
    // The load gave a newest message at 500 and a check at 100, which is unread; after the check
    // the order must be reversed.
    EXPECT_GE(data().lastCheckMessageTime, data().lastMessageTime);
    // Leaving, the refused leave and the deletion bring one message event between them; the check
    // has its own event.
    EXPECT_THAT(spy.Names(), ElementsAre("OnFriendMessageChange", "OnMessageCheck"));
}

TEST_F(FriendLogicTest, RequestFriendSendsTheIdAndChangesNothing) {
    ASSERT_TRUE(LoadFriends(FriendReply({})));
    server.Expect(CmdCode::RequestFriend).Reply(0, Proto::CmdRequestFriendRspMsg());
    auto request = logic().RequestFriend(55);
    ASSERT_TRUE(Finish(request));
    // Success means only that the request was delivered. The friend would arrive later through a
    // PushAddFriend.
    EXPECT_TRUE(request.Result());
    EXPECT_EQ(Sent<Proto::CmdRequestFriendReqMsg>(CmdCode::RequestFriend).back().playerid(), 55);
    EXPECT_EQ(data().FriendCount(), 0);
    EXPECT_TRUE(spy.Names().empty());
}

TEST_F(FriendLogicTest, ARepliedActionAfterLogoutPatchesNothing) {
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(20)})));
    server.Expect(CmdCode::AcceptFriend).Hold().Reply(0, Proto::CmdAcceptFriendRspMsg());
    auto accept = logic().AcceptFriend(20);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::AcceptFriend) == 1; }));
    data().ClearData();
    // The new account has a request with the same id 20, so looking the id up again after the
    // reply would wrongly accept it. The action has to notice that the copy itself was replaced.
    ASSERT_TRUE(LoadFriends(FriendReply({}, {FriendData(20)})));  // the next account
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(accept)));
    EXPECT_FALSE(data().IsFriend(20));
    EXPECT_EQ(data().Requests()->size(), 1u);
}

TEST_F(FriendLogicTest, BadgesFollowTheFriendData) {
    SocialRegister::RegisterBadgeNodes();
    // 99 friends leave room for one more, so the request can be accepted and its badge is lit.
    ASSERT_TRUE(LoadFriends(Many(99, {FriendData(1)})));
    // Marks every friend as already sent a gift, which puts the send badge out until a new friend
    // arrives.
    for (auto& [id, f] : *data().MutableFriends()) f.giftSend = true;
    RedDotRoot::Instance().Init();
    EXPECT_TRUE(Lit("Friend/FriendRequest"));
    EXPECT_FALSE(Lit("Friend/FriendSendGift"));
    EXPECT_FALSE(Lit("PlayerSetting"));

    Proto::CmdPushAddFriendRspMsg add;
    *add.mutable_friend_() = WithGift(FriendData(500), true, false, false);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushAddFriend, add));
    EXPECT_FALSE(Lit("Friend/FriendRequest"));  // 100 friends: nothing can be accepted
    EXPECT_TRUE(Lit("Friend/FriendSendGift"));
    EXPECT_TRUE(Lit("Friend/FriendTakeGift"));
    Proto::CmdPushTakeGiftTimesRspMsg times;
    // With 30 gifts taken no more can be, so the badge goes out although friend 500's gift still
    // waits.
    times.set_takegifttimes(30);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushTakeGiftTimes, times));
    EXPECT_FALSE(Lit("Friend/FriendTakeGift"));

    Proto::CmdPushNewMessageRspMsg msg;
    msg.mutable_message()->set_message("x");
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMessage, msg));
    EXPECT_TRUE(Lit("PlayerSetting/NewMessage"));
    // The parent node has no state of its own here; it lights up because its child did.
    EXPECT_TRUE(Lit("PlayerSetting"));
    server.Expect(CmdCode::CheckMessage).Reply(5, Proto::CmdCheckMessageRspMsg());
    ASSERT_TRUE(Run(logic().CheckMessage()));
    EXPECT_TRUE(Lit("PlayerSetting/NewMessage"));  // a failed check leaves it lit
    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    ASSERT_TRUE(Run(logic().CheckMessage()));
    EXPECT_FALSE(Lit("PlayerSetting/NewMessage"));
    // Drops the badge state, which would otherwise outlive this test.
    RedDotRoot::Instance().Clear();
}

// The board's unread badge compares the server's times with each other: a device clock an
// hour behind the server neither keeps it lit after the check nor hides a newer message.
TEST_F(FriendLogicTest, TheUnreadBadgeComparesServerTimesWhateverTheDeviceClock) {
    SocialRegister::RegisterBadgeNodes();
    // The server is an hour ahead of the device. With the device time the check would be stamped
    // about 3600000 ms too early, before the message at serverNow - 1000, and the badge would stay
    // lit.
    const int64_t serverNow = TimeUtils::GetTimeStamp() + 3600000;
    TimeUtils::serverTime = serverNow;  // the heartbeat's
    ASSERT_TRUE(LoadFriends(FriendReply({}, {}, 0, serverNow - 1000, serverNow - 5000)));
    RedDotRoot::Instance().Init();
    EXPECT_TRUE(Lit("PlayerSetting/NewMessage"));
    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    ASSERT_TRUE(Run(logic().CheckMessage()));
    EXPECT_FALSE(Lit("PlayerSetting/NewMessage"));

    Proto::CmdPushNewMessageRspMsg msg;
    msg.mutable_message()->set_message("later");
    // Two seconds after the check, but almost an hour ahead of the device clock.
    msg.mutable_message()->set_sendtime(serverNow + 2000);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMessage, msg));
    EXPECT_TRUE(Lit("PlayerSetting/NewMessage"));
    EXPECT_EQ(data().lastMessageTime, serverNow + 2000);
    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    // The message's time lies 2000 ms past the server time set above, so the clock alone might not
    // cover it. The check must reach at least the newest message's time for the badge to go out.
    ASSERT_TRUE(Run(logic().CheckMessage()));
    EXPECT_FALSE(Lit("PlayerSetting/NewMessage"));
    RedDotRoot::Instance().Clear();
}

}  // namespace

namespace {

// Needs no helpers of its own; it only gives the double-tap test a fixture name.
class GiftDoubleTapTest : public SocialTest {};

// A gift request still out is not sent again; once answered, the next one goes.
TEST_F(GiftDoubleTapTest, ASecondTapWhileTheRequestIsOutSendsNothing) {
    ASSERT_TRUE(LoadFriends(FriendReply({WithGift(FriendData(1), true, false, false), WithGift(FriendData(2), true, false, false)})));
    auto& logic = FriendLogic::Instance();
    struct Case {
        // Each row pairs a command with the action that sends it. The action is a function so that
        // the loop can start it several times.
        int32_t cmd;
        std::function<engine::Task<void>()> act;
    } cases[] = {
        {CmdCode::SendGift, [&] { return logic.SendGift(1); }},
        {CmdCode::TakeGift, [&] { return logic.TakeGift(1); }},
        {CmdCode::TakeAllGift, [&] { return logic.TakeAllGift(); }},
        {CmdCode::SendAllGift, [&] { return logic.SendAllGift(); }},
    };
    for (auto& c : cases) {
        // An empty protobuf message has no bytes, so the same empty reply can answer all four
        // commands.
        server.Expect(c.cmd).Hold().Reply(0, Proto::CmdSendGiftRspMsg());
        auto first = c.act();
        auto second = c.act();
        // The second call ends at once, without waiting for the first or sending anything.
        EXPECT_TRUE(second.IsCompleted()) << c.cmd;
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(c.cmd) == 1; }));
        server.ReleaseHeld();
        ASSERT_TRUE(Run(std::move(first)));
        server.Expect(c.cmd).Reply(0, Proto::CmdSendGiftRspMsg());
        // With the first answered the guard is lifted and the action sends again, even where the
        // flags show nothing left to do. That makes 2 requests, not 3.
        ASSERT_TRUE(Run(c.act()));
        EXPECT_EQ(server.Count(c.cmd), 2) << c.cmd;
    }
    // Another friend's gift is not held up by the first one's.
    server.Expect(CmdCode::TakeGift).Hold().Reply(0, Proto::CmdTakeGiftRspMsg());
    server.Expect(CmdCode::TakeGift).Reply(0, Proto::CmdTakeGiftRspMsg());
    auto one = logic.TakeGift(1);
    ASSERT_TRUE(Run(logic.TakeGift(2)));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(one)));
    // Two from the loop and one for each friend here.
    EXPECT_EQ(server.Count(CmdCode::TakeGift), 4);
}

// The check covers what the board held when it was sent: a message pushed while the check is
// on its way keeps the badge lit once the check is answered.
TEST_F(FriendLogicTest, AMessagePushedDuringTheCheckStaysUnread) {
    SocialRegister::RegisterBadgeNodes();
    const int64_t serverNow = TimeUtils::GetTimeStamp();
    // Fixes the server time, so that the stamp of the check can be compared exactly.
    TimeUtils::serverTime = serverNow;
    ASSERT_TRUE(LoadFriends(FriendReply({}, {}, 0, serverNow - 1000, serverNow - 5000)));
    RedDotRoot::Instance().Init();
    server.Expect(CmdCode::CheckMessage).Hold().Reply(0, Proto::CmdCheckMessageRspMsg());
    auto check = logic().CheckMessage();
    // The check must have left before the message is pushed; only then has its time been taken
    // without that message.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::CheckMessage) == 1; }));

    Proto::CmdPushNewMessageRspMsg msg;
    msg.mutable_message()->set_message("meanwhile");
    msg.mutable_message()->set_sendtime(serverNow + 2000);
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushNewMessage, msg));
    server.ReleaseHeld();
    ASSERT_TRUE(Run(std::move(check)));
    // The stamp is the time of sending. Taken at the reply, it would include the message at
    // serverNow + 2000 and put the badge out unread.
    EXPECT_EQ(data().lastCheckMessageTime, serverNow);
    EXPECT_TRUE(Lit("PlayerSetting/NewMessage"));

    // The next check, sent after it, covers it.
    server.Expect(CmdCode::CheckMessage).Reply(0, Proto::CmdCheckMessageRspMsg());
    // This time the message is known when the check is sent, so the stamp reaches serverNow +
    // 2000.
    ASSERT_TRUE(Run(logic().CheckMessage()));
    EXPECT_FALSE(Lit("PlayerSetting/NewMessage"));
    RedDotRoot::Instance().Clear();
}

}  // namespace
