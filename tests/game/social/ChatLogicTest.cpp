// Chat lines: the per-channel limit, the push and sending only where the player may write.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/social/ChatLogic.h"
#include "tests/game/social/SocialTestSupport.h"

using namespace game;
using namespace socialtest;
using testing::ElementsAre;

namespace {

// Checks how chat lines are kept per channel and how they travel: pushes add lines and announce
// them, while sending only makes a request. The tests share one ChatLogic singleton and read it
// back through its channel getters.
class ChatLogicTest : public SocialTest {
protected:
    static std::shared_ptr<ChatItem> Line(int32_t channel, std::string message) {
        auto item = std::make_shared<ChatItem>();
        item->channel = channel;
        item->type = 1;
        item->message = std::move(message);
        return item;
    }
};

TEST_F(ChatLogicTest, EachChannelKeepsItsLastHundredLines) {
    auto& chat = ChatLogic::Instance();
    // Lines "0" to "100" are one more than the limit, so the oldest falls out and "1" becomes the
    // front.
    for (int i = 0; i < 101; ++i) chat.AddChatItem(Line(1, std::to_string(i)));
    chat.AddChatItem(Line(2, "other"));
    chat.AddChatItem(Line(5, "nowhere"));  // no such channel: dropped
    ASSERT_EQ(chat.GetChannel(1).size(), 100u);
    EXPECT_EQ(chat.GetChannel(1).front()->message, "1");
    EXPECT_EQ(chat.NewChatItem(1)->message, "100");
    EXPECT_EQ(chat.GetChannel(2).size(), 1u);
    EXPECT_TRUE(chat.GetChannel(5).empty());
    EXPECT_EQ(chat.NewChatItem(5), nullptr);
    // A channel that has received no line answers null, just like an unknown one, so callers need
    // a single check.
    EXPECT_EQ(chat.NewChatItem(3), nullptr);
}

TEST_F(ChatLogicTest, APushedLineIsStoredThenAnnounced) {
    Proto::CmdPushChatRspMsg push;
    push.set_channel(4);
    push.set_type(3);
    push.set_id(9);
    push.set_avatar(1001);
    push.set_name("sys");
    push.set_message("notice");
    // The probe runs at the moment of the event. Reading "notice" there proves the line was stored
    // first; the other order would give "none".
    testsupport::EventSpy seen([] {
        auto* item = ChatLogic::Instance().NewChatItem(4);
        return item ? item->message : std::string("none");
    });
    ASSERT_NO_FATAL_FAILURE(PushAndWait(CmdCode::PushChat, push));
    EXPECT_THAT(seen.Probes(), ElementsAre("notice"));
    const auto& line = *ChatLogic::Instance().GetChannel(4).back();
    EXPECT_EQ(line.type, 3);
    EXPECT_EQ(line.id, 9);
    EXPECT_EQ(line.name, "sys");
}

TEST_F(ChatLogicTest, LinesGoOutOnlyOnTheChannelsThePlayerMayWriteIn) {
    // Times(0) does not forbid the request here: this one reply answers both sends counted below.
    server.Expect(CmdCode::SendChat).Times(0).Reply(0, Proto::CmdSendChatRspMsg());
    for (int32_t channel : {1, 2, 3, 4, 0, 7}) ChatLogic::Instance().SendChat(channel, "c" + std::to_string(channel));
    ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(CmdCode::SendChat) == 2; }));
    // Waiting for the replies matters for the last check: a line wrongly stored on reply would
    // otherwise be missed.
    ASSERT_TRUE(testsupport::UntilReplied(host, server));
    auto sent = Sent<Proto::CmdSendChatReqMsg>(CmdCode::SendChat);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].channel(), 1);
    EXPECT_EQ(sent[1].message(), "c2");
    EXPECT_TRUE(ChatLogic::Instance().GetChannel(1).empty());  // a sent line comes back by push only
}

}  // namespace
