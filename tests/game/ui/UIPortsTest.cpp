#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"

#include "game/net/NetServiceImpl.h"
#include "game/ui/UIPorts.h"
#include "game/ui/UIReconnect.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/UiDriver.h"

namespace {

class UIPortsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        game::RegisterUIPorts();
    }
};

TEST_F(UIPortsTest, AReconnectionShowsItsWindowAndBlocksInputUntilItSucceeds) {
    auto session = coretest::FakeAccountSession::Install(game::AccountSession::STATE_JOIN);
    session->reloginResults = {game::AccountSession::RELOGIN_NO_CONNECTION, game::AccountSession::RELOGIN_OK};
    game::NetServiceImpl service;
    auto reconnect = service.Reconnect();
    bool shownThroughout = true;
    ASSERT_TRUE(host.RunUntil([&] {
        if (!reconnect.IsCompleted())
            shownThroughout = shownThroughout && Manager().GetUI<game::UIReconnect>() && Manager().maskBlock->ActiveSelf();
        return reconnect.IsCompleted();
    }, 200, 50));
    EXPECT_TRUE(reconnect.Result());
    EXPECT_TRUE(shownThroughout);
    EXPECT_EQ(Manager().GetUI<game::UIReconnect>(), nullptr);
    EXPECT_FALSE(Manager().maskBlock->ActiveSelf());
}

TEST_F(UIPortsTest, ThePointerServiceSeesTheInterfaceUnderAPoint) {
    testsupport::UiDriver ui(host);
    auto& canvas = ui.Canvas();
    auto& box = ui.Box("box", canvas, {0, 0}, {300, 300});
    box.AddComponent<engine::Image>();
    host.Step();
    auto& pointer = *game::UIPointerService::Instance();
    const auto hits = pointer.RaycastUI(testsupport::UiDriver::Centre(box));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), &box);
    EXPECT_TRUE(pointer.RaycastUI({5, 5}).empty());
}

}  // namespace
