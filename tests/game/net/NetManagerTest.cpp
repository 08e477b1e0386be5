// The request layer against the scripted server over loopback TCP.

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdAccount.pb.h"
#include "CmdChat.pb.h"
#include "CmdHero.pb.h"
#include "CmdSystem.pb.h"
#include "game/net/FrameCodec.h"
#include "tests/game/net/NetTestSupport.h"

using namespace game;
using testing::ElementsAre;
using testsupport::Bytes;
using testsupport::Request;

namespace {

using LevelUpRsp = Proto::CmdLevelUpHeroRspMsg;
using LevelUpTask = engine::Task<Result<LevelUpRsp>>;

Proto::CmdLevelUpHeroReqMsg LevelUp(int64_t heroUid) {
    Proto::CmdLevelUpHeroReqMsg req;
    req.set_herouid(heroUid);
    return req;
}

// An empty body parses to a message of defaults, so a request sent for hero uid 0, or without a
// body, reads back here as 0.
int64_t HeroUidOf(const Request& r) {
    Proto::CmdLevelUpHeroReqMsg req;
    req.ParseFromArray(r.body.data(), static_cast<int>(r.body.size()));
    return req.herouid();
}

// The reply that names its request: the level is the request's hero uid.
Bytes EchoLevel(const Request& r) {
    // Tying the level to the uid lets a test detect a reply handed to the wrong caller: the
    // request for uid 17 must come back with level 17. The uid is narrowed to 32 bits, which is
    // ample for the small uids used here.
    LevelUpRsp rsp;
    rsp.set_level(static_cast<int32_t>(HeroUidOf(r)));
    rsp.set_heroexp(7);
    return testsupport::Serialize(rsp);
}

// A finished request reduced to what the tests compare. A level of 0 is ambiguous on its own, so
// hasData tells an empty message, {0, true, 0}, from a reply that carried none, such as {12,
// false, 0}.
struct Outcome {
    int32_t code;
    bool hasData;
    int32_t level;
    bool operator==(const Outcome&) const = default;
};

// Callers wait until the task has completed before they read it. Missing data is reported as level
// 0 with hasData false.
Outcome OutcomeOf(LevelUpTask& task) {
    auto r = task.Result();
    return {r.resultCode, r.data.has_value(), r.data ? r.data->level() : 0};
}

bool AllCompleted(const std::vector<LevelUpTask>& tasks) {
    return std::all_of(tasks.begin(), tasks.end(), [](const LevelUpTask& t) { return t.IsCompleted(); });
}

// Adds a batch of unanswered requests to the network fixture, so a test decides when, in what
// order and in what pieces the replies arrive.
class NetRequestTest : public nettest::NetTest {
protected:
    // Level-up requests for hero uids 1 to `count`; the server holds every reply.
    std::vector<LevelUpTask> SendHeldLevelUps(int count) {
        // Times(0) does not mean "none" here: this single expectation takes all `count` requests,
        // 300 of them in one test. Hold keeps the computed replies back until the test calls
        // ReleaseHeld or writes frames of its own.
        server.Expect(CmdCode::LevelUpHero).Times(0).Hold().ReplyWith(0, EchoLevel);
        std::vector<LevelUpTask> tasks;
        // The requests go out in uid order, so tasks[uid - 1] belongs to hero uid `uid`. The
        // checks below rely on that index.
        for (int i = 1; i <= count; ++i) tasks.push_back(net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(i)));
        return tasks;
    }
};

}  // namespace

// Whether a frame carries a body depends on the command and not on whether the caller passed a
// message. The cases therefore pair commands with and without a message and compare the flag and
// the bytes the server really received.
TEST_F(NetRequestTest, TheCommandTableDecidesTheBodyFlag) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    struct Case {
        int32_t cmd;
        bool withMessage;
        int64_t heroUid;
        bool hasBody;
        Bytes body;
    };
    // Hero uid 5 is written as a field tag and the value, two bytes. Uid 0 is the default and
    // takes no bytes, so there only the flag shows that a message was sent.
    const std::vector<Case> cases = {
        {CmdCode::LevelUpHero, true, 5, true, {0x08, 0x05}},
        {CmdCode::LevelUpHero, true, 0, true, {}},            // every field default: flag 1, no bytes
        {CmdCode::LoadHeroData, false, 0, false, {}},         // sent without body
        {CmdCode::LoadPlayerData, false, 0, true, {}},        // sent with an empty body
        {CmdCode::LoadHeroData, true, 9, false, {}},          // a message given anyway is not sent
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cmd " << c.cmd << " uid " << c.heroUid);
        server.Expect(c.cmd).ReplyWithoutBody(0);
        auto task = c.withMessage ? net().SendNetMessage<LevelUpRsp>(c.cmd, LevelUp(c.heroUid))
                                  : net().SendNetMessage<LevelUpRsp>(c.cmd);
        ASSERT_TRUE(Finish(task));
        auto result = task.Result();
        EXPECT_EQ(result.resultCode, 0);
        EXPECT_FALSE(result.data);  // a reply without body carries no message
        // Each case waits for its reply before this line, so the last request received is the one
        // just sent.
        const Request sent = server.Received().back();
        EXPECT_EQ(sent.cmd, c.cmd);
        EXPECT_EQ(sent.hasBody, c.hasBody);
        EXPECT_EQ(sent.body, c.body);
    }
    EXPECT_TRUE(server.Unexpected().empty());

    // The loop used only replies without a body. This is the opposite case: a reply with one must
    // give the caller a parsed message.
    LevelUpRsp rsp;
    rsp.set_level(6);
    server.Expect(CmdCode::LevelUpHero).Reply(0, rsp);
    auto task = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(1));
    ASSERT_TRUE(Finish(task));
    auto result = task.Result();
    ASSERT_TRUE(result.data);
    EXPECT_EQ(result.data->level(), 6);
    EXPECT_TRUE(ShownErrors().empty());
}

// Requests are matched to replies by a one-byte order number, so at most 255 can be in flight. The
// test fills every slot, then checks that the overflow waits, that no order is shared and that
// numbering restarts at 1, skipping 0.
TEST_F(NetRequestTest, ThreeHundredRequestsInFlightEachGetTheirOwnReplyAndOrdersWrapFrom255To1) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    auto tasks = SendHeldLevelUps(300);

    // 255 orders exist: the other 45 wait for theirs instead of taking a slot in use.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpHero) == 255; }));
    // RunUntilIo stops as soon as the count reaches 255, so on its own it would not notice a 256th
    // request. The extra frames give one the chance to slip out.
    host.RunFrames(5);
    EXPECT_EQ(server.Count(CmdCode::LevelUpHero), 255);
    EXPECT_EQ(net().PendingCalls(), 255u);
    // Completing the first 255 frees their orders and lets the waiting 45 go out. Those are held
    // by the same expectation, hence the second release further down.
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpHero) == 300; }));
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return AllCompleted(tasks); }));

    for (int i = 0; i < 300; ++i) EXPECT_EQ(OutcomeOf(tasks[static_cast<size_t>(i)]), (Outcome{0, true, i + 1})) << i;
    std::vector<int> orders;
    for (auto& r : server.Received()) orders.push_back(r.order);
    std::vector<int> expected;
    // The whole sequence is compared: 1 to 255 for the first batch, then 1 to 45 for those that
    // waited. 255 + 45 makes 300, and the next order is 46.
    for (int o = 1; o <= 255; ++o) expected.push_back(o);
    for (int o = 1; o <= 45; ++o) expected.push_back(o);
    EXPECT_EQ(orders, expected);
    EXPECT_EQ(net().NextOrder(), 46);
    EXPECT_EQ(net().PendingCalls(), 0u);
    EXPECT_TRUE(ShownErrors().empty());
}

// Replies answered in one write per reply, in one-byte writes, or all in one write.
enum class Delivery {
    ReplyByReply,
    OneByteWrites,
    OneWrite
};
// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter.
// The names are indexed by the enumerator's value, so a new Delivery needs its name at the same
// position.
void PrintTo(Delivery delivery, std::ostream* out) {
    constexpr const char* kNames[] = {"each reply in a write of its own", "one byte a write", "all replies in one write"};
    *out << kNames[static_cast<int>(delivery)];
}

class NetDeliveryTest : public NetRequestTest, public testing::WithParamInterface<Delivery> {};

// TCP keeps the order of bytes but not the boundaries of writes. The same twenty replies are
// therefore sent in three ways, and the outcomes must be equal. The frames are written raw, so the
// held replies are never released.
TEST_P(NetDeliveryTest, HowRepliesAreCutDoesNotChangeTheResults) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    auto tasks = SendHeldLevelUps(20);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpHero) == 20; }));

    // Every third reply is an error without body, every fifth has an empty body.
    auto replyTo = [](const Request& r) {
        const int64_t uid = HeroUidOf(r);
        ReplyFrame f{r.cmd, r.order, 0, true, EchoLevel(r)};
        // The order of these two steps matters for uid 15, which both rules match: it becomes an
        // error frame first, and clearing its already empty body changes nothing. For uid 5 the
        // flag stays set, so the client sees a default message rather than none.
        if (uid % 3 == 0) f = ReplyFrame{r.cmd, r.order, 12, false, {}};
        if (uid % 5 == 0) f.body.clear();
        return f;
    };
    Bytes all;
    for (const auto& r : server.Received()) {
        auto bytes = *EncodeReply(replyTo(r));
        all.insert(all.end(), bytes.begin(), bytes.end());
        if (GetParam() == Delivery::ReplyByReply) server.SendRaw(bytes);
    }
    // The chunk size must be set before the write it is to cut up.
    if (GetParam() == Delivery::OneByteWrites) server.SetWriteChunk(1);
    if (GetParam() != Delivery::ReplyByReply) server.SendRaw(all);
    ASSERT_TRUE(host.RunUntilIo([&] { return AllCompleted(tasks); }, 10000));

    for (int uid = 1; uid <= 20; ++uid) {
        Outcome expected{0, true, uid};
        if (uid % 3 == 0) expected = {12, false, 0};
        // Uid 15 is left out because its error frame has no body flag: it stays {12, false, 0},
        // while uids 5, 10 and 20 give {0, true, 0}.
        if (uid % 5 == 0 && uid % 3 != 0) expected = {0, true, 0};
        EXPECT_EQ(OutcomeOf(tasks[static_cast<size_t>(uid - 1)]), expected) << uid;
    }
    EXPECT_EQ(ShownErrors(), std::vector<std::string>(6, "12"));  // uids 3, 6, 9, 12, 15, 18
}

INSTANTIATE_TEST_SUITE_P(Writes, NetDeliveryTest,
                         testing::Values(Delivery::ReplyByReply, Delivery::OneByteWrites, Delivery::OneWrite));

// The clock is moved to just before and then onto the time-out, for commands with different
// limits. With the time scale at 3, a scaled timer would end a 5000 ms wait after about 1667 ms
// and fail the first check.
TEST_F(NetRequestTest, ATimeOutGivesMinusFourOnUnscaledTimeAndALateReplyIsDropped) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    host.Engine().SetTimeScale(3);  // the battle's play speed must not shorten a time-out
    struct Case {
        int32_t cmd;
        int64_t timeoutMs;
    };
    for (const Case c : {Case{CmdCode::LevelUpHero, 5000}, Case{CmdCode::LoginSdkBelvatt, 20000},
                         Case{CmdCode::LoginWithToken, 5000}}) {
        SCOPED_TRACE(c.cmd);
        messages->dialogs.clear();
        log.Clear();
        server.Expect(c.cmd).Hold().ReplyWith(0, EchoLevel);
        // Read before the send, so that the time spent waiting for the socket can be taken off the
        // long step below.
        const int64_t sentUs = host.Clock().MonotonicUs();
        auto task = net().SendNetMessage<LevelUpRsp>(c.cmd, LevelUp(4), true);
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(c.cmd) == 1; }));
        EXPECT_TRUE(ui->netBlocked);
        // Waiting for the socket moved the clock too (1 ms a try); the time-out counts from the send.
        const double waitedMs = static_cast<double>(host.Clock().MonotonicUs() - sentUs) / 1000.0;
        ASSERT_LT(waitedMs, static_cast<double>(c.timeoutMs) - 20);
        // If the socket wait took 3 ms, this step is 5000 - 20 - 3 = 4977 ms and ends 20 ms short
        // of the limit. The next step of 20 ms reaches it. The assertion above keeps the step from
        // becoming negative.
        host.Step(static_cast<double>(c.timeoutMs) - 20 - waitedMs);
        EXPECT_FALSE(task.IsCompleted());
        host.Step(20);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(OutcomeOf(task), (Outcome{-4, false, 0}));
        EXPECT_EQ(ShownErrors(), std::vector<std::string>{"-4"});
        EXPECT_FALSE(ui->netBlocked);

        // The reply now arrives for a request that has already ended. It must leave a warning and
        // no second error dialog; the log was cleared for this case, so the count of 1 is its own.
        server.ReleaseHeld();
        ASSERT_TRUE(host.RunUntilIo([&] { return log.Count(engine::LogLevel::Warning, "after its request timed out") == 1; }));
        EXPECT_EQ(ShownErrors(), std::vector<std::string>{"-4"});
        // A heartbeat sent during the long steps may still be out: nothing else is left waiting.
        ASSERT_TRUE(host.RunUntilIo([&] { return net().PendingCalls() == 0; }));
    }
}

// Each case fixes both what the caller gets and what the player is shown, because the two differ:
// code 10 still reaches the caller but opens no dialog.
TEST_F(NetRequestTest, AnUnreadableBodyGivesMinusThreeAndServerCodesAreReportedOnceButTenSilently) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    LevelUpRsp six;
    six.set_level(6);
    struct Case {
        int16_t code;
        bool hasBody;
        Bytes body;
        Outcome expected;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {0, true, {0x08}, {-3, false, 0}, {"-3"}},                   // a truncated varint
        {5, true, {0x08, 0x80}, {-3, false, 0}, {"-3"}},             // unreadable wins over the code
        {5, true, testsupport::Serialize(six), {5, true, 6}, {"5"}},  // an error code keeps its body
        {-1, false, {}, {-1, false, 0}, {"-1"}},
        {10, false, {}, {10, false, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        messages->dialogs.clear();
        if (c.hasBody)
            server.Expect(CmdCode::LevelUpHero).ReplyBytes(c.code, c.body);
        else
            server.Expect(CmdCode::LevelUpHero).ReplyWithoutBody(c.code);
        auto task = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(1));
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
        // A few frames after completion, so that a second report of the same error would show up
        // in the comparison.
        host.RunFrames(3);
        EXPECT_EQ(OutcomeOf(task), c.expected);
        EXPECT_EQ(ShownErrors(), c.shown);
    }
    // The log is not cleared between cases, so the two entries are those of the two unreadable
    // bodies. The error codes with a readable body or none add nothing here.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a com.belvatt.orlisk.protocol.CmdLevelUpHeroRspMsg"), 2);
}

// A frame with the right order but another command must neither complete the request nor use up
// its slot.
TEST_F(NetRequestTest, AReplyCompletesItsRequestOnlyWhenTheCommandMatches) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.Expect(CmdCode::LevelUpHero).Hold().ReplyWith(0, EchoLevel);
    auto task = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(3));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpHero) == 1; }));
    const uint8_t order = server.Received().back().order;

    LevelUpRsp wrong;
    wrong.set_level(99);
    server.SendRaw(*EncodeReply({CmdCode::RankUpHero, order, 0, true, testsupport::Serialize(wrong)}));
    // Waiting for the log entry proves that the wrong frame has been handled. Without it, the task
    // could look incomplete merely because the frame had not arrived yet.
    ASSERT_TRUE(host.RunUntilIo([&] { return log.Count(engine::LogLevel::Error, "does not answer") == 1; }));
    EXPECT_FALSE(task.IsCompleted());

    // The true reply still finds its request under the same order and gives level 3, not the 99 of
    // the wrong frame.
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
    EXPECT_EQ(OutcomeOf(task), (Outcome{0, true, 3}));
}

TEST_F(NetRequestTest, ABodyTooLargeForItsFrameIsRefusedNotSentTruncated) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    Proto::CmdSendChatReqMsg chat;
    // A frame states its length in two bytes, which can express at most 65535, so 70000 characters
    // cannot fit.
    chat.set_message(std::string(70000, 'x'));
    auto task = net().SendNetMessage<Proto::CmdSendChatRspMsg>(CmdCode::SendChat, chat);
    // No frame has run since the call: the refusal comes from the send itself, not from a
    // time-out, although both give -4.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().resultCode, -4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "does not fit a frame"), 1);
    EXPECT_EQ(ShownErrors(), std::vector<std::string>{"-4"});

    // The connection is untouched: the next request goes through.
    server.Expect(CmdCode::LevelUpHero).ReplyWith(0, EchoLevel);
    auto next = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(2));
    ASSERT_TRUE(host.RunUntilIo([&] { return next.IsCompleted(); }));
    EXPECT_EQ(OutcomeOf(next), (Outcome{0, true, 2}));
    EXPECT_EQ(server.Count(CmdCode::SendChat), 0);
}

TEST_F(NetRequestTest, EachBlockingRequestHoldsTheNetworkBlockUntilItEnds) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.Expect(CmdCode::SaveHeroTeam).Hold().ReplyBytes(0, {});
    server.Expect(CmdCode::LevelUpHero).Hold().ReplyWith(0, EchoLevel);
    // 401 blocks by the command table; 403 because the caller asks.
    auto team = net().SendNetMessage<Proto::CmdSaveHeroTeamRspMsg>(CmdCode::SaveHeroTeam, Proto::CmdSaveHeroTeamReqMsg());
    auto level = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(1), true);
    auto quiet = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(2));  // not blocking
    // Both blocks are taken inside the send calls, before any frame runs; the third request adds
    // none.
    EXPECT_EQ(ui->netBlocks, 2);
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Received().size() == 3; }));
    server.Expect(CmdCode::LevelUpHero).ReplyWith(0, EchoLevel);
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return team.IsCompleted() && level.IsCompleted(); }));
    EXPECT_THAT(ui->calls,
                ElementsAre("BlockInteractionNet", "BlockInteractionNet", "UnblockInteractionNet", "UnblockInteractionNet"));
    EXPECT_FALSE(ui->netBlocked);
    // By now the quiet request has ended, through a reply or its time-out. Either way the list of
    // calls must stay at four, since it took no block to give back.
    host.Step(5000);
    EXPECT_TRUE(quiet.IsCompleted());
    EXPECT_EQ(ui->calls.size(), 4u);
}

TEST_F(NetRequestTest, WithoutAConnectionARequestWaitsForTheReconnectionAndGivesMinusFour) {
    // Joined, but the connection is gone: the request asks for a reconnection, which the
    // server refuses; the request itself reports nothing.
    auto session = coretest::FakeAccountSession::Install(AccountSession::STATE_JOIN);
    // One scripted refusal is enough: the test expects a single attempt followed by a logout.
    session->reloginResults = {AccountSession::RELOGIN_REFUSED};
    auto task = net().SendNetMessage<LevelUpRsp>(CmdCode::LevelUpHero, LevelUp(1), true);
    host.RunFrames(2);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(OutcomeOf(task), (Outcome{-4, false, 0}));
    EXPECT_EQ(session->relogins, 1);
    EXPECT_EQ(session->logouts, 1);
    // The one dialog, "8", belongs to the failed reconnection. The request's own -4 goes to its
    // caller only.
    EXPECT_EQ(ShownErrors(), std::vector<std::string>{"8"});
    EXPECT_FALSE(ui->netBlocked);
    EXPECT_THAT(ui->calls, testing::Not(testing::Contains("BlockInteractionNet")));

    // The heartbeat never starts a reconnection.
    auto beat = net().SendNetMessage<Proto::CmdHeartBeatRspMsg>(CmdCode::HeartBeat);
    // Complete at once, without a frame in between: the heartbeat does not wait for a connection
    // as the request above did.
    ASSERT_TRUE(beat.IsCompleted());
    EXPECT_EQ(beat.Result().resultCode, -4);
    EXPECT_EQ(session->relogins, 1);
    EXPECT_EQ(server.Received().size(), 0u);
}

TEST_F(NetRequestTest, TheTrafficLogWritesFramesAndMaskedTextButNeverTheHeartbeat) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.Expect(CmdCode::Relogin).Times(0).ReplyWith(0, [](const Request&) {
        Proto::CmdReloginRspMsg rsp;
        rsp.set_token("fresh-secret");
        return testsupport::Serialize(rsp);
    });
    // The pass with logging off comes first and must leave no info line; the second makes the same
    // exchange with logging on.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        TrafficLog::enableLogInfo = on;
        log.Clear();
        Proto::CmdReloginReqMsg req;
        req.set_token("old-secret");
        auto task = net().SendNetMessage<Proto::CmdReloginRspMsg>(CmdCode::Relogin, req);
        auto beat = net().SendNetMessage<Proto::CmdHeartBeatRspMsg>(CmdCode::HeartBeat);
        ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted() && beat.IsCompleted(); }));
        server.Expect(CmdCode::Relogin).Times(0).ReplyWith(0, [](const Request&) { return Bytes{0x0A, 0x01, 0x41}; });

        std::vector<std::string> lines;
        for (auto& e : log.Entries())
            if (e.level == engine::LogLevel::Info) lines.push_back(e.text);
        if (!on) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // The heartbeat is sent right after the relogin, so the relogin is the last but one
        // request received.
        const int order = server.Received()[server.Received().size() - 2].order;
        // Two lines for the request and two for its reply: a frame summary, then the text. The
        // heartbeat was answered in the same pass and adds none.
        ASSERT_EQ(lines.size(), 4u);
        // The length is that of the body: "old-secret" has 10 characters, plus a tag and a length
        // byte, 12. The reply's "fresh-secret" gives 12 + 2 = 14 in the same way.
        EXPECT_EQ(lines[0], "发送协议：c(101) o(" + std::to_string(order) + ") l(12)");
        EXPECT_THAT(lines[1], testing::HasSubstr("\"token\":\"***\""));
        EXPECT_EQ(lines[2], "收到协议：c(101) o(" + std::to_string(order) + ") r(0) l(14)");
        EXPECT_THAT(lines[3], testing::HasSubstr("\"token\":\"***\""));
        for (auto& line : lines) {
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("secret")));
            EXPECT_THAT(line, testing::Not(testing::HasSubstr("c(0)")));
        }
    }
}

// The frames are given as text, so no connection is opened. The order inside them is not looked up
// among the waiting requests, and failures are returned without a dialog.
TEST_F(NetRequestTest, TestMessageReadsAHexReplyFrameWithoutTouchingPendingCalls) {
    auto noBody = net().TestMessage<LevelUpRsp>(
        "0008000001930"
        "7FFFF00");
    EXPECT_EQ(noBody.resultCode, -1);
    EXPECT_FALSE(noBody.data);
    // The leading 000A counts the 10 bytes after it: 4 for the command, 1 for the order, 2 for the
    // result code, 1 for the flag and 2 of body, which hold level 6.
    auto withBody = net().TestMessage<LevelUpRsp>("000A00000193070000010806");
    EXPECT_EQ(withBody.resultCode, 0);
    ASSERT_TRUE(withBody.data);
    EXPECT_EQ(withBody.data->level(), 6);
    EXPECT_EQ(net().TestMessage<LevelUpRsp>("000A00000193070000010880").resultCode, -3);
    // The length promises 8 bytes and none follow. A broken frame gives the same -3 as the
    // unreadable body before it.
    EXPECT_EQ(net().TestMessage<LevelUpRsp>("0008").resultCode, -3);
    EXPECT_EQ(net().PendingCalls(), 0u);
    EXPECT_TRUE(ShownErrors().empty());
}
