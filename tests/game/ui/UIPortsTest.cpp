/*
 * Runs the ports that RegisterUIPorts installs against the window manager on a headless host: a
 * relogin through NetServiceImpl, a logout through AccountLogic and a raycast through
 * UIPointerService. The first two are judged mainly by maskBlock, which is active while input is
 * blocked. Work advances as the host steps frames, so outcomes are read after stepping.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "game/core/GameConfig.h"
#include "game/net/NetServiceImpl.h"
#include "game/session/AccountLogic.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIWindowRegistry.h"
#include "game/ui/UIPorts.h"
#include "game/ui/UIReconnect.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"

namespace {

// Shown and inside the 1242 × 2208 screen, with some size.
bool OnScreen(const engine::GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!object.ActiveInHierarchy() || !rect) return false;
    const engine::Rect r = rect->WorldRect();
    // Touching an edge counts as inside: a rectangle starting at x 1042 passes at width 200 and
    // fails at 201.
    return r.width > 0 && r.height > 0 && r.XMin() >= 0 && r.YMin() >= 0 && r.XMax() <= 1242 && r.YMax() <= 2208;
}

class UIPortsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that function; the macro ends this
        // one too, before ports are registered on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(UiTest::SetUp());
        game::RegisterUIPorts();
    }
};

TEST_F(UIPortsTest, AReconnectionShowsItsWindowAndBlocksInputUntilItSucceeds) {
    auto session = coretest::FakeAccountSession::Install(game::AccountSession::STATE_JOIN);
    session->reloginResults = {game::AccountSession::RELOGIN_NO_CONNECTION, game::AccountSession::RELOGIN_OK};
    game::NetServiceImpl service;
    auto reconnect = service.Reconnect();
    // Only ever and-ed, so one frame without the window or the mask leaves it false. It would stay
    // true if the task ended before the first check, but then `told` would be empty and its check
    // would fail.
    bool shownThroughout = true;
    std::string told;
    ASSERT_TRUE(host.RunUntil([&] {
        if (!reconnect.IsCompleted()) {
            auto* window = Manager().GetUI<game::UIReconnect>();
            shownThroughout = shownThroughout && window && Manager().maskBlock->ActiveSelf();
            // The panel tells the player what is going on, where it can be seen.
            if (window && window->Ctrl() && OnScreen(window->Ctrl()->textReconnect->GetGameObject()))
                told = window->Ctrl()->textReconnect->Text();
        }
        return reconnect.IsCompleted();
    },
                              200, 50));
    EXPECT_EQ(told, "网络连接中断，正在重新连接…");
    EXPECT_TRUE(reconnect.Result());
    EXPECT_TRUE(shownThroughout);
    EXPECT_EQ(Manager().GetUI<game::UIReconnect>(), nullptr);
    EXPECT_FALSE(Manager().maskBlock->ActiveSelf());
}

// A tutorial step or a story that a logout cut short never gives its block back: the logout
// lifts it, so the login screen takes presses; the old holder's late release lifts nothing.
TEST_F(UIPortsTest, ALogoutLiftsTheBlocksOfSequencesItCutShort) {
    game::GameConfig::checkVersion = false;
    game::UIWindowRegistry::Instance().Register<game::UILogin>();
    auto& account = game::AccountLogic::Instance();
    account.serverList = {game::ServerItemData(1, "一服", "h", 1), game::ServerItemData(2, "二服", "h", 2)};
    // Two blocks are held, so releasing just one at logout would leave the mask up.
    game::InputBlock tutorial = Manager().BlockInteraction();
    game::InputBlock story = Manager().BlockInteraction();
    ASSERT_TRUE(Manager().maskBlock->ActiveSelf());

    account.Logout();
    ASSERT_TRUE(host.RunUntil([] { return Manager().IsLoaded<game::UILogin>(); }, 30));
    EXPECT_FALSE(Manager().maskBlock->ActiveSelf());
    auto* view = Manager().GetUI<game::UILogin>()->Ctrl();
    testsupport::UiDriver ui(host);
    ASSERT_TRUE(ui.Press(view->buttonSelectServer->GetGameObject()));
    EXPECT_TRUE(view->serverSelect->ActiveSelf());

    // Taken after the logout, this block must outlast the stale releases. With a bare counter,
    // logout gives 0, this makes 1, and tutorial.Release() would drop it to 0 and lift the mask.
    game::InputBlock request = Manager().BlockInteraction();
    tutorial.Release();
    story.Release();
    EXPECT_TRUE(Manager().maskBlock->ActiveSelf());
    game::GameConfig::checkVersion = true;
}

TEST_F(UIPortsTest, ThePointerServiceSeesTheInterfaceUnderAPoint) {
    testsupport::UiDriver ui(host);
    auto& canvas = ui.Canvas();
    auto& box = ui.Box("box", canvas, {0, 0}, {300, 300});
    box.AddComponent<engine::Image>();
    host.Step();
    auto& pointer = *game::UIPointerService::Instance();
    const auto hits = pointer.RaycastUI(testsupport::UiDriver::Centre(box));
    // Fatal, because front() on an empty result is undefined.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), &box);
    EXPECT_TRUE(pointer.RaycastUI({5, 5}).empty());
}

}  // namespace
