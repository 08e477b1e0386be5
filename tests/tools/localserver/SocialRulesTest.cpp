// The sandbox's friends, boards, mail, chat and leaderboards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdChat.pb.h"
#include "CmdCurrency.pb.h"
#include "CmdFriend.pb.h"
#include "CmdMail.pb.h"
#include "CmdRanking.pb.h"
#include "CmdReward.pb.h"
#include "game/protocol/CmdCode.h"
#include "tests/tools/localserver/SandboxTestSupport.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using sandboxtest::SandboxFixture;
using testing::ElementsAre;

// Builds a request with nothing but its player id set. It fits any message that has a playerid
// field, so the friend tests can name the request type and the id inside one Send call.
template <class Req>
Req To(int64_t playerId) {
    Req req;
    req.set_playerid(playerId);
    return req;
}

// The state each friend test starts from. Friend 2 has a gift waiting, while friend 3's gift is
// already taken, so only the first can still pay out. One gift is already counted for the day and
// the balance is 10, which is why a single take later shows 2 and 15.
constexpr const char* kFriends = R"({
    "LoadPlayerData": {"player": {"id": "1", "name": "旅人", "level": 12, "avatar": 1001}},
    "LoadCurrencyData": {"friendPoint": 10},
    "LoadFriendData": {
        "friends": [{"playerId": "2", "name": "同行者", "giftReceived": true},
                    {"playerId": "3", "name": "远客", "giftReceived": true, "giftTaken": true}],
        "requests": [{"playerId": "4", "name": "新识"}, {"playerId": "6", "name": "木灵"}],
        "takeGiftTimes": 1},
    "LoadMessages": {"messages": [{"playerId": "2", "name": "同行者", "message": "你好", "sendTime": "100"}]}
})";
// Player 1 is the player and player 2 a friend already, which leaves 11 and 12 as the strangers a
// search may return.
constexpr const char* kWorld = R"({"players": [
    {"playerId": 2, "name": "同行者"}, {"playerId": 11, "name": "寻路人", "level": 13},
    {"playerId": 12, "name": "寻宝人"}, {"playerId": 1, "name": "旅人"}]})";

// Starts the sandbox afresh for each test with the friends and the world above. Tests send
// commands and then compare the reply, the pushes and the stored friend data.
class FriendRulesTest : public SandboxFixture {
protected:
    // A fatal failure inside Start leaves only Start itself. The macro carries it on, so that no
    // test body runs on a sandbox that did not start.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kFriends, kWorld)); }
    // A reference to the sandbox's own data, not a snapshot. Tests read results through it and
    // also write to it, to reach a situation such as a nearly full list without sending a hundred
    // commands.
    Proto::CmdLoadFriendDataRspMsg& Data() { return State<Proto::CmdLoadFriendDataRspMsg>(); }
    // Keeps the stored order, so an ElementsAre on it also checks that a new friend is added at
    // the end.
    std::vector<int64_t> FriendIds() {
        std::vector<int64_t> ids;
        for (const auto& f : Data().friends()) ids.push_back(f.playerid());
        return ids;
    }
};

// A keyword matches a part of a name or a player's id, and friends are left out of the result.
TEST_F(FriendRulesTest, ASearchFindsThePlayersWhoAreNotFriendsYet) {
    Proto::CmdSearchFriendReqMsg req;
    req.set_keyword("寻");
    const auto found = Send<Proto::CmdSearchFriendRspMsg>(CmdCode::SearchFriend, req);
    ASSERT_EQ(found.code, 0);
    // Fatal on purpose: the next line reads entry 0, which must exist.
    ASSERT_EQ(found.reply.friends_size(), 2);
    EXPECT_EQ(found.reply.friends(0).name(), "寻路人");
    req.set_keyword("同行者");  // a friend already
    EXPECT_EQ(Send<Proto::CmdSearchFriendRspMsg>(CmdCode::SearchFriend, req).reply.friends_size(), 0);
    // No name in the world contains these digits, so the one hit comes from the id.
    req.set_keyword("12");
    EXPECT_EQ(Send<Proto::CmdSearchFriendRspMsg>(CmdCode::SearchFriend, req).reply.friends_size(), 1);
}

// A search without a keyword suggests the players who are neither friends nor the player, five
// at a time: each further one the next five, and after the last of them the first again.
TEST_F(FriendRulesTest, ASearchWithoutAKeywordSuggestsOtherPlayersPageByPage) {
    // Starts again over what SetUp began, with a larger world. Without player 1 and the friends 2
    // and 3, seven candidates remain, 11 to 17: one full page of five and one of two.
    ASSERT_NO_FATAL_FAILURE(Start(kFriends, R"({"players": [
        {"playerId": 1, "name": "旅人"}, {"playerId": 2, "name": "同行者"}, {"playerId": 11, "name": "甲"},
        {"playerId": 12, "name": "乙"}, {"playerId": 13, "name": "丙"}, {"playerId": 14, "name": "丁"},
        {"playerId": 15, "name": "戊"}, {"playerId": 3, "name": "远客"}, {"playerId": 16, "name": "己"},
        {"playerId": 17, "name": "庚"}]})"));
    // The request is empty each time, so the place in the list is remembered by the sandbox and
    // the order of these calls matters. The check inside is an EXPECT because a fatal assertion
    // cannot be used in a function that returns a value.
    auto suggested = [&] {
        const auto answer = Send<Proto::CmdSearchFriendRspMsg>(CmdCode::SearchFriend, Proto::CmdSearchFriendReqMsg());
        EXPECT_EQ(answer.code, 0) << answer.note;
        std::vector<int64_t> ids;
        for (const auto& who : answer.reply.friends()) ids.push_back(who.playerid());
        return ids;
    };
    EXPECT_THAT(suggested(), ElementsAre(11, 12, 13, 14, 15));
    EXPECT_THAT(suggested(), ElementsAre(16, 17));
    EXPECT_THAT(suggested(), ElementsAre(11, 12, 13, 14, 15));
    // One of them befriended leaves the suggestions.
    ASSERT_EQ(Send<Proto::CmdRequestFriendRspMsg>(CmdCode::RequestFriend, To<Proto::CmdRequestFriendReqMsg>(12)).code, 0);
    // The page just shown ended at 15, and the next one still begins at 16 although 12 has left
    // the list. Counting on by position would fail here: of 11, 13, 14, 15, 16, 17, skipping five
    // leaves just 17. The page after that starts over and fills the gap with 16.
    EXPECT_THAT(suggested(), ElementsAre(16, 17));
    EXPECT_THAT(suggested(), ElementsAre(11, 13, 14, 15, 16));
}

// A request to a known stranger is accepted at once: the same answer carries the push with the new
// friend, and the friend list already holds the id.
TEST_F(FriendRulesTest, ARequestIsAcceptedByTheOtherPlayerAndPushed) {
    const auto answer = Send<Proto::CmdRequestFriendRspMsg>(CmdCode::RequestFriend, To<Proto::CmdRequestFriendReqMsg>(11));
    ASSERT_EQ(answer.code, 0) << answer.note;
    EXPECT_EQ(answer.Only<Proto::CmdPushAddFriendRspMsg>(CmdCode::PushAddFriend).friend_().name(), "寻路人");
    EXPECT_THAT(FriendIds(), ElementsAre(2, 3, 11));

    struct Case {
        int64_t playerId;
        int16_t error;
    };
    // 11 has just become a friend, 99 is not in the world and 1 is the player. All three are
    // refused with the same code.
    for (const Case& c : {Case{11, 1}, Case{99, 1}, Case{1, 1}})
        EXPECT_EQ(Send<Proto::CmdRequestFriendRspMsg>(CmdCode::RequestFriend, To<Proto::CmdRequestFriendReqMsg>(c.playerId)).code,
                  c.error)
            << c.playerId;
}

// Accepting or declining uses up the request, and deleting uses up the friendship, so a second
// accept or delete of the same id finds nothing and answers 1.
TEST_F(FriendRulesTest, RequestsAreAcceptedAndDeclinedOnceEach) {
    ASSERT_EQ(Send<Proto::CmdAcceptFriendRspMsg>(CmdCode::AcceptFriend, To<Proto::CmdAcceptFriendReqMsg>(4)).code, 0);
    EXPECT_THAT(FriendIds(), ElementsAre(2, 3, 4));
    EXPECT_EQ(Send<Proto::CmdAcceptFriendRspMsg>(CmdCode::AcceptFriend, To<Proto::CmdAcceptFriendReqMsg>(4)).code, 1);
    ASSERT_EQ(Send<Proto::CmdDeclineFriendRspMsg>(CmdCode::DeclineFriend, To<Proto::CmdDeclineFriendReqMsg>(6)).code, 0);
    // 4 left the requests by being accepted and 6 by being declined.
    EXPECT_EQ(Data().requests_size(), 0);
    ASSERT_EQ(Send<Proto::CmdDeleteFriendRspMsg>(CmdCode::DeleteFriend, To<Proto::CmdDeleteFriendReqMsg>(3)).code, 0);
    EXPECT_THAT(FriendIds(), ElementsAre(2, 4));
    EXPECT_EQ(Send<Proto::CmdDeleteFriendRspMsg>(CmdCode::DeleteFriend, To<Proto::CmdDeleteFriendReqMsg>(3)).code, 1);
}

TEST_F(FriendRulesTest, AcceptingAllStopsAtAFullFriendList) {
    // Written straight into the state: 97 ids, 100 to 196, join the two friends from the start,
    // which leaves exactly one place below the limit of 100.
    for (int64_t id = 100; id < 197; ++id) {  // 99 friends in all
        auto* f = Data().add_friends();
        f->set_playerid(id);
    }
    const auto answer = Send<Proto::CmdAcceptAllFriendRspMsg>(CmdCode::AcceptAllFriend);
    ASSERT_EQ(answer.code, 0);
    // Request 4 takes the last place. Request 6 finds the list full and is not accepted, yet it is
    // removed from the requests like the other, so the two lists in the reply differ.
    EXPECT_THAT(answer.reply.acceptedfriends(), ElementsAre(4));
    EXPECT_THAT(answer.reply.removedrequests(), ElementsAre(4, 6));
    EXPECT_EQ(Data().friends_size(), 100);
    // 11 is a stranger the world knows, whom the earlier test befriends without trouble, so the
    // refusal comes from the full list and has its own code.
    EXPECT_EQ(Send<Proto::CmdRequestFriendRspMsg>(CmdCode::RequestFriend, To<Proto::CmdRequestFriendReqMsg>(11)).code, 1901);
}

// Taking a gift moves two numbers, the points and the day's count, and each has its own push.
TEST_F(FriendRulesTest, AGiftTakenIsWorthFriendPointsOnceAndCountsAgainstTheDay) {
    const auto taken = Send<Proto::CmdTakeGiftRspMsg>(CmdCode::TakeGift, To<Proto::CmdTakeGiftReqMsg>(2));
    ASSERT_EQ(taken.code, 0) << taken.note;
    // The push carries the new balance, not the gain: 10 at the start plus 5 for the gift.
    EXPECT_EQ(taken.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).friendpoint(), 15);
    EXPECT_EQ(taken.Only<Proto::CmdPushTakeGiftTimesRspMsg>(CmdCode::PushTakeGiftTimes).takegifttimes(), 2);
    // Friend 2's gift was taken just now and friend 3's before the start. Both answer 12,
    // whichever way the gift was used up.
    EXPECT_EQ(Send<Proto::CmdTakeGiftRspMsg>(CmdCode::TakeGift, To<Proto::CmdTakeGiftReqMsg>(2)).code, 12);
    EXPECT_EQ(Send<Proto::CmdTakeGiftRspMsg>(CmdCode::TakeGift, To<Proto::CmdTakeGiftReqMsg>(3)).code, 12);

    // At the day's cap a gift stays waiting, one by one or all at once.
    Data().mutable_friends(0)->set_gifttaken(false);
    Data().set_takegifttimes(30);
    EXPECT_EQ(Send<Proto::CmdTakeGiftRspMsg>(CmdCode::TakeGift, To<Proto::CmdTakeGiftReqMsg>(2)).code, 1903);
    // Taking all at the cap is no error, unlike taking one: it succeeds with an empty list, and
    // the balance stays at 15.
    const auto all = Send<Proto::CmdTakeAllGiftRspMsg>(CmdCode::TakeAllGift);
    ASSERT_EQ(all.code, 0);
    EXPECT_EQ(all.reply.takefriendids_size(), 0);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().friendpoint(), 15);
}

// The second gift to friend 2 is refused with 12, and 9 is no friend, so it answers 1. Sending to
// all still succeeds with friend 2 already served, and reaches friend 3, the second entry.
TEST_F(FriendRulesTest, AGiftIsSentOnceADay) {
    ASSERT_EQ(Send<Proto::CmdSendGiftRspMsg>(CmdCode::SendGift, To<Proto::CmdSendGiftReqMsg>(2)).code, 0);
    EXPECT_TRUE(Data().friends(0).giftsend());
    EXPECT_EQ(Send<Proto::CmdSendGiftRspMsg>(CmdCode::SendGift, To<Proto::CmdSendGiftReqMsg>(2)).code, 12);
    EXPECT_EQ(Send<Proto::CmdSendGiftRspMsg>(CmdCode::SendGift, To<Proto::CmdSendGiftReqMsg>(9)).code, 1);
    ASSERT_EQ(Send<Proto::CmdSendAllGiftRspMsg>(CmdCode::SendAllGift).code, 0);
    EXPECT_TRUE(Data().friends(1).giftsend());
}

// A message goes to the board of the player id in the request, and each board is loaded by that
// id. The clock is set by hand so that the stored times can be compared exactly.
TEST_F(FriendRulesTest, BoardMessagesAreLeftLoadedAndDeleted) {
    now = 5000;
    Proto::CmdLeaveMessageReqMsg leave;
    leave.set_playerid(1);
    leave.set_message("晚上见");
    // Just the id is sent. The name of the player replied to is filled in by the sandbox, as the
    // check on replytoname shows.
    leave.set_replytoid(2);
    ASSERT_EQ(Send<Proto::CmdLeaveMessageRspMsg>(CmdCode::LeaveMessage, leave).code, 0);
    EXPECT_EQ(Data().lastmessagetime(), 5000);
    // The same request is reused for friend 2's board, so it still carries the reply id from
    // before.
    leave.set_playerid(2);
    leave.set_message("给你的留言");
    ASSERT_EQ(Send<Proto::CmdLeaveMessageRspMsg>(CmdCode::LeaveMessage, leave).code, 0);

    const auto own = Send<Proto::CmdLoadMessagesRspMsg>(CmdCode::LoadMessages, To<Proto::CmdLoadMessagesReqMsg>(1));
    // The message from the start comes first and the new one after it, so index 1 is the one just
    // left. The message for friend 2 must not show up here.
    ASSERT_EQ(own.reply.messages_size(), 2);
    EXPECT_EQ(own.reply.messages(1).message(), "晚上见");
    EXPECT_EQ(own.reply.messages(1).name(), "旅人");
    EXPECT_EQ(own.reply.messages(1).replytoname(), "同行者");
    const auto theirs = Send<Proto::CmdLoadMessagesRspMsg>(CmdCode::LoadMessages, To<Proto::CmdLoadMessagesReqMsg>(2));
    ASSERT_EQ(theirs.reply.messages_size(), 1);
    EXPECT_EQ(theirs.reply.messages(0).message(), "给你的留言");

    Proto::CmdDeleteMessageReqMsg del;
    // A message has no id of its own in this request: sender and send time together name it. These
    // are the values of the message from the start, so the player's own message stays on the
    // board.
    del.set_senderid(2);
    del.set_sendtime(100);
    ASSERT_EQ(Send<Proto::CmdDeleteMessageRspMsg>(CmdCode::DeleteMessage, del).code, 0);
    EXPECT_EQ(Send<Proto::CmdDeleteMessageRspMsg>(CmdCode::DeleteMessage, del).code, 1);
    EXPECT_EQ(Send<Proto::CmdLoadMessagesRspMsg>(CmdCode::LoadMessages, To<Proto::CmdLoadMessagesReqMsg>(1)).reply.messages_size(), 1);

    // Moved on from 5000 so that the time of the check cannot be mistaken for the time of the last
    // message.
    now = 9000;
    ASSERT_EQ(Send<Proto::CmdCheckMessageRspMsg>(CmdCode::CheckMessage).code, 0);
    EXPECT_EQ(Data().lastcheckmessagetime(), 9000);
}

// Mails 1 and 2 carry attachments, 3 and 4 none. As the tests below show, state 1 is new, 2 opened
// and 3 read. Reward type 3 pays a currency: param 4 raises the gold, param 1 the coins. Mail 9
// waits outside the mailbox until the global mail is loaded.
constexpr const char* kMailbox = R"({
    "LoadCurrencyData": {"gold": 100, "coin": 1},
    "LoadMailData": {"mails": [
        {"mailId": "1", "attachment": [{"rewardType": 3, "rewardParam": 4, "rewardNum": 5000}], "state": 1},
        {"mailId": "2", "attachment": [{"rewardType": 3, "rewardParam": 1, "rewardNum": 10}], "state": 2},
        {"mailId": "3", "state": 3},
        {"mailId": "4", "state": 2}]},
    "LoadNewGlobalMail": {"mails": [{"mailId": "9", "title": "公告"}]}
})";

// Starts each test with the mailbox above, so what one test takes or deletes does not reach the
// next.
class MailRulesTest : public SandboxFixture {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(kMailbox)); }
    // The counterpart of To for requests that name a mail instead of a player.
    template <class Req>
    Req Mail(int64_t id) {
        Req req;
        req.set_mailid(id);
        return req;
    }
    std::vector<int64_t> MailIds() {
        std::vector<int64_t> ids;
        for (const auto& m : State<Proto::CmdLoadMailDataRspMsg>().mails()) ids.push_back(m.mailid());
        return ids;
    }
};

// Taking one attachment pays it out and leaves the mail's state alone, unlike taking all.
TEST_F(MailRulesTest, AnAttachmentIsTakenOnceAndShown) {
    const auto taken = Send<Proto::CmdTakeMailAttachmentRspMsg>(CmdCode::TakeMailAttachment,
                                                                Mail<Proto::CmdTakeMailAttachmentReqMsg>(1));
    ASSERT_EQ(taken.code, 0) << taken.note;
    // The order counts: the new balance arrives before the reward is shown.
    EXPECT_THAT(taken.PushOrder(), ElementsAre(CmdCode::PushUpdateCurrency, CmdCode::PushReward));
    EXPECT_EQ(taken.Only<Proto::CmdPushUpdateCurrencyRspMsg>(CmdCode::PushUpdateCurrency).gold(), 5100);
    EXPECT_EQ(State<Proto::CmdLoadMailDataRspMsg>().mails(0).state(), 1) << "taking one does not read it";

    struct Case {
        int64_t mailId;
        int16_t error;
    };
    // Mail 1 has been emptied just now, mail 3 never had an attachment and mail 77 does not exist.
    // Only the first of them answers 12.
    for (const Case& c : {Case{1, 12}, Case{3, 1}, Case{77, 1}})
        EXPECT_EQ(Send<Proto::CmdTakeMailAttachmentRspMsg>(CmdCode::TakeMailAttachment,
                                                           Mail<Proto::CmdTakeMailAttachmentReqMsg>(c.mailId))
                      .code,
                  c.error)
            << c.mailId;
    // None of the refused takes paid anything: 100 plus 5000 is still the balance.
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().gold(), 5100);
}

TEST_F(MailRulesTest, TakingAllReadsWhatItTookAndDeletingAllKeepsWhatIsNotFinished) {
    const auto all = Send<Proto::CmdTakeAllAttachmentRspMsg>(CmdCode::TakeAllAttachment);
    ASSERT_EQ(all.code, 0);
    // The attachments of mails 1 and 2 arrive together in one push, not one push for each mail.
    EXPECT_EQ(all.Only<Proto::CmdPushRewardRspMsg>(CmdCode::PushReward).rewards_size(), 2);
    EXPECT_EQ(State<Proto::CmdLoadCurrencyDataRspMsg>().coin(), 11);
    // With nothing left to take, this is refused, unlike taking all gifts at the day's cap.
    EXPECT_EQ(Send<Proto::CmdTakeAllAttachmentRspMsg>(CmdCode::TakeAllAttachment).code, 12);

    ASSERT_EQ(Send<Proto::CmdDeleteAllMailRspMsg>(CmdCode::DeleteAllMail).code, 0);
    // Mails 1 and 2 were read by taking all and mail 3 was read from the start, so those three go.
    EXPECT_THAT(MailIds(), ElementsAre(4)) << "mail 4 was never read";
}

// Goes through a mail's life in one mailbox. The steps build on each other: mail 4 must be read
// before it is deleted, and the indexes used depend on what is still there.
TEST_F(MailRulesTest, AMailIsReadDeletedAndNeverLostWithItsAttachment) {
    ASSERT_EQ(Send<Proto::CmdReadMailRspMsg>(CmdCode::ReadMail, Mail<Proto::CmdReadMailReqMsg>(4)).code, 0);
    EXPECT_EQ(State<Proto::CmdLoadMailDataRspMsg>().mails(3).state(), 3);
    // Its attachment has not been taken, so the mail stays and the refusal has a code of its own.
    EXPECT_EQ(Send<Proto::CmdDeleteMailRspMsg>(CmdCode::DeleteMail, Mail<Proto::CmdDeleteMailReqMsg>(2)).code, 13);
    ASSERT_EQ(Send<Proto::CmdDeleteMailRspMsg>(CmdCode::DeleteMail, Mail<Proto::CmdDeleteMailReqMsg>(4)).code, 0);
    EXPECT_THAT(MailIds(), ElementsAre(1, 2, 3));

    ASSERT_EQ(Send<Proto::CmdOpenMailListRspMsg>(CmdCode::OpenMailList).code, 0);
    EXPECT_EQ(State<Proto::CmdLoadMailDataRspMsg>().mails(0).state(), 2) << "opened: no longer new";

    // Loading the global mail moves it into the mailbox, behind the mails already there. The
    // second load is empty, so a mail is not delivered twice.
    const auto global = Send<Proto::CmdLoadNewGlobalMailRspMsg>(CmdCode::LoadNewGlobalMail);
    ASSERT_EQ(global.reply.mails_size(), 1);
    EXPECT_THAT(MailIds(), ElementsAre(1, 2, 3, 9));
    EXPECT_EQ(Send<Proto::CmdLoadNewGlobalMailRspMsg>(CmdCode::LoadNewGlobalMail).reply.mails_size(), 0);
}

// Runs on the plain fixture, which starts nothing by itself, so the test gives its own player. The
// sender's name and id in the push come from that player, as the request holds only channel and
// text.
TEST_F(SandboxFixture, AChatLineComesBackInItsChannelWithItsSender) {
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadPlayerData": {"player": {"id": "1", "name": "旅人", "avatar": 1001}}})"));
    Proto::CmdSendChatReqMsg line;
    line.set_channel(2);
    line.set_message("大家好");
    const auto sent = Send<Proto::CmdSendChatRspMsg>(CmdCode::SendChat, line);
    ASSERT_EQ(sent.code, 0);
    const auto pushed = sent.Only<Proto::CmdPushChatRspMsg>(CmdCode::PushChat);
    EXPECT_EQ(pushed.channel(), 2);
    EXPECT_EQ(pushed.name(), "旅人");
    EXPECT_EQ(pushed.id(), 1);
    EXPECT_EQ(pushed.message(), "大家好");

    // The text is still the one that went through before, so the channel is what gets this line
    // refused.
    line.set_channel(4);
    EXPECT_EQ(Send<Proto::CmdSendChatRspMsg>(CmdCode::SendChat, line).code, 1);
    line.set_channel(1);
    line.set_message("");
    EXPECT_EQ(Send<Proto::CmdSendChatRspMsg>(CmdCode::SendChat, line).code, 1);
}

// Covers both sides of a leaderboard: reading it in pages and paying respect to its top places.
TEST_F(SandboxFixture, ALeaderIsRespectedOnceAndTheBoardPagesOn) {
    std::string rows;
    // Makes 25 rows, players 101 to 125 at ranks 1 to 25, which is more than one page holds. The
    // comma goes before each row but the first, to keep the list valid JSON.
    for (int i = 1; i <= 25; ++i)
        rows += (i > 1 ? "," : "") + std::string(R"({"playerId": ")") + std::to_string(100 + i) + R"(", "rank": )" +
                std::to_string(i) + "}";
    ASSERT_NO_FATAL_FAILURE(Start(R"({"LoadRanking": {"ranking": [)" + rows + R"(], "respectNum": [12, 5, 3]},
        "LoadRankingData": {"rankingDatas": [{"rankType": 1, "respected": [true, false, false]}]}})"));

    Proto::CmdLoadRankingReqMsg head;
    head.set_ranktype(2);
    const auto board = Send<Proto::CmdLoadRankingRspMsg>(CmdCode::LoadRanking, head);
    // The first page stops at 20 rows, while ranksize gives the full 25, so a client can tell that
    // more follow.
    EXPECT_EQ(board.reply.ranking_size(), 20);
    EXPECT_EQ(board.reply.ranksize(), 25);
    // The rows were given without a type, so it is taken from the request.
    EXPECT_EQ(board.reply.ranking(0).type(), 2);
    Proto::CmdLoadRankingAppendReqMsg more;
    more.set_ranktype(2);
    // Start indexes count from 1: rows 21 to 25 make five. Counted from 0, only four would be
    // left.
    more.set_startindex(21);
    EXPECT_EQ(Send<Proto::CmdLoadRankingAppendRspMsg>(CmdCode::LoadRankingAppend, more).reply.ranking_size(), 5);

    Proto::CmdRespectTopRankReqMsg respect;
    respect.set_ranktype(1);
    // Places, unlike start indexes, count from 0: index 1 is the second place, whose respect goes
    // from 5 to 6.
    respect.set_rankindex(1);
    const auto first = Send<Proto::CmdRespectTopRankRspMsg>(CmdCode::RespectTopRank, respect);
    ASSERT_EQ(first.code, 0) << first.note;
    EXPECT_EQ(first.reply.respectnum(), 6);
    EXPECT_EQ(Send<Proto::CmdRespectTopRankRspMsg>(CmdCode::RespectTopRank, respect).code, 12);
    respect.set_rankindex(0);
    EXPECT_EQ(Send<Proto::CmdRespectTopRankRspMsg>(CmdCode::RespectTopRank, respect).code, 12) << "respected at load";
    // The board has three places to respect, 0 to 2, so 3 is out of range and answers 1 instead of
    // 12.
    respect.set_rankindex(3);
    EXPECT_EQ(Send<Proto::CmdRespectTopRankRspMsg>(CmdCode::RespectTopRank, respect).code, 1);
    // Loads the board again to show that the 6 was stored and not merely returned in the reply.
    head.set_ranktype(1);
    EXPECT_EQ(Send<Proto::CmdLoadRankingRspMsg>(CmdCode::LoadRanking, head).reply.respectnum(1), 6);
}

}  // namespace
