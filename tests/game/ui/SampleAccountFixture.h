#pragma once

// A client host logged in with the sample account against the gallery's sample servers, as
// the layout tests of windows and scenes start: preferences in a folder of the test's own, the
// desktop SDK logging in without the login window's press.

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "engine/platform/Preferences.h"
#include "game/boot/GameStart.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/HeadlessHost.h"
#include "tools/gallery/Showcase.h"

namespace testsupport {

class SampleAccountFixture : public testing::Test {
protected:
    explicit SampleAccountFixture(const std::string& folderPrefix)
        : servers(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json") {
        dir = std::filesystem::temp_directory_path() / (folderPrefix + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Preferences::Attach(host.Engine(), dir / "prefs.json");
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(game::DesktopSdk::Login::Automatic); };
    }
    ~SampleAccountFixture() override {
        game::SdkFactory::localVariant = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    bool ReachMainScreen() {
        EXPECT_EQ(servers.Error(), "");
        game::GameStart::BuildFirstScene(host.Scene());
        return host.RunUntilIo([] { return game::UIManager::Instance().IsLoaded<game::UIMain>(); }, 30000);
    }

    gallery::SampleServers servers;
    HeadlessHost host;
    std::filesystem::path dir;
};

}  // namespace testsupport
