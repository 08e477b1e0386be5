#pragma once
// What the social tests share: the network fixture connected to the scripted server, the
// sample tables, the push handlers of this folder, the own player loaded, and builders of the
// server's friend, mail and ranking records.

#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "CmdFriend.pb.h"
#include "CmdMail.pb.h"
#include "CmdPlayer.pb.h"
#include "game/config/PropError.h"
#include "game/config/PropHero.h"
#include "game/config/PropText.h"
#include "game/player/PlayerDataManager.h"
#include "game/social/ChatLogic.h"
#include "game/social/FriendDataManager.h"
#include "game/social/FriendHandler.h"
#include "game/social/MailDataManager.h"
#include "tests/game/net/NetTestSupport.h"
#include "tests/support/EventSpy.h"
#include "tests/support/NetWaits.h"
#include "tests/support/TableTexts.h"
#include "tests/support/UiDriver.h"
#include "tests/support/Require.h"
#include "game/boot/GameRegister.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWindowRegistry.h"

namespace socialtest {

using game::CmdCode::PushNewGlobalMail;

inline game::Proto::FriendData FriendData(int64_t id, bool online = false, int64_t lastLogout = 0) {
    game::Proto::FriendData data;
    data.set_playerid(id);
    data.set_name("p" + std::to_string(id));
    data.set_level(10);
    data.set_avatar(1001);
    data.set_online(online);
    data.set_lastlogouttime(lastLogout);
    return data;
}

inline game::Proto::FriendData WithGift(game::Proto::FriendData data, bool received, bool send, bool taken) {
    data.set_giftreceived(received);
    data.set_giftsend(send);
    data.set_gifttaken(taken);
    return data;
}

inline game::Proto::CmdLoadFriendDataRspMsg FriendReply(std::initializer_list<game::Proto::FriendData> friends,
                                                        std::initializer_list<game::Proto::FriendData> requests = {},
                                                        int32_t takeGiftTimes = 0, int64_t lastMessage = 0,
                                                        int64_t lastCheck = 0) {
    game::Proto::CmdLoadFriendDataRspMsg msg;
    for (const auto& f : friends) *msg.add_friends() = f;
    for (const auto& r : requests) *msg.add_requests() = r;
    msg.set_takegifttimes(takeGiftTimes);
    msg.set_lastmessagetime(lastMessage);
    msg.set_lastcheckmessagetime(lastCheck);
    return msg;
}

inline game::Proto::MailData MailData(int64_t id, int64_t sendTime, int32_t state, bool withAttachment = false,
                                      bool taken = false) {
    game::Proto::MailData data;
    data.set_mailid(id);
    data.set_title("mail" + std::to_string(id));
    data.set_sendtime(sendTime);
    data.set_expiretime(sendTime + 86400000LL * 7);
    data.set_state(state);
    if (withAttachment) {
        auto* reward = data.add_attachment();
        reward->set_rewardtype(3);
        reward->set_rewardparam(1);
        reward->set_rewardnum(100);
        reward->set_extradata(99);
    }
    data.set_attachmenttaken(taken);
    return data;
}

// The marker push: a command the social code does not use.
using MarkerHandler = nettest::MarkerHandler<game::CmdCode::PushPlayerInfo, game::Proto::CmdPushPlayerInfoRspMsg>;

class SocialTest : public nettest::NetTest {
protected:
    SocialTest() {
        texts.UseSampleTables();
        // A fatal failure here keeps the test's body from running.
        [&] {
            for (auto load : {&game::PropHero::Load, &game::PropText::Load, &game::PropError::Load}) {
                auto task = load();
                ASSERT_TRUE(task.IsCompleted());
                task.Result();
            }
        }();
        net().RegisterHandler<game::FriendHandler>();
        net().RegisterHandler<game::ChatHandler>();
        net().RegisterHandler<game::MailHandler>();
        net().RegisterHandler<MarkerHandler>();
        Connect();  // a fatal failure here keeps the test body from running
    }

    template <class Manager>
    bool Load(Manager& manager) {
        auto task = manager.LoadData();
        return Finish(task) && task.Result();
    }
    bool LoadFriends(const game::Proto::CmdLoadFriendDataRspMsg& reply, int16_t code = 0) {
        server.Expect(game::CmdCode::LoadFriendData).Reply(code, reply);
        return Load(game::FriendDataManager::Instance());
    }
    void LoadMe(int64_t id = 7, const std::string& name = "me", int32_t avatar = 1001, int32_t level = 12) {
        game::Proto::CmdLoadPlayerDataRspMsg reply;
        auto* p = reply.mutable_player();
        p->set_id(id);
        p->set_name(name);
        p->set_avatar(avatar);
        p->set_level(level);
        server.Expect(game::CmdCode::LoadPlayerData).Reply(0, reply);
        ASSERT_TRUE(Load(game::PlayerDataManager::Instance()));
    }
    // Runs a task to its end against the scripted server; false (and the test failed) when it does not end.
    [[nodiscard]] bool Run(engine::Task<void> task) {
        if (!host.RunUntilIo([&] { return task.IsCompleted(); })) return false;
        task.Result();
        return true;
    }
    template <class T>
    T Run(engine::Task<T> task) {
        testsupport::Require(host.RunUntilIo([&] { return task.IsCompleted(); }), "the task did not end");
        return task.Result();
    }
    // Pushes, then a marker push: pushes are handled in arrival order, so once the marker is
    // handled the first push was too.
    void PushAndWait(int32_t cmd, const google::protobuf::MessageLite& body) {
        ASSERT_TRUE(PushBeforeMarker<MarkerHandler>(cmd, body));
    }

    testsupport::TableTexts texts;
    testsupport::EventSpy spy;
};

// The network fixture with the window root built and every window of the build registered.
class SocialWindowTest : public SocialTest {
protected:
    SocialWindowTest() {
        // A fatal failure here keeps the test's body from running.
        [&] {
            auto init = Manager().InitUIRoot();
            ASSERT_TRUE(host.RunUntil([&] { return init.IsCompleted(); }, 60));
            init.Result();
        }();
        // The widgets the window templates name, as the start-up registers them before the
        // windows.
        game::RegisterPlayerWidgetComponents();
        game::GameRegister::RegisterAllWindows();
    }
    static game::UIManager& Manager() { return game::UIManager::Instance(); }

    // The window opened and its view loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] T* OpenLoaded(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        T* window = Manager().OpenUI<T>(std::move(param));
        if (!host.RunUntil([] { return Manager().IsLoaded<T>(); }, 30)) return nullptr;
        return window;
    }
    // The view of the window opened and loaded; null (and the test failed) when it does not load.
    template <class T>
    [[nodiscard]] auto* OpenView(std::shared_ptr<game::UIOpenUIParamBase> param = nullptr) {
        T* window = OpenLoaded<T>(std::move(param));
        return window ? window->Ctrl() : nullptr;
    }
    // A press where the element is drawn (UiDriver::Press), then two frames for what it
    // starts and the replies to what it sent (a held one waits for its release); false (and
    // the test fails) when it is missing, hidden, covered or does not react.
    [[nodiscard]] bool Press(const engine::Component* element) {
        const bool pressed = driver.Press(element);
        host.RunFrames(2);
        return testsupport::UntilReplied(host, server) && pressed;
    }
    // Taps tab `index` of a tab bar as drawn.
    void PressTab(game::StateButtonGroup* tabs, size_t index) {
        ASSERT_NE(tabs, nullptr);
        ASSERT_LT(index, tabs->stateButtons.size());
        ASSERT_TRUE(Press(tabs->stateButtons[index].Get()));
    }
    // Runs until the server has seen `count` requests of the command, and the client has
    // every reply the server sent (a held one waits for its release).
    void WaitSent(int32_t cmd, int count) {
        ASSERT_TRUE(host.RunUntilIo([&] { return server.Count(cmd) >= count; }, "the request")) << cmd;
        ASSERT_TRUE(testsupport::UntilReplied(host, server));
    }

    testsupport::UiDriver driver{host};
};

}  // namespace socialtest
