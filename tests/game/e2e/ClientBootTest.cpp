// The whole client, headless, against the local server's own code answering from the sample
// account, with the version file served over HTTP: start-up, the table load, the version
// check, the login of the desktop's local account, the join (each load once, every one
// answered from the file) and the main screen, with the account's records in the client.

#include <algorithm>
#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/core/Game.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/session/HomeBasePort.h"
#include "game/config/PropTips.h"
#include "game/core/LoadManager.h"
#include "game/session/AccountLogic.h"
#include "game/session/DesktopSdk.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/HeroDataManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/explore/QuestDataManager.h"
#include "game/ui/RedDotRoot.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/social/FriendDataManager.h"
#include "game/social/MailDataManager.h"
#include "game/social/PlayStyleDataManager.h"
#include "game/social/SettingDataManager.h"
#include "game/ui/UILogin.h"
#include "game/ui/UIManager.h"
#include "tests/game/e2e/E2eSession.h"

namespace {

namespace CmdCode = game::CmdCode;

// Boots the whole client anew for each test and compares what it ends up holding with the account
// file its server answers from. The fixture adds nothing to E2eSession, so each test gets its own
// client, sandbox and list of received requests. Boot drives the frames until the main screen has
// loaded, and only then are the data managers, the saved preferences and the request list read.
// Expected counts come from the JSON file itself, while a few ids and values are written out here
// and must change along with that file.
class ClientBootTest : public e2e::E2eSession {};

TEST_F(ClientBootTest, StartUpReachesTheMainScreenOfTheSampleAccount) {
    auto& ui = game::UIManager::Instance();
    // Fatal on failure: everything below reads state that exists only once the join has finished.
    ASSERT_TRUE(Boot(MainScreenLoaded));

    EXPECT_EQ(client.http.Hits("/version.txt"), 1);
    EXPECT_GT(game::PropTips::GetSize(), 0);  // the table load ran before the join's steps
    EXPECT_FALSE(game::LoadManager::Instance().Loading);
    auto& session = game::AccountLogic::Instance();
    EXPECT_EQ(session.state, game::SessionState::JOIN);
    ASSERT_TRUE(session.selectedServer);
    // The same id must come back from the preferences below as LastServerId.
    EXPECT_EQ(session.selectedServer->id, 3);
    EXPECT_EQ(session.accountName, game::DesktopSdk::localUserId);
    EXPECT_FALSE(ui.IsLoaded<game::UILogin>());

    auto& prefs = engine::Preferences::Of(host.Engine());
    // `token` was taken from the parsed account while the fixture was built, so this compares the
    // stored value with the one the account file gives.
    EXPECT_EQ(prefs.GetString("Token"), token);
    EXPECT_EQ(prefs.GetInt("LastServerId"), 3);
    // The values above must have been written out already, not merely set and waiting for a later
    // save.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // The token's text must stay out of the log, so each of these levels is searched for it in
    // turn.
    for (auto level : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error})
        EXPECT_EQ(log.Count(level, token), 0);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(ClientBootTest, TheJoinSendsEachLoadOnceAndTheAccountAnswersEveryOne) {
    ASSERT_TRUE(Boot(MainScreenLoaded));
    // Commands() leaves the heartbeat out; with it, the check for duplicates below would depend on
    // how long the start-up took.
    const std::vector<int32_t> sent = Commands();
    // front() on an empty vector is undefined, hence the fatal check first.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), CmdCode::LoginSdkBelvatt);
    // One load per registered data manager.
    EXPECT_THAT(sent, testing::IsSupersetOf(
                          {CmdCode::LoadPlayerData, CmdCode::LoadHeroData, CmdCode::LoadDebugCmdData,
                           CmdCode::LoadItemData, CmdCode::LoadStageData, CmdCode::LoadCurrencyData,
                           CmdCode::LoadQuestData, CmdCode::LoadTrainData, CmdCode::LoadSettingData,
                           CmdCode::LoadAchievementData, CmdCode::LoadGuideData, CmdCode::LoadDungeonData,
                           CmdCode::LoadWonderlandData, CmdCode::LoadFriendData, CmdCode::LoadMissionData,
                           CmdCode::LoadEquipData, CmdCode::LoadStoreData, CmdCode::LoadRankingData,
                           CmdCode::LoadMailData, CmdCode::LoadPayData, CmdCode::LoadDrawData,
                           CmdCode::LoadCommissionData, CmdCode::LoadBattlePassData, CmdCode::LoadActivityData,
                           CmdCode::LoadPlayStyleData}));
    // The superset check above lets a repeated command pass. A set drops repeats, so 26 commands
    // with one sent twice leave 25 in the set and fail here.
    EXPECT_EQ(std::set<int32_t>(sent.begin(), sent.end()).size(), sent.size()) << "a command was sent twice";
    // Every command is answered from the file; none was refused for want of a rule.
    const auto scripted = localserver::SampleAccount::Load(e2e::AccountFile("account.json"))->ScriptedCommands();
    // The login is left out of this comparison. The check does not stop at the first miss, so one
    // run names every command the file lacks.
    for (int32_t cmd : sent)
        if (cmd != CmdCode::LoginSdkBelvatt)
            EXPECT_THAT(scripted, testing::Contains(cmd)) << "command " << cmd << " is not in the account file";
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
}

TEST_F(ClientBootTest, TheClientHoldsTheSampleAccountsRecords) {
    ASSERT_TRUE(Boot(MainScreenLoaded));
    // Const on purpose or not, operator[] on a const JSON value inserts nothing: a key looked up
    // below must exist in the file.
    const nlohmann::json replies = e2e::AccountJson("account.json")["replies"];
    // Taking the expected size from the file lets records be added to the account without touching
    // the size checks.
    auto size = [&](const char* command, const char* list) { return replies[command][list].size(); };

    const game::Player* me = game::Player::Me();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->name, replies["LoadPlayerData"]["player"]["name"].get<std::string>());
    EXPECT_EQ(game::CurrencyDataManager::Instance().payCoin, replies["LoadCurrencyData"]["payCoin"].get<int32_t>());
    ASSERT_NE(game::ItemDataManager::Instance().Items(), nullptr);
    EXPECT_EQ(game::ItemDataManager::Instance().Items()->size(), size("LoadItemData", "items"))
        << "an item of the account is not in the item table";
    const auto& heroes = game::HeroDataManager::Instance();
    ASSERT_NE(heroes.Heroes(), nullptr);
    EXPECT_EQ(heroes.Heroes()->size(), size("LoadHeroData", "heroes"));
    EXPECT_EQ(heroes.HeroExp(), replies["LoadHeroData"]["heroExp"].get<int32_t>());
    // Checked before the next line dereferences it; hero 101 must stay in the account file for
    // this test.
    ASSERT_NE(heroes.FindHero(101), nullptr);
    EXPECT_EQ(heroes.FindHero(101)->equips.at(1), 501);
    // The red dot's path is made of the same hero id and the same equip key, 1, as the line above.
    EXPECT_NE(game::RedDotRoot::Instance().Path("Hero/101/Equip/1"), nullptr);
    EXPECT_EQ(game::EquipDataManager::Instance().Equips().size(), size("LoadEquipData", "equips"));
    EXPECT_EQ(game::FriendDataManager::Instance().FriendCount(), static_cast<int32_t>(size("LoadFriendData", "friends")));
    ASSERT_NE(game::FriendDataManager::Instance().Requests(), nullptr);
    EXPECT_EQ(game::FriendDataManager::Instance().Requests()->size(), size("LoadFriendData", "requests"));
    ASSERT_NE(game::MailDataManager::Instance().Mails(), nullptr);
    EXPECT_EQ(game::MailDataManager::Instance().Mails()->size(), size("LoadMailData", "mails"));
    EXPECT_EQ(game::QuestDataManager::Instance().Quests().size(), size("LoadQuestData", "quests"));
    EXPECT_TRUE(game::SettingDataManager::Instance().ShowHint());
    EXPECT_EQ(game::PlayStyleDataManager::Instance().RankValue(6), 80);

    // The home base: its buildings from the account, the map file read by the join's last step.
    const auto* buildings = game::WonderlandDataManager::Instance().Buildings();
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->size(), size("LoadWonderlandData", "buildings"));
    // The map's own list and the data manager's must agree in number.
    EXPECT_EQ(game::WonderlandLogic::Instance().mapData.buildings.size(), buildings->size());
    auto openHomeBase = game::HomeBasePort::Get().OpenScene();
    ASSERT_TRUE(host.RunUntil([&] { return openHomeBase.IsCompleted(); }, 60));
    openHomeBase.Result();
    auto* homeBase = game::Game::Instance().Get<game::Wonderland>();
    ASSERT_NE(homeBase, nullptr);
    // The scene's opening and its loading are waited for separately, because the icons counted
    // below are read only after Loaded() holds.
    ASSERT_TRUE(host.RunUntil([&] { return homeBase->Loaded(); }, 60));
    EXPECT_EQ(homeBase->buildingIcons.size(), buildings->size());
}

// With the desktop host's work budget, the loading steps go on within frames (the data
// managers' requests answered within the frame that sent them), the bar still rises step by
// step to its end, and the join sends what it sends without one.
TEST_F(ClientBootTest, WithTheFramesWorkBudgetStartUpTakesFewFramesAndTheSameRoad) {
    // Set before Boot, so that the budget already applies to the first loading step.
    host.Engine().SetWorkBudgetMs(8);
    std::vector<float> bar;
    std::set<uint64_t> barFrames;
    // Each progress value is kept with the number of the frame it came in; the set counts a frame
    // once however many values it brought.
    auto subscription = game::LoadManager::Instance().OnProgress.Subscribe([&](float p) {
        bar.push_back(p);
        barFrames.insert(host.Engine().FrameCount());
    });
    ASSERT_TRUE(Boot(MainScreenLoaded));
    // Ends the recording, so neither container is written to while the checks below read them.
    subscription->Release();

    EXPECT_EQ(game::AccountLogic::Instance().state, game::SessionState::JOIN);
    // This also makes `bar.end() - 20` below a valid position.
    ASSERT_GT(bar.size(), 100u);  // the tables, then the join's steps
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    // Only the last 20 values must not fall, so a drop earlier on goes unjudged; equal neighbours
    // pass.
    EXPECT_TRUE(std::is_sorted(bar.end() - 20, bar.end()));
    // More than four values per frame on average: 120 values may spread over 29 frames (116 < 120)
    // but not over 30.
    EXPECT_LT(barFrames.size() * 4, bar.size());
    const std::vector<int32_t> sent = Commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), CmdCode::LoginSdkBelvatt);
    // A sample of the loads is enough here, as the full list is checked in the join's own test
    // above.
    EXPECT_THAT(sent, testing::IsSupersetOf({CmdCode::LoadPlayerData, CmdCode::LoadHeroData, CmdCode::LoadWonderlandData,
                                             CmdCode::LoadPlayStyleData}));
    EXPECT_EQ(std::set<int32_t>(sent.begin(), sent.end()).size(), sent.size());
    EXPECT_THAT(ServerNotes(), testing::IsEmpty());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

}  // namespace
