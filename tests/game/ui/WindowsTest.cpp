#include <string>

#include <gtest/gtest.h>

#include "game/boot/GameRegister.h"
#include "tests/game/ui/UiTestSupport.h"

namespace {

class WindowsTest : public uitest::UiTest {};

// Every window class the build registers opens without a parameter, loads its view without
// an error, reports to the tutorial, and closes leaving nothing behind. The list grows with
// each subsystem's windows.
TEST_F(WindowsTest, EveryRegisteredWindowOpensLoadsAndClosesCleanly) {
    // The lists, cells and panels the templates name come with each subsystem's components.
    game::GameRegister::RegisterAllGameComponents();
    game::GameRegister::RegisterAllWindows();
    const auto names = game::UIWindowRegistry::Instance().Names();
    ASSERT_EQ(names.size(), game::GameRegister::WindowList().size());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        guideReports.clear();
        game::IUIView* window = OpenLoaded(name);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->PanelRoot(), nullptr);
        EXPECT_EQ(window->UIName(), name);
        host.Step();
        EXPECT_TRUE(Manager().CloseUI(name));
        host.Step();
        EXPECT_EQ(Manager().GetGameObject().FindChild(name), nullptr);
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);  // missing art is only a warning
        ASSERT_EQ(guideReports.size(), 2u);
        EXPECT_EQ(guideReports[0], (std::pair{3, name}));
        EXPECT_EQ(guideReports[1], (std::pair{5, name}));
        EXPECT_TRUE(Manager().typeScreens.empty());
    }
}

}  // namespace
