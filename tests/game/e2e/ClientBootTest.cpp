// The whole client, headless, against the local server's own code answering from the sample
// account, with the version file served over HTTP: start-up, the table load, the version
// check, the login of the desktop's local account, the join and the main screen.

#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/Game.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/ui/UIFeatureHooks.h"
#include "game/config/PropTips.h"
#include "game/core/GameConfig.h"
#include "game/boot/GameStart.h"
#include "game/core/LoadManager.h"
#include "game/session/AccountLogic.h"
#include "game/session/DesktopSdk.h"
#include "game/net/NetManager.h"
#include "game/session/SdkFactory.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/ui/RedDotRoot.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/social/FriendDataManager.h"
#include "game/social/MailDataManager.h"
#include "game/social/PlayStyleDataManager.h"
#include "game/social/SettingDataManager.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/LocalHttpServer.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"

namespace {

namespace CmdCode = game::CmdCode;

class ClientBootTest : public testing::Test {
protected:
    ClientBootTest() {
        dir = std::filesystem::temp_directory_path() / ("client-boot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Preferences::Attach(host.Engine(), dir / "prefs.json");

        std::string error;
        auto account = localserver::SampleAccount::Load(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json", &error);
        EXPECT_TRUE(account) << error;
        if (account) sampleToken = account->Token();
        auto answer = account ? account->Handler() : localserver::GameServer::Handler();
        server.SetHandler([this, answer](localserver::GameServer& s, const localserver::Request& r) {
            {
                std::lock_guard lock(mutex);
                commands.push_back(r.cmd);
            }
            if (answer) answer(s, r);
        });
        http.Serve("/version2.txt", 200,
                   R"({"numVer": 1, "servers": [{"id": 3, "name": "本地服", "ip": "127.0.0.1", "port": )" +
                       std::to_string(server.Port()) + "}]}");
        savedLink = game::GameConfig::verlink;
        game::GameConfig::checkVersion = true;
        game::GameConfig::verlink = http.Url("/version2.txt");
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(); };
    }
    ~ClientBootTest() override {
        game::SdkFactory::localVariant = nullptr;
        game::GameConfig::verlink = savedLink;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::vector<int32_t> Commands() {
        std::lock_guard lock(mutex);
        std::vector<int32_t> seen;
        for (int32_t cmd : commands)
            if (cmd != CmdCode::HeartBeat) seen.push_back(cmd);
        return seen;
    }

    testsupport::HeadlessHost host;
    localserver::GameServer server;
    testsupport::LocalHttpServer http;
    engine::LogCapture log;
    std::filesystem::path dir;
    std::string savedLink;
    std::string sampleToken;
    std::mutex mutex;
    std::vector<int32_t> commands;
};

TEST_F(ClientBootTest, StartUpReachesTheMainScreenOfTheSampleAccount) {
    game::GameStart::BuildFirstScene(host.Scene());
    auto& ui = game::UIManager::Instance();
    ASSERT_TRUE(host.RunUntilIo([&] { return ui.IsLoaded<game::UIMain>(); }, 30000));

    EXPECT_EQ(http.Hits("/version2.txt"), 1);
    EXPECT_GT(game::PropTips::GetSize(), 0);  // the table load ran before the join's steps
    EXPECT_FALSE(game::LoadManager::Instance().Loading);
    auto& account = game::AccountLogic::Instance();
    EXPECT_EQ(account.state, game::SessionState::JOIN);
    ASSERT_TRUE(account.selectedServer);
    EXPECT_EQ(account.selectedServer->id, 3);
    EXPECT_EQ(account.accountName, game::DesktopSdk::localUserId);
    // The SDK login, then one load request per registered data manager, none sent twice.
    const std::vector<int32_t> sent = Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), CmdCode::LoginSdkBelvatt);
    EXPECT_THAT(sent, testing::IsSupersetOf({CmdCode::LoadPlayerData, CmdCode::LoadDebugCmdData,
                                             CmdCode::LoadItemData, CmdCode::LoadCurrencyData,
                                             CmdCode::LoadHeroData, CmdCode::LoadEquipData,
                                             CmdCode::LoadWonderlandData, CmdCode::LoadAchievementData,
                                             CmdCode::LoadStoreData, CmdCode::LoadPayData, CmdCode::LoadDrawData,
                                             CmdCode::LoadBattlePassData, CmdCode::LoadActivityData,
                                             CmdCode::LoadQuestData, CmdCode::LoadTrainData,
                                             CmdCode::LoadDungeonData, CmdCode::LoadMissionData}));
    EXPECT_EQ(std::set<int32_t>(sent.begin(), sent.end()).size(), sent.size());
    const game::Player* me = game::Player::Me();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->name, "旅人");
    EXPECT_EQ(game::CurrencyDataManager::Instance().payCoin, 360);
    // The social loads of the sample account.
    EXPECT_EQ(game::FriendDataManager::Instance().FriendCount(), 2);
    ASSERT_NE(game::MailDataManager::Instance().Mails(), nullptr);
    EXPECT_EQ(game::MailDataManager::Instance().Mails()->size(), 1u);
    EXPECT_TRUE(game::SettingDataManager::Instance().ShowHint());
    EXPECT_EQ(game::PlayStyleDataManager::Instance().RankValue(6), 80);
    // The roster and the equipment of the sample account, with the hero badges built over them.
    const auto& heroes = game::HeroDataManager::Instance();
    ASSERT_NE(heroes.Heroes(), nullptr);
    EXPECT_EQ(heroes.Heroes()->size(), 2u);
    EXPECT_EQ(heroes.HeroExp(), 2400);
    ASSERT_NE(heroes.FindHero(101), nullptr);
    EXPECT_EQ(heroes.FindHero(101)->equips.at(1), 501);
    EXPECT_EQ(game::EquipDataManager::Instance().Equips().size(), 3u);
    EXPECT_NE(game::RedDotRoot::Instance().Path("Hero/101/Equip/1"), nullptr);
    EXPECT_FALSE(ui.IsLoaded<game::UILogin>());
    // The home base: its buildings from the account, the map file read by the join's last step.
    const auto* buildings = game::WonderlandDataManager::Instance().Buildings();
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->size(), 3u);
    EXPECT_EQ(game::WonderlandLogic::Instance().mapData.buildings.size(), 3u);
    auto openHomeBase = game::UIFeatureHooks::Instance().homeBase.openScene();
    ASSERT_TRUE(host.RunUntil([&] { return openHomeBase.IsCompleted(); }, 60));
    openHomeBase.Result();
    auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
    ASSERT_NE(homeBase, nullptr);
    ASSERT_TRUE(host.RunUntil([&] { return homeBase->Loaded(); }, 60));
    EXPECT_EQ(homeBase->buildingIcons.size(), 3u);

    auto& prefs = engine::Preferences::Of(host.Engine());
    EXPECT_EQ(prefs.GetString("Token"), sampleToken);
    EXPECT_EQ(prefs.GetInt("LastServerId"), 3);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    for (auto level : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
        EXPECT_EQ(log.Count(level, sampleToken), 0);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

// With the desktop host's work budget, the loading steps go on within frames (the data
// managers' requests answered within the frame that sent them), the bar still rises step by
// step to its end, and the client arrives where it does without one.
TEST_F(ClientBootTest, WithTheFramesWorkBudgetStartUpTakesFewFramesAndTheSameRoad) {
    host.Engine().SetWorkBudgetMs(8);
    std::vector<float> bar;
    std::set<uint64_t> barFrames;
    auto subscription = game::LoadManager::Instance().OnProgress.Subscribe([&](float p) {
        bar.push_back(p);
        barFrames.insert(host.Engine().FrameCount());
    });
    game::GameStart::BuildFirstScene(host.Scene());
    auto& ui = game::UIManager::Instance();
    ASSERT_TRUE(host.RunUntilIo([&] { return ui.IsLoaded<game::UIMain>(); }, 30000));
    subscription->Release();

    EXPECT_EQ(game::AccountLogic::Instance().state, game::SessionState::JOIN);
    ASSERT_GT(bar.size(), 100u);  // the tables, then the join's steps
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_LT(barFrames.size() * 4, bar.size());
    const std::vector<int32_t> sent = Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), CmdCode::LoginSdkBelvatt);
    EXPECT_THAT(sent, testing::IsSupersetOf({CmdCode::LoadPlayerData, CmdCode::LoadHeroData, CmdCode::LoadWonderlandData,
                                             CmdCode::LoadMissionData}));
    EXPECT_EQ(std::set<int32_t>(sent.begin(), sent.end()).size(), sent.size());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

}  // namespace
