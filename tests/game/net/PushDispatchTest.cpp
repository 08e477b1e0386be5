// Push dispatch: handler tables, arrival order on the main thread, pushes that reach no
// handler, and the server's texts.

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

#include "CmdCurrency.pb.h"
#include "CmdHero.pb.h"
#include "CmdMail.pb.h"
#include "CmdSystem.pb.h"
#include "game/net/FrameCodec.h"
#include "game/net/SystemHandler.h"
#include "tests/game/net/NetTestSupport.h"

using namespace game;
using testing::ElementsAre;
using testsupport::Bytes;

namespace {

// What the test handlers saw, in order, and whether each ran on the main thread.
struct Seen {
    // Static, so handlers without an instance can reach it; it therefore outlives a test, and the
    // fixture's constructor empties it before each one.
    static inline std::vector<std::string> calls;
    static inline bool offMainThread = false;
    static void Note(std::string call) {
        // The flag is only ever raised here: one call off the main thread keeps it true until the
        // fixture resets it, so a single check at a test's end covers every call before it.
        if (!engine::Engine::Get().IsMainThread()) offMainThread = true;
        calls.push_back(std::move(call));
    }
};

// Each handler notes a text of its own, so one list shows both which handler ran and in what
// order.
class CurrencyTestHandler {
public:
    static void OnPushUpdateCurrency(const Proto::CmdPushUpdateCurrencyRspMsg& msg) {
        // Noted before the throw, so a push whose handler fails still leaves its trace: coin -5
        // adds "coin -5", then throws.
        Seen::Note("coin " + std::to_string(msg.coin()));
        if (msg.coin() < 0) throw std::runtime_error("negative coin");
    }
    static void OnPushNewGlobalMail(const Proto::CmdPushNewGlobalMailRspMsg&) { Seen::Note("mail"); }
    static constexpr NetHandler table[] = {
        Push<&CurrencyTestHandler::OnPushUpdateCurrency>(CmdCode::PushUpdateCurrency),
        Push<&CurrencyTestHandler::OnPushNewGlobalMail>(CmdCode::PushNewGlobalMail),
    };
};

// A later class's entry for 2601 replaces the first; its handler is an instance method.
class MailTestHandler : public Singleton<MailTestHandler> {
public:
    int count = 0;
    // The number sets this text apart from the static handler's plain "mail", so the list tells
    // which of the two entries for the command was in force.
    void OnPushNewGlobalMail(const Proto::CmdPushNewGlobalMailRspMsg&) { Seen::Note("mail #" + std::to_string(++count)); }
    static constexpr NetHandler table[] = {
        Push<&MailTestHandler::OnPushNewGlobalMail>(CmdCode::PushNewGlobalMail),
    };
};

Bytes Coin(int32_t coin) {
    Proto::CmdPushUpdateCurrencyRspMsg msg;
    msg.set_coin(coin);
    return testsupport::Serialize(msg);
}

// Builds the raw frame, so that a test can join several into one write or choose the order byte
// itself. The result of EncodeReply is dereferenced directly, so the arguments must be ones it can
// encode.
Bytes PushFrame(int32_t cmd, Bytes body, bool hasBody = true, uint8_t order = 0) {
    return *EncodeReply({cmd, order, 0, hasBody, std::move(body)});
}

class PushDispatchTest : public nettest::NetTest {
protected:
    // The base constructor has already initialized the network manager when this body runs, so the
    // handler is registered on a manager that is ready.
    PushDispatchTest() {
        Seen::calls.clear();
        Seen::offMainThread = false;
        net().RegisterHandler<CurrencyTestHandler>();
    }
    // Waits until the handlers have seen `n` pushes.
    void SeeAtLeast(size_t n) {
        // A failed assertion leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well. The condition is "at least" because several
        // pushes may be handled before it is looked at again.
        ASSERT_TRUE(host.RunUntilIo([&] { return Seen::calls.size() >= n; }));
    }
};

}  // namespace

TEST_F(PushDispatchTest, PushesReachTheirHandlersOnTheMainThreadInArrivalOrder) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    Bytes chunk;
    // Puts three complete frames back to back. TCP keeps no boundary between messages, so the
    // client has to cut the stream by the frames' own lengths.
    for (int coin : {1, 2, 3}) {
        auto f = PushFrame(CmdCode::PushUpdateCurrency, Coin(coin));
        chunk.insert(chunk.end(), f.begin(), f.end());
    }
    server.SendRaw(chunk);  // three pushes in one write
    // Another command between two coin pushes: the order must hold across handlers, not just
    // within one.
    server.PushBytes(CmdCode::PushNewGlobalMail, {});
    server.PushBytes(CmdCode::PushUpdateCurrency, Coin(4));
    ASSERT_NO_FATAL_FAILURE(SeeAtLeast(5));
    EXPECT_THAT(Seen::calls, ElementsAre("coin 1", "coin 2", "coin 3", "mail", "coin 4"));
    EXPECT_FALSE(Seen::offMainThread);
}

TEST_F(PushDispatchTest, PushesWithoutBodyUnreadableOrUnhandledReachNoHandlerAndThrowingOnesStopNothing) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    server.PushWithoutBody(CmdCode::PushNewGlobalMail);         // logged, not dispatched
    server.PushBytes(CmdCode::PushUpdateCurrency, {0x08});       // a truncated varint
    server.PushBytes(CmdCode::PushDebugInfo, {0x0A, 0x01, 0x41});  // no handler: ignored
    server.PushBytes(CmdCode::PushUpdateCurrency, Coin(-5));     // the handler throws
    server.PushBytes(CmdCode::PushNewGlobalMail, {});            // an empty body is the default message
    // Two calls are all that is expected: the throwing handler notes its call first, and the mail
    // push behind it is still handled.
    ASSERT_NO_FATAL_FAILURE(SeeAtLeast(2));
    // The extra frames give an unexpected further call the chance to appear before the whole list
    // is compared.
    host.RunFrames(3);
    EXPECT_THAT(Seen::calls, ElementsAre("coin -5", "mail"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "push of command 2601 without body: not dispatched"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "push body of command 801 is not a"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "negative coin"), 1);
    // Neither the unreadable body nor the exception costs the connection; a broken frame length
    // would, but these frames are well formed.
    EXPECT_TRUE(net().Connected());
}

TEST_F(PushDispatchTest, APushCompletesNoRequestAndALaterTableEntryReplacesAnEarlierOne) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The fixture has already registered CurrencyTestHandler with an entry for this command, so
    // this registration is the later one.
    net().RegisterHandler<MailTestHandler>();
    // Held, so that the request is still pending when the push arrives. The body is field 1 with
    // the varint value 2, which the end of the test reads back as level 2.
    server.Expect(CmdCode::LevelUpHero).Hold().ReplyBytes(0, {0x08, 0x02});
    auto task = net().SendNetMessage<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, Proto::CmdLevelUpHeroReqMsg());
    // The request must have reached the server before its order can be read from the last received
    // entry.
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::LevelUpHero) == 1; }));
    const uint8_t order = server.Received().back().order;

    // A push that carries the pending request's order is still only a push.
    server.SendRaw(PushFrame(CmdCode::PushNewGlobalMail, {}, true, order));
    // Once the handler has run, the push has been fully taken in, so an incomplete task afterwards
    // shows that the matching order did not complete it.
    ASSERT_NO_FATAL_FAILURE(SeeAtLeast(1));
    EXPECT_THAT(Seen::calls, ElementsAre("mail #1"));
    EXPECT_FALSE(task.IsCompleted());
    server.ReleaseHeld();
    ASSERT_TRUE(host.RunUntilIo([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result().data->level(), 2);
}

TEST_F(PushDispatchTest, ServerTextsAreShownAsTheirShowTypeSays) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    net().RegisterHandler<SystemHandler>();
    // The one row: {0} and {1} stand for the push's parameters in the order they are added, so "5"
    // and "Gold" give "Got 5 Gold".
    messages->texts = {{40, "Got {0} {1}"}};
    struct Case {
        int32_t textId, showType;
        std::string kind, text;
        std::string first = "5";
    };
    const std::vector<Case> cases = {
        {40, 1, "message", "Got 5 Gold"},
        // The server's arguments are text, never markup.
        {40, 2, "window", "Got " + engine::EscapeRichText("<color=red>5</color>") + " Gold", "<color=red>5</color>"},
        {40, 2, "window", "Got 5 Gold"},
        {40, 3, "info", "Got 5 Gold"},
        {41, 1, "message", ""},  // a text id without a row gives the empty text
        {40, 4, "", ""},         // shows nothing
        {40, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textId << "/" << c.showType);
        // Dialogs pile up in the fake service, and the checks below expect those of a single push.
        messages->dialogs.clear();
        Proto::CmdPushTextRspMsg push;
        push.set_textid(c.textId);
        push.add_params(c.first);
        push.add_params("Gold");
        push.set_showtype(c.showType);
        server.Push(CmdCode::PushText, push);
        server.Push(CmdCode::PushNewGlobalMail, Proto::CmdPushNewGlobalMailRspMsg());  // a marker behind it
        // No frame has run since the two pushes, so neither is counted yet. The text push adds
        // nothing to the calls; the one new call is the marker's, and by then the text has been
        // handled.
        const size_t before = Seen::calls.size();
        ASSERT_NO_FATAL_FAILURE(SeeAtLeast(before + 1));
        // An empty kind means that no dialog may appear. Without the marker this check could pass
        // merely because the push had not arrived yet.
        if (c.kind.empty()) {
            EXPECT_TRUE(messages->dialogs.empty());
            continue;
        }
        ASSERT_EQ(messages->dialogs.size(), 1u);
        EXPECT_EQ(messages->dialogs[0].kind, c.kind);
        EXPECT_EQ(messages->dialogs[0].text, c.text);
        EXPECT_EQ(messages->dialogs[0].title, "");
        EXPECT_FALSE(messages->dialogs[0].ok);
    }
}
