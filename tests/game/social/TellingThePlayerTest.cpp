// What the player is told of a redeem code and of a chat line, in the whole client (its
// production composition against the scripted veteran account): a code the server refuses is
// refused in words and stays in its field, and a line the server sends back to the channel
// shows there in place of the empty channel's note.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdChat.pb.h"
#include "CmdRedeem.pb.h"
#include "game/protocol/CmdCode.h"
#include "game/social/UIChat.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

class TellingThePlayerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.BootToMainScreen()); }
    void TearDown() override { EXPECT_THAT(client.server.Unexpected(), testing::IsEmpty()); }

    // The texts the floating messages show now.
    static std::vector<std::string> Floating() {
        std::vector<std::string> shown;
        auto* floats = UIManager::Instance().GetUI<UIFloatMessage>();
        if (!floats || !UIManager::Instance().IsLoaded<UIFloatMessage>()) return shown;
        for (const auto& item : floats->messages)
            if (item && item->textContent) shown.push_back(item->textContent->Text());
        return shown;
    }

    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran()};
};

TEST_F(TellingThePlayerTest, AnInvalidRedeemCodeSaysWhy) {
    UIMain* main = client.WaitLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(client.Press(main->Ctrl()->buttonHead, testsupport::GameClient::kAfterPressMs));
    UIPlayerSetting* profile = client.WaitLoaded<UIPlayerSetting>();
    ASSERT_NE(profile, nullptr);
    auto* view = profile->Ctrl();
    ASSERT_GE(view->tabGroup->stateButtons.size(), 3u);
    ASSERT_TRUE(client.Press(view->tabGroup->stateButtons[2].Get(), testsupport::GameClient::kAfterPressMs));
    ASSERT_TRUE(client.Press(view->inputCode, testsupport::GameClient::kAfterPressMs));
    client.ui.Type("NOT-A-CODE");
    client.server.Expect(CmdCode::RedeemCode).ReplyWithoutBody(3001);
    ASSERT_TRUE(client.Press(view->buttonRedeemCode, testsupport::GameClient::kAfterPressMs));
    ASSERT_TRUE(client.Until([] { return !Floating().empty(); }));
    EXPECT_THAT(Floating(), testing::ElementsAre("兑换码无效"));
    EXPECT_EQ(view->inputCode->Text(), "NOT-A-CODE");  // kept, to be corrected
    EXPECT_EQ(client.server.Count(CmdCode::RedeemCode), 1);
}

TEST_F(TellingThePlayerTest, AChatLineSentBackToItsChannelShowsThere) {
    UIMain* main = client.WaitLoaded<UIMain>();
    ASSERT_NE(main, nullptr);
    auto* chat = main->Ctrl()->uiChat->GetComponent<UIChatCtrl>();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(client.Press(chat->buttonExpand, testsupport::GameClient::kAfterPressMs));
    engine::GameObject* empty = chat->emptyState->GetGameObject().FindChild("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->ActiveInHierarchy());  // "暂无消息"
    ASSERT_FALSE(chat->tabGroup->stateButtons.empty());
    EXPECT_TRUE(chat->tabGroup->stateButtons[0]->Selected());  // the first channel, shown selected

    ASSERT_TRUE(client.Press(chat->inputChat, testsupport::GameClient::kAfterPressMs));
    client.ui.Type("大家好");
    client.server.Expect(CmdCode::SendChat).Reply(0, Proto::CmdSendChatRspMsg());
    ASSERT_TRUE(client.Press(chat->buttonSend, testsupport::GameClient::kAfterPressMs));
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SendChat) == 1; }));
    Proto::CmdSendChatReqMsg sent;
    for (const auto& request : client.server.Received())
        if (request.cmd == CmdCode::SendChat) sent.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    EXPECT_EQ(sent.message(), "大家好");
    EXPECT_TRUE(chat->inputChat->Text().empty());

    // The server sends the line to everyone in the channel, its writer included.
    Proto::CmdPushChatRspMsg line;
    line.set_channel(sent.channel());
    line.set_type(1);
    line.set_id(10001);
    line.set_name("旅人");
    line.set_message(sent.message());
    client.server.Push(CmdCode::PushChat, line);
    ASSERT_TRUE(client.Until([&] { return chat->chatList->ItemsSource.size() == 1; }));
    client.Run(100);
    EXPECT_FALSE(empty->ActiveInHierarchy());
    std::vector<std::string> shown;
    for (auto* label : chat->chatList->GetGameObject().GetComponentsInChildren<engine::Label>())
        shown.push_back(label->Text());
    EXPECT_THAT(shown, testing::Contains("大家好"));
}

}  // namespace
