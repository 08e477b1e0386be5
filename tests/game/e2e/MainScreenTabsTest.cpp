// The main screen's tab bar, pressed where it is drawn on the running client's composition:
// each tab opens its state's window (the home base with its scene), and the bar stays
// pressable over those windows.

#include <gtest/gtest.h>

#include "game/core/Game.h"
#include "game/homebase/Wonderland.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameClient.h"
#include "tests/support/ScriptedAccount.h"

namespace {

TEST(MainScreenTabsTest, TheDrawnTabsReachHeroesExploreAndTheHomeBaseAndBackHome) {
    testsupport::GameClient client(testsupport::ScriptedAccount::Veteran());
    ASSERT_TRUE(client.Boot());
    auto* main = client.WaitLoaded<game::UIMain>();
    ASSERT_NE(main, nullptr);
    auto& windows = game::UIManager::Instance();
    const auto& view = *main->Ctrl();

    client.Tap(view.buttonHero);
    EXPECT_TRUE(client.Until([&] { return windows.IsLoaded("UIHeroList"); }));
    client.Tap(view.buttonExplore);
    EXPECT_TRUE(client.Until([&] { return windows.IsLoaded("UIExplore"); }));
    EXPECT_EQ(windows.GetUI("UIHeroList"), nullptr);
    client.Tap(view.buttonWonderland);
    EXPECT_TRUE(client.Until([&] {
        auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
        return windows.IsLoaded("UIWonderland") && homeBase && homeBase->Loaded();
    }));
    EXPECT_EQ(windows.GetUI("UIExplore"), nullptr);
    client.Tap(view.buttonHome);
    EXPECT_TRUE(client.Until([&] { return !windows.GetUI("UIWonderland") && !game::Game::Instance().Get<game::Wonderland>(); }));
    EXPECT_TRUE(view.mainLayer->ActiveInHierarchy());
}

}  // namespace
