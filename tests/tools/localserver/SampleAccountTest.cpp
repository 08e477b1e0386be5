// The local server's account file over its own TCP server: replies by command name in the
// command's reply message, the loads kept as the account's state, written lists answered once
// in order before the rules answer, the pushes written after a reply sent in order behind it,
// one log line per answered request, and the files it refuses.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdChat.pb.h"
#include "CmdDraw.pb.h"
#include "CmdGameplay.pb.h"
#include "CmdHero.pb.h"
#include "CmdItem.pb.h"
#include "CmdPlayStyle.pb.h"
#include "CmdStage.pb.h"
#include "game/net/FrameCodec.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/Proto.h"
#include "tools/localserver/GameServer.h"
#include "tests/support/WireClient.h"
#include "tools/localserver/SampleAccount.h"

namespace {

namespace CmdCode = game::CmdCode;
namespace Proto = game::Proto;
using localserver::SampleAccount;
using testing::ElementsAre;
using testing::HasSubstr;

using Client = testsupport::WireClient;

// Feeds account files written as JSON text to SampleAccount and checks what a client then receives
// over a socket. Serve parses the text and sets the account's handler on the fixture's server; a
// client asks, reads the reply and then any pushes behind it, and BodyOf decodes their bodies. The
// handler's log lines gather in `notes`, shared under `mutex`, and are compared word for word. The
// last two tests need no server: they check which files are refused and how message types are
// found.
template <class M>
M BodyOf(const game::ReplyFrame& reply) {
    M message;
    // EXPECT, not ASSERT: googletest's fatal checks return without a value, so they do not compile
    // in a function that returns a message. After a failed parse the caller goes on with whatever
    // was read.
    EXPECT_TRUE(message.ParseFromArray(reply.body.data(), static_cast<int>(reply.body.size())));
    return message;
}

class SampleAccountTest : public testing::Test {
protected:
    // Serves `replies` (the JSON of the file's "replies" object).
    void Serve(const std::string& replies) {
        std::string error;
        // The token is added here because Parse refuses a file without one, so the tests need to
        // write only their replies.
        auto account = SampleAccount::Parse(R"({"token": "t", "replies": )" + replies + "}", &error);
        ASSERT_TRUE(account) << error;
        // `account` ends with this function while the server goes on calling the handler, so the
        // handler must keep what it needs for itself. The lock is there because the server may
        // call back on another thread than the one reading the notes.
        server.SetHandler(account->Handler([this](const std::string& line) {
            std::lock_guard lock(mutex);
            notes.push_back(line);
        }));
    }
    // Returns a copy, so the comparison runs without the lock. The tests call this right after
    // reading their last frame, which holds only if a line is noted before its answer reaches the
    // client.
    std::vector<std::string> Notes() {
        std::lock_guard lock(mutex);
        return notes;
    }

    localserver::GameServer server;
    std::mutex mutex;
    std::vector<std::string> notes;
};

TEST_F(SampleAccountTest, AWrittenListIsAnsweredInOrderAndALoadAnswersItsStateEachTime) {
    ASSERT_NO_FATAL_FAILURE(Serve(R"({"GameTurnChallenge": [{"result": -1}, {"result": 1, "challengeStageId": 3}],
                                      "LoadItemData": {"items": [{"itemUid": "7", "itemId": 10, "itemNum": 2}]}})"));
    Client client(server.Port());
    std::vector<int32_t> results;
    for (int turn = 0; turn < 2; ++turn) {
        // Each request carries its own order number, 1 and then 2, and the reply must bring the
        // same number back. Two turns use up the two written answers.
        auto reply = client.Ask(CmdCode::GameTurnChallenge, static_cast<uint8_t>(turn + 1));
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->order, turn + 1);
        EXPECT_EQ(reply->resultCode, 0);
        results.push_back(BodyOf<Proto::CmdGameTurnChallengeRspMsg>(*reply).result());
    }
    EXPECT_THAT(results, ElementsAre(-1, 1));
    // A load is not used up like a written list: the same request gets the same item again. The
    // uid is text in the JSON and a number in the message, as protobuf's JSON form allows for
    // 64-bit integers.
    for (int again = 0; again < 2; ++again) {
        auto reply = client.Ask(CmdCode::LoadItemData);
        ASSERT_TRUE(reply);
        const auto items = BodyOf<Proto::CmdLoadItemDataRspMsg>(*reply);
        ASSERT_EQ(items.items_size(), 1);
        EXPECT_EQ(items.items(0).itemuid(), 7);
    }
    const auto notes = Notes();
    EXPECT_THAT(notes, ElementsAre("localserver: GameTurnChallenge (220): written answer 1 of 2",
                                   "localserver: GameTurnChallenge (220): written answer 2 of 2",
                                   "localserver: LoadItemData (600): the account's state",
                                   "localserver: LoadItemData (600): the account's state"));
}

TEST_F(SampleAccountTest, EachServerStartsTheScriptedListsFromTheirFirstReply) {
    std::string error;
    auto account = SampleAccount::Parse(R"({"token": "t", "replies": {"LoadDrawLog": [{"page": 1}, {"page": 2}]}})", &error);
    ASSERT_TRUE(account) << error;
    // Both servers take their handler from the same account. The place in the list must therefore
    // belong to the handler: were it kept in the account, the second run would answer page 2.
    for (int run = 0; run < 2; ++run) {
        localserver::GameServer fresh;
        fresh.SetHandler(account->Handler([](const std::string&) {}));
        Client client(fresh.Port());
        auto reply = client.Ask(CmdCode::LoadDrawLog);
        ASSERT_TRUE(reply);
        EXPECT_EQ(BodyOf<Proto::CmdLoadDrawLogRspMsg>(*reply).page(), 1) << "run " << run;
    }
}

TEST_F(SampleAccountTest, ALoadTheFileDoesNotGiveAnswersAnEmptyState) {
    ASSERT_NO_FATAL_FAILURE(Serve("{}"));
    Client client(server.Port());
    auto reply = client.Ask(CmdCode::LoadPlayStyleData);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->resultCode, 0);
    // A message with nothing set serializes to zero bytes. The reply must still say it has a body,
    // so that an empty state differs from a reply that carries none.
    EXPECT_TRUE(reply->hasBody);
    EXPECT_TRUE(reply->body.empty());
    EXPECT_THAT(Notes(), ElementsAre("localserver: LoadPlayStyleData (3400): the account's state"));
}

// Two stage completions: the first answer brings a hero and an item after it, the second
// nothing; the single draw reply brings its hero after every answer.
constexpr const char* kWithPushes = R"({
  "CompleteStage": [
    {"reply": {"rewards": [{"rewardType": 7, "rewardParam": 1001, "rewardNum": 1}]},
     "pushes": [{"PushAddHero": {"hero": {"heroUid": "300", "heroId": 1001, "level": 1}}},
                {"PushUpdateItem": {"addItems": [{"itemUid": "9", "itemId": 10, "itemNum": 1}]}}]},
    {"rewards": []}
  ],
  "DrawHero": {"reply": {}, "pushes": [{"PushAddHero": {"hero": {"heroUid": "301", "heroId": 1002}}}]}
})";

TEST_F(SampleAccountTest, TheWrittenPushesFollowTheirReplyInOrder) {
    // The file mixes two forms: an entry with "reply" and "pushes" wraps its message, while
    // `{"rewards": []}` is the message itself. DrawHero shows that a single answer may be wrapped
    // as well as one in a list.
    ASSERT_NO_FATAL_FAILURE(Serve(kWithPushes));
    Client client(server.Port());

    auto first = client.Ask(CmdCode::CompleteStage, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cmd, CmdCode::CompleteStage);
    EXPECT_EQ(first->order, 7);
    EXPECT_EQ(BodyOf<Proto::CmdCompleteStageRspMsg>(*first).rewards_size(), 1);
    // Pushes arrive in the order written, hero before item. They answer no request, so their order
    // number is 0 and not the 7 of the request that set them off.
    auto hero = client.Next();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->cmd, CmdCode::PushAddHero);
    EXPECT_EQ(hero->order, 0);
    EXPECT_EQ(hero->resultCode, 0);
    EXPECT_EQ(BodyOf<Proto::CmdPushAddHeroRspMsg>(*hero).hero().herouid(), 300);
    auto item = client.Next();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->cmd, CmdCode::PushUpdateItem);
    EXPECT_EQ(BodyOf<Proto::CmdPushUpdateItemRspMsg>(*item).additems(0).itemid(), 10);

    // The second answer of the list has no pushes: the next frame is the next reply.
    auto second = client.Ask(CmdCode::CompleteStage, 8);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cmd, CmdCode::CompleteStage);
    EXPECT_EQ(BodyOf<Proto::CmdCompleteStageRspMsg>(*second).rewards_size(), 0);
    auto drawn = client.Ask(CmdCode::DrawHero, 9);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->cmd, CmdCode::DrawHero);
    auto pushed = client.Next();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->cmd, CmdCode::PushAddHero);
    EXPECT_EQ(BodyOf<Proto::CmdPushAddHeroRspMsg>(*pushed).hero().heroid(), 1002);
    // Waits a little for a further frame; one arriving here would mean a push sent twice or to the
    // wrong reply.
    EXPECT_FALSE(client.Next(200)) << "nothing more was written";
}

// The pushes written after a load follow its first answer of each session only; the state
// does not take them in, and the log names a run of one push once.
TEST_F(SampleAccountTest, ThePushesWrittenAfterALoadFollowItsFirstAnswerOfEachSession) {
    ASSERT_NO_FATAL_FAILURE(Serve(R"({"LoadPlayStyleData": {"reply": {"playStyles": [{"styleId": 1, "value": 5}]},
                                      "pushes": [{"PushChat": {"channel": 1, "type": 1, "name": "a", "message": "1"}},
                                                 {"PushChat": {"channel": 1, "type": 1, "name": "b", "message": "2"}},
                                                 {"PushChat": {"channel": 4, "type": 3, "message": "3"}}]}})"));
    Client client(server.Port());
    // The chat lines that follow a load's reply.
    auto answerAndLines = [&client] {
        // "no reply" in the result keeps a failed request apart from a load that brings no lines,
        // which gives an empty list.
        std::vector<std::string> lines;
        if (!client.Ask(CmdCode::LoadPlayStyleData)) return std::vector<std::string>{"no reply"};
        // Reads until the wait runs out or another command comes, so no chat line stays in the
        // stream to be taken for the reply to the next request.
        for (auto frame = client.Next(300); frame && frame->cmd == CmdCode::PushChat; frame = client.Next(300))
            lines.push_back(BodyOf<Proto::CmdPushChatRspMsg>(*frame).message());
        return lines;
    };
    // Login is what begins a session here. The second one below goes over the same connection and
    // still brings the three lines back, so the count goes by login and not by connection.
    ASSERT_TRUE(client.Ask(CmdCode::Login));
    EXPECT_THAT(answerAndLines(), ElementsAre("1", "2", "3"));
    EXPECT_THAT(answerAndLines(), ElementsAre()) << "the second load of a session";
    ASSERT_TRUE(client.Ask(CmdCode::Login));
    EXPECT_THAT(answerAndLines(), ElementsAre("1", "2", "3")) << "a new session";
    // The second load of this session, so it brings no chat lines. Its value is still the 5 of the
    // file after four loads.
    auto reply = client.Ask(CmdCode::LoadPlayStyleData);
    ASSERT_TRUE(reply);
    EXPECT_EQ(BodyOf<Proto::CmdLoadPlayStyleDataRspMsg>(*reply).playstyles(0).value(), 5);
    // Three pushes of one command in a row are written as "3 x" with one name. Contains is enough,
    // as the logins and the later loads have lines of their own.
    EXPECT_THAT(Notes(), testing::Contains("localserver: LoadPlayStyleData (3400): the account's state, with the 3 "
                                           "pushes written after it, then 3 x PushChat (1401)"));
}

TEST_F(SampleAccountTest, EachAnsweredRequestButTheHeartbeatIsLoggedInOneLine) {
    ASSERT_NO_FATAL_FAILURE(Serve(kWithPushes));
    Client client(server.Port());
    ASSERT_TRUE(client.Ask(CmdCode::HeartBeat));
    ASSERT_TRUE(client.Ask(CmdCode::Login));
    ASSERT_TRUE(client.Ask(CmdCode::CompleteStage));
    // Takes the two pushes out of the stream, so the next request finds its own reply first.
    ASSERT_TRUE(client.Next() && client.Next());
    ASSERT_TRUE(client.Ask(CmdCode::CompleteStage));
    ASSERT_TRUE(client.Ask(CmdCode::DrawHero));
    ASSERT_TRUE(client.Next());
    // Five requests give four lines, since the heartbeat leaves none. A list answer states its
    // place, "1 of 2", a single one does not, and the pushes are named on the line of the answer
    // they follow.
    EXPECT_THAT(Notes(), ElementsAre("localserver: Login (100): the session",
                                     "localserver: CompleteStage (703): written answer 1 of 2, then PushAddHero (402), "
                                     "PushUpdateItem (601)",
                                     "localserver: CompleteStage (703): written answer 2 of 2",
                                     "localserver: DrawHero (900): written answer, then PushAddHero (402)"));
}

TEST_F(SampleAccountTest, FilesThatCannotBeAnsweredAreRefusedWithTheReason) {
    // Each reason is part of the error text and tells the writer where to look. Places count from
    // 1, so "#2" is the second entry of a list. An unknown field is refused like a wrong type, and
    // so is a stray key such as "push" beside "reply", rather than being passed over. In the row
    // with an empty first push and a bad second one, the first is reported.
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"replies": {}})", "no session token"},
        {R"({"token": "t", "replies": []})", "\"replies\" is not an object"},
        {R"({"token": "t", "replies": {"LoadEverything": {}}})", "no command is named LoadEverything"},
        {R"({"token": "t", "replies": {"PushReward": {}}})", "PushReward is a push, not a request"},
        {R"({"token": "t", "replies": {"Login": {}}})", "Login is answered by the server itself"},
        {R"({"token": "t", "replies": {"LoadItemData": {"heroes": []}}})", "reply of LoadItemData"},
        {R"({"token": "t", "replies": {"GameTurnDungeon": [{}, {"result": "won"}]}})", "reply of GameTurnDungeon #2"},
        {R"({"token": "t", "replies": {"GameTurnDungeon": []}})", "reply list of GameTurnDungeon is empty"},
        {R"({"token": "t", "replies": {"LoadItemData": 3}})", "reply of LoadItemData is not an object"},
        // Pushes after a reply: each a push command of the table, its body in its message.
        {R"({"token": "t", "replies": {"DrawHero": {"pushes": [{"PushNewHero": {}}]}}})",
         "push #1 after the reply of DrawHero: no command is named PushNewHero"},
        {R"({"token": "t", "replies": {"DrawHero": {"pushes": [{"LoadHeroData": {}}]}}})",
         "LoadHeroData is a request, not a push"},
        {R"({"token": "t", "replies": {"DrawHero": {"pushes": [{}, {"PushAddHero": {"hero": {"level": "x"}}}]}}})",
         "push #1 after the reply of DrawHero is not one push name"},
        {R"({"token": "t", "replies": {"DrawHero": {"pushes": [{"PushAddHero": {"hero": {"level": "x"}}}]}}})",
         "push #1 after the reply of DrawHero: PushAddHero:"},
        {R"({"token": "t", "replies": {"DrawHero": {"pushes": [{"PushAddHero": {}, "PushHeroExp": {}}]}}})",
         "is not one push name with its body"},
        {R"({"token": "t", "replies": {"DrawHero": [{}, {"pushes": {"PushAddHero": {}}}]}})",
         "the pushes after the reply of DrawHero #2 are not a list"},
        {R"({"token": "t", "replies": {"DrawHero": {"reply": {}, "push": [], "pushes": []}}})",
         "reply of DrawHero holds \"push\" beside its \"reply\" and \"pushes\""},
        {R"({"token": "t", "replies": {"DrawHero": {"reply": {"heroes": 1}, "pushes": []}}})", "reply of DrawHero:"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a reason left by one row cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(SampleAccount::Parse(c.file, &error)) << c.file;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.file;
    }
}

TEST_F(SampleAccountTest, AnyRequestCommandsReplyComesFromTheSchemaByItsName) {
    // No list in the server names these; the command table and the schema give their types.
    EXPECT_EQ(localserver::ReplyPrototype(CmdCode::LoadDrawLog)->GetDescriptor(),
              Proto::CmdLoadDrawLogRspMsg::descriptor());
    // A generated message type has a single descriptor, so equal pointers mean the same type.
    EXPECT_EQ(localserver::ReplyPrototype(CmdCode::StartGameplayGuide)->GetDescriptor(),
              Proto::CmdStartGameplayGuideRspMsg::descriptor());
    // The two lookups do not overlap: a push has no reply type, a request has no push type, and a
    // number outside the command table has neither. Each gives null instead of some default
    // message.
    EXPECT_EQ(localserver::ReplyPrototype(CmdCode::PushReward), nullptr);
    EXPECT_EQ(localserver::ReplyPrototype(99999), nullptr);
    EXPECT_EQ(localserver::PushPrototype(CmdCode::PushAddHero)->GetDescriptor(), Proto::CmdPushAddHeroRspMsg::descriptor());
    EXPECT_EQ(localserver::PushPrototype(CmdCode::DrawHero), nullptr);
}

}  // namespace
