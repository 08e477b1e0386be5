// The logout of the own profile window in the whole client (its production composition against
// the scripted veteran account): a changed setting is saved before the session ends, and a
// save the server never answers keeps the player in no longer than the wait allows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CmdSetting.pb.h"
#include "game/core/AccountSession.h"
#include "game/protocol/CmdCode.h"
#include "game/social/GameSetting.h"
#include "game/social/UIPlayerSetting.h"
#include "game/ui/UIConfirm.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMain.h"
#include "game/ui/StateButtonGroup.h"
#include "tests/support/GameClient.h"

namespace {

using namespace game;

class PlayerSettingLogoutTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(client.BootToMainScreen()); }
    void TearDown() override { EXPECT_THAT(client.server.Unexpected(), testing::IsEmpty()); }

    // A press where the element is drawn, then a few frames for what it starts; false (and the
    // test fails) when it could not be pressed.
    template <class C>
    [[nodiscard]] bool Press(const C* pressed) {
        return client.Press(pressed, testsupport::GameClient::kAfterPressMs);
    }
    static bool Joined() { return AccountSession::CurrentState() == AccountSession::STATE_JOIN; }
    // `ms` of time in frames of 250 ms, whatever waits for the server.
    void Wait(int64_t ms) {
        for (int64_t passed = 0; passed < ms; passed += 250) client.host.Step(250);
    }

    // From the main screen's head to the settings tab, a setting changed, logout pressed and
    // confirmed in its dialog.
    void ChangeASettingAndConfirmTheLogout() {
        UIMain* main = client.WaitLoaded<UIMain>();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(Press(main->Ctrl()->buttonHead));
        UIPlayerSetting* window = client.WaitLoaded<UIPlayerSetting>();
        ASSERT_NE(window, nullptr);
        auto* view = window->Ctrl();
        ASSERT_GE(view->tabGroup->stateButtons.size(), 3u);
        ASSERT_TRUE(Press(view->tabGroup->stateButtons[2].Get()));
        ASSERT_TRUE(Press(view->gameSetting->checkShowHint));
        ASSERT_TRUE(Press(view->buttonLogout));
        UIConfirm* confirm = client.WaitLoaded<UIConfirm>();
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(Press(confirm->Ctrl()->buttonOK));
    }

    testsupport::GameClient client{testsupport::ScriptedAccount::Veteran()};
};

TEST_F(PlayerSettingLogoutTest, LogoutWaitsForTheSettingsSave) {
    // The server answers the save late: the session lasts until it has.
    client.server.Expect(CmdCode::SaveBattleSetting).Hold().Reply(0, Proto::CmdSaveBattleSettingRspMsg());
    ASSERT_NO_FATAL_FAILURE(ChangeASettingAndConfirmTheLogout());
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SaveBattleSetting) == 1; }));
    Wait(UIPlayerSetting::LOGOUT_SAVE_WAIT_MS - 1000);
    EXPECT_TRUE(Joined());
    EXPECT_FALSE(UIManager::Instance().IsLoaded<UILogin>());
    Proto::CmdSaveBattleSettingReqMsg sent;
    for (const auto& request : client.server.Received())
        if (request.cmd == CmdCode::SaveBattleSetting)
            sent.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    EXPECT_FALSE(sent.showhint());  // the veteran's hint was on; the press turned it off

    // The answer ends the wait at once, well before its bound.
    const int64_t releasedUs = client.host.Engine().UnscaledTimeUs();
    client.server.ReleaseHeld();
    ASSERT_TRUE(client.Until([] { return !Joined(); }));
    EXPECT_LT(client.host.Engine().UnscaledTimeUs() - releasedUs, 500'000);
    EXPECT_NE(client.WaitLoaded<UILogin>(), nullptr);
}

TEST_F(PlayerSettingLogoutTest, ASaveThatIsNeverAnsweredStillLogsOutAfterTheWait) {
    client.server.Expect(CmdCode::SaveBattleSetting).NoAnswer();
    ASSERT_NO_FATAL_FAILURE(ChangeASettingAndConfirmTheLogout());
    ASSERT_TRUE(client.Until([&] { return client.server.Count(CmdCode::SaveBattleSetting) == 1; }));
    Wait(UIPlayerSetting::LOGOUT_SAVE_WAIT_MS - 1000);
    EXPECT_TRUE(Joined());
    Wait(1500);  // past the wait's end
    EXPECT_FALSE(Joined());
    EXPECT_NE(client.WaitLoaded<UILogin>(), nullptr);
}

}  // namespace
