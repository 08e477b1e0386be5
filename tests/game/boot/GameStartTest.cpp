/*
 * Runs the start-up frame by frame on a headless host and checks its order, its error screen, the
 * loading after it, the logout and the registration lists. In BootTest, fakes for the start-up
 * steps, the data managers and the session write to one shared event list, so the order between
 * different classes can be compared. The fake steps must be registered before the scene is built,
 * because the first one runs during that build, and the fake session again afterwards, because the
 * registration replaces it. The last tests use the real steps and lists instead.
 */
#include <memory>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"
#include "game/core/AddressableLoader.h"
#include "game/core/AudioManager.h"
#include "game/core/BaseDataManager.h"
#include "game/core/BaseProcedure.h"
#include "game/core/DataMgrLoader.h"
#include "game/core/DataMgrManager.h"
#include "game/core/DayChangeLogic.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/GameConfig.h"
#include "game/boot/GameInitSteps.h"
#include "game/boot/GameRegister.h"
#include "game/boot/GameStart.h"
#include "game/core/IDayChangeHandler.h"
#include "game/core/LoadManager.h"
#include "game/core/ObjPoolManager.h"
#include "game/core/ProcedureManager.h"
#include "game/core/ResourceCache.h"
#include "game/core/TimerManager.h"
#include "game/session/CommonLogic.h"
#include "game/session/LoginProcedure.h"
#include "tests/game/core/CoreTestSupport.h"
#include "tests/support/HeadlessHost.h"

using game::GameStart;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// Lives at namespace scope so that singletons and fakes can all append to it. It outlasts a test,
// which is why the fixture clears it.
std::vector<std::string> events;

// The procedure these tests' start-up enters in place of the login: it does nothing.
class WaitingLoginProcedure : public game::BaseProcedure {
public:
    void OnEnter(game::StateType) override {}
};

// The other subsystems' start-up steps: each asynchronous one takes a frame, as a load would;
// `failAt` throws from the named step.
class RecordingSteps : public game::GameInitSteps {
public:
    // Compared with the name a step records, such as "texts".
    std::string failAt;
    // Set by Boot once the scene is built. InitSdk dereferences it, which works because that step
    // comes frames later; the step that runs during the build does not touch it.
    engine::Ref<engine::Camera> backCamera;
    bool dayChangeSubscribedBeforeWindows = false;

    void InitNetManager() override { Record("net"); }
    engine::Task<void> LoadTipTable() override { return Async("tips"); }
    engine::Task<void> LoadTextTable() override { return Async("texts"); }
    engine::Task<void> LoadPolicies() override { return Async("policies"); }
    engine::Task<void> InitUIRoot() override {
        // Taken at the call itself, before Async waits its frame: this function is not a
        // coroutine, so the count is the one at the moment the window root starts. One handler
        // means the day change is already listening.
        dayChangeSubscribedBeforeWindows = game::TimerManager::Instance().sec10TimerEvent.HandlerCount() == 1;
        return Async("window root");
    }
    engine::Task<void> PreloadLoginWindow() override { return Async("login window"); }
    void InitSdk() override {
        Record("sdk");
        // Record has just appended "sdk", so back() is that entry and the colour is added to it.
        // The result is "sdk (black)" when the backdrop has changed from its initial white by
        // then.
        events.back() += backCamera->backgroundColor == engine::Color::Black() ? " (black)" : " (not black)";
    }
    void StartLoginProcedure() override {
        Record("login");
        game::ProcedureManager::Instance().StartProcedure<WaitingLoginProcedure>();
    }

private:
    void Record(const std::string& step) {
        // Noted before the throw, so a failing step is still the last entry in the list.
        events.push_back(step);
        if (step == failAt) throw std::runtime_error(step + " could not start");
    }
    // The name is taken by value because the coroutine uses it after its wait. A reference would
    // point to the caller's temporary string, which is gone by then.
    engine::Task<void> Async(std::string step) {
        co_await engine::NextFrame();
        Record(step);
    }
};

// A data manager whose load takes a frame.
template <int N>
class BootDataManager : public game::BaseDataManager<BootDataManager<N>> {
public:
    // Each N is a type of its own with its own instance, so three managers with telling event
    // names come from one template. The frame's wait keeps a load from finishing within the call.
    engine::Task<bool> LoadData() override {
        co_await engine::NextFrame();
        events.push_back("load " + std::to_string(N));
        co_return true;
    }
    void ClearData() override { events.push_back("clear " + std::to_string(N)); }
};

// The core's part of a logout: the scene component, the music, every data manager, and the
// login procedure again.
class BootSession : public coretest::FakeAccountSession {
public:
    // The managers are cleared before the login procedure is entered again, so the new procedure
    // starts on emptied data.
    void Logout() override {
        FakeAccountSession::Logout();
        game::Game::Instance().Close();
        game::AudioManager::Instance().StopMusic();
        game::DataMgrManager::Instance().Clear();
        game::ProcedureManager::Instance().StartProcedure<WaitingLoginProcedure>();
    }
};

// A loader of the login's table load: one frame, cost 2.
class TableStep : public game::BaseLoader {
public:
    engine::Task<bool> Load() override {
        co_await engine::NextFrame();
        co_return true;
    }
    // Progress is weighted by cost: with four of these, each finished step is 2 of 8, a quarter of
    // the bar.
    int32_t GetCost() override { return 2; }
};

class BootTest : public testing::Test {
protected:
    BootTest() {
        // Removes what an earlier test in the same process left behind.
        events.clear();
        steps = std::make_shared<RecordingSteps>();
        game::GameInitSteps::Register(steps);
        messages = coretest::FakeMessageService::Install({{12, "数据加载失败"}});
        session = std::make_shared<BootSession>();
        game::AccountSession::Register(session);
    }
    // Builds the first scene, which already runs the wake handler and records "net" before
    // returning. The rest of the sequence needs frames, so the caller must step the host.
    GameStart& Boot() {
        GameStart& start = GameStart::BuildFirstScene(host.Scene());
        steps->backCamera = start.backCamera;
        // The registration, which has run by now, made the account logic the session; this
        // test's session takes its place.
        game::AccountSession::Register(session);
        return start;
    }
    // Null while no procedure is running or a different one is, so the tests also use it to ask
    // whether the start-up has reached the login.
    WaitingLoginProcedure* Login() {
        return dynamic_cast<WaitingLoginProcedure*>(game::ProcedureManager::Instance().fsm.CurrentState());
    }

    // Declared first, so the engine exists before the constructor body registers the fakes and is
    // destroyed after the fakes' pointers are released.
    testsupport::HeadlessHost host;
    std::shared_ptr<RecordingSteps> steps;
    std::shared_ptr<coretest::FakeMessageService> messages;
    std::shared_ptr<BootSession> session;
};

TEST_F(BootTest, StartUpRunsTheSequenceInOrderAndEntersTheLoginProcedure) {
    GameStart& start = Boot();
    EXPECT_EQ(game::GameCamera::mainCamera.Get(), start.mainCamera.Get());
    EXPECT_EQ(start.backCamera->backgroundColor, engine::Color::White());
    EXPECT_THAT(events, ElementsAre("net"));  // the wake handler returned at once

    // Five of the steps wait one frame each, so 20 frames leave ample room.
    ASSERT_TRUE(host.RunUntil([&] { return Login() != nullptr; }, 20));
    EXPECT_THAT(events,
                ElementsAre("net", "tips", "texts", "policies", "window root", "login window", "sdk (black)", "login"));
    EXPECT_TRUE(steps->dayChangeSubscribedBeforeWindows);
    EXPECT_TRUE(game::Game::HasInstance());
    EXPECT_EQ(host.Scene().Find(GameStart::ERROR_SCREEN_NAME), nullptr);
}

TEST_F(BootTest, TheSplashIsPlayedToItsEndBeforeItIsMarkedDone) {
    auto& application = engine::Application::Of(host.Engine());
    // Set before the boot so that the first run finds a splash still playing. At 16 a step, six
    // frames reach 96, still short of 100, hence at least six drawn frames below.
    application.SetSplashDuration(100);
    Boot();
    EXPECT_FALSE(game::CommonLogic::Instance().doneSplashScreen);
    host.Step(16);  // the first run: settings, then the first splash frame
    EXPECT_EQ(application.TargetFrameRate(), 60);
    EXPECT_EQ(application.SleepTimeout(), engine::Application::kNeverSleep);
    EXPECT_FALSE(game::CommonLogic::Instance().doneSplashScreen);
    ASSERT_TRUE(host.RunUntil([] { return game::CommonLogic::Instance().doneSplashScreen; }, 20, 16));
    EXPECT_GE(application.SplashFramesDrawn(), 6);
}

TEST_F(BootTest, ASplashThatHasAlreadyEndedIsMarkedDoneOnTheFirstRunAndDrawsNothing) {
    Boot();
    host.Step();
    EXPECT_TRUE(game::CommonLogic::Instance().doneSplashScreen);
    EXPECT_EQ(engine::Application::Of(host.Engine()).SplashFramesDrawn(), 0);
}

TEST_F(BootTest, AFailingStepEndsTheSequenceThereAndIsLoggedAndShown) {
    // Created before the boot so that it catches what the sequence logs.
    engine::LogCapture capture;
    steps->failAt = "texts";
    Boot();
    // Frames are run by number because there is nothing to wait for: ten would be enough for the
    // remaining steps to show up if the sequence had gone on.
    host.RunFrames(10);
    EXPECT_THAT(events, ElementsAre("net", "tips", "texts"));
    EXPECT_EQ(Login(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "texts could not start"), 1);

    auto* screen = host.Scene().Find(GameStart::ERROR_SCREEN_NAME);
    ASSERT_NE(screen, nullptr);
    auto* text = screen->GetComponent<engine::TextMesh>();
    ASSERT_NE(text, nullptr);
    EXPECT_THAT(text->text, testing::HasSubstr("texts could not start"));
    // It is drawn by the main camera.
    bool drawn = false;
    // A text object in the scene may still not be visible, so the renderer's own list of drawn
    // items is searched for it.
    for (const auto& item : host.Renderer().Items()) drawn = drawn || item.objectName == GameStart::ERROR_SCREEN_NAME;
    EXPECT_TRUE(drawn);
}

// A build without plain http that was given an http version server (the default build
// setting) stops at start with an error naming the setting, instead of failing every version
// check with a network error; an https address, a build with plain http, or no version check
// passes.
TEST_F(BootTest, ABuildWithoutPlainHttpRefusesAnHttpVersionAddressAtStart) {
    // These settings are static and shared with the other tests in the process, so their values
    // are kept here and put back at the end.
    const bool allow = game::GameConfig::allowPlainHttp;
    const std::string link = game::GameConfig::verlink;
    const bool check = game::GameConfig::checkVersion;
    // The refusal needs all three together: plain http not allowed, an http address, and the
    // version check on. They are set before the boot because the check happens at start.
    game::GameConfig::allowPlainHttp = false;
    game::GameConfig::verlink = "http://127.0.0.1:7780/version2.txt";
    game::GameConfig::checkVersion = true;
    engine::LogCapture capture;
    Boot();
    host.RunFrames(10);
    EXPECT_EQ(Login(), nullptr);
    // Even "net", the first step, is absent, so the address is checked ahead of it.
    EXPECT_TRUE(events.empty());  // nothing started
    auto* screen = host.Scene().Find(GameStart::ERROR_SCREEN_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_THAT(screen->GetComponent<engine::TextMesh>()->text, testing::HasSubstr("GAME_VERSION_SERVER"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Exception, "GAME_VERSION_SERVER"), 1);

    struct Case {
        bool allowHttp;
        const char* link;
        bool checkVersion;
    };
    // Each case turns around one of the three conditions of the refusal: the address scheme, the
    // permission, then the check. They ask the rule directly, without booting again.
    for (const Case c : {Case{false, "https://versions.example/version2.txt", true}, Case{true, "http://127.0.0.1:7780/v", true},
                         Case{false, "http://127.0.0.1:7780/v", false}}) {
        game::GameConfig::allowPlainHttp = c.allowHttp;
        game::GameConfig::verlink = c.link;
        game::GameConfig::checkVersion = c.checkVersion;
        EXPECT_EQ(game::GameConfig::VersionAddressProblem(), "") << c.link;
    }
    game::GameConfig::allowPlainHttp = allow;
    game::GameConfig::verlink = link;
    game::GameConfig::checkVersion = check;
}

TEST_F(BootTest, TheJoinRunsTheRegisteredLoadersByCostAndLogoutClearsEveryManagerInOrder) {
    Boot();
    ASSERT_TRUE(host.RunUntil([&] { return Login() != nullptr; }, 20));
    WaitingLoginProcedure* firstLogin = Login();
    BootDataManager<1>::Instance().Register();
    BootDataManager<2>::Instance().Register();
    BootDataManager<3>::Instance().Register();
    // Leaves out the start-up's own steps, so the list below begins with the join.
    events.clear();

    auto& loads = game::LoadManager::Instance();
    std::vector<float> progress;
    // The token keeps the subscription. The handler writes to the local vector by reference, so
    // the token is released at the end while the vector still exists.
    auto token = loads.OnProgress.Subscribe([&](float p) { progress.push_back(p); });

    // The login's table load runs; the join starts while it does and shows its rest in the
    // first fifth of the bar.
    game::LoaderList tables;
    for (int i = 0; i < 4; ++i) tables.push_back(std::make_unique<TableStep>());
    loads.LerpRange(0, 1);
    // Nobody waits on this task; its end is seen through the Loading flag.
    loads.Load(std::move(tables)).Forget();
    ASSERT_TRUE(host.RunUntil([&] { return progress.size() == 1; }, 5));
    // The range changes while the load is running and applies from the next report on. The first
    // step gave 2/8 of the full bar, 0.25; the next three give 4/8, 6/8 and 8/8 of 0.2, which is
    // 0.1, 0.15 and 0.2.
    loads.LerpRange(0, 0.2f);
    ASSERT_TRUE(host.RunUntil([&] { return !loads.Loading; }, 10));
    // Set only after the first load has ended, so its last step still falls in the first fifth.
    // The join then fills the bar from 0.2 to 1.
    loads.LerpRange(0.2f, 1);

    // The loaders of the managers registered here; the start-up's own managers would send
    // their load requests to a server this test has not got.
    game::LoaderList join;
    game::LoaderList registered;
    game::DataMgrManager::Instance().AddLoaders(registered);
    for (auto& step : registered) {
        // The cast relies on AddLoaders filling this list with data manager loaders only. The
        // managers are then told apart by address, as they are single instances.
        auto* manager = static_cast<game::DataMgrLoader&>(*step).dataManager;
        if (manager == &BootDataManager<1>::Instance() || manager == &BootDataManager<2>::Instance() ||
            manager == &BootDataManager<3>::Instance())
            join.push_back(std::move(step));
    }
    // A sprite, a sound and a pooled prefab join the managers' loads, so one run covers loaders of
    // different kinds and costs.
    game::ResourceCache::AddSpriteLoader(join, "Assets/Art/Gameplay/stand.png");
    join.push_back(std::make_unique<game::AudioLoader>(1, "Assets/Audio/Test/click.wav"));
    game::ObjPoolManager::AddLoader(join, "Assets/Prefabs/Test/Marker.prefab");
    auto joined = loads.Load(std::move(join));
    ASSERT_TRUE(host.RunUntil([&] { return joined.IsCompleted(); }, 30));
    ASSERT_TRUE(joined.Result());

    // Costs 2, 2, 2, 30, 30, 50 of 116.
    const std::vector<float> expected{0.25f, 0.1f, 0.15f, 0.2f, 0.21379f, 0.22759f, 0.24138f, 0.44828f, 0.65517f, 1.0f};
    // Each join value is 0.2 plus 0.8 times the cost done so far over 116. After the first loader
    // that is 0.2 + 0.8 × 2/116 = 0.21379; after the fourth, 0.2 + 0.8 × 36/116 = 0.44828. The
    // tolerance absorbs the rounding of the written values.
    EXPECT_THAT(progress, Pointwise(FloatNear(1e-4f), expected));
    EXPECT_THAT(events, ElementsAre("load 1", "load 2", "load 3"));
    EXPECT_NE(game::ResourceCache::Instance().GetLoadedSprite("Assets/Art/Gameplay/stand.png"), nullptr);
    EXPECT_TRUE(game::AudioManager::Instance().audioLib.contains(1));
    EXPECT_NE(game::ObjPoolManager::Instance().GetLoadedPool("Assets/Prefabs/Test/Marker.prefab"), nullptr);

    events.clear();
    // Reaches the session that Boot put back after the registration; with the account logic in its
    // place, this would not run BootSession's logout.
    game::AccountSession::RequestLogout();
    // The order is that of their registration. Only the three managers of this test write to the
    // list, so others cleared at the same time do not appear.
    EXPECT_THAT(events, ElementsAre("clear 1", "clear 2", "clear 3"));
    EXPECT_NE(Login(), nullptr);
    EXPECT_NE(Login(), firstLogin);  // the login procedure entered again, as a new object
    EXPECT_EQ(session->state, game::AccountSession::STATE_CLOSE);
    token->Release();
}

// Stands outside the BootTest fixture, so none of its fakes are registered and the real login
// procedure is what must be reached.
TEST(BuildBootTest, WithTheStepsOfThisBuildTheProgramReachesTheLoginProcedure) {
    testsupport::HeadlessHost host;
    engine::LogCapture capture;
    // The built-in server list: this test has no version server.
    const bool checkVersion = game::GameConfig::checkVersion;
    game::GameConfig::checkVersion = false;
    GameStart::BuildFirstScene(host.Scene());
    ASSERT_TRUE(host.RunUntil([] {
        return dynamic_cast<game::LoginProcedure*>(game::ProcedureManager::Instance().fsm.CurrentState()) != nullptr;
    },
                              60));
    // Reaching the login is not enough: a step that only warns and carries on also fails this
    // test.
    EXPECT_EQ(capture.CountAtLeast(engine::LogLevel::Warning), 0);
    game::GameConfig::checkVersion = checkVersion;
}

// The documented lists, in their order.
const std::vector<std::string> kComponents{"ExploreMap", "CommonMap", "Gameplay", "Wonderland"};
const std::vector<std::string> kServices{"MessageService", "NetService", "KeywordService"};
const std::vector<std::string> kDataManagers{
    "PlayerDataManager", "HeroDataManager", "DebugDataManager", "ItemDataManager",
    "StageDataManager", "CurrencyDataManager", "QuestDataManager", "TrainDataManager",
    "SettingDataManager", "AchievementDataManager", "GuideDataManager", "DungeonDataManager",
    "WonderlandDataManager", "FriendDataManager", "MissionDataManager", "EquipDataManager",
    "StoreDataManager", "RankingDataManager", "MailDataManager", "PayDataManager",
    "DrawDataManager", "CommissionDataManager", "BattlePassDataManager", "ActivityDataManager",
    "PlayStyleDataManager"};
const std::vector<std::string> kHandlers{
    "AccountHandler", "HeroHandler", "PlayerHandler", "ItemHandler", "CurrencyHandler", "QuestHandler",
    "RewardHandler", "ChatHandler", "AchievementHandler", "GuideHandler", "FriendHandler", "MissionHandler",
    "EquipHandler", "GameplayHandler", "StageHandler", "MailHandler", "PayHandler", "SystemHandler",
    "CommissionHandler", "BattlePassHandler", "StoreHandler", "WonderlandHandler"};
// The order here differs from that of the data managers, although each name is also in that list,
// so one cannot be derived from the other.
const std::vector<std::string> kDayChangeHandlers{
    "MissionDataManager", "BattlePassDataManager", "ActivityDataManager", "StoreDataManager", "CommissionDataManager",
    "DrawDataManager", "DungeonDataManager", "FriendDataManager", "WonderlandDataManager",
    "StageDataManager", "TrainDataManager"};

// Collects the names in list order. An entry with an empty registration is listed but has nothing
// to register; registeredOnly leaves those out, which gives the list that RegisterAll should
// produce.
template <class E>
std::vector<std::string> Names(std::span<const E> entries, bool registeredOnly = false) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (!registeredOnly || e.registration) out.emplace_back(e.name);
    return out;
}

TEST(GameRegisterTest, TheListsKeepTheirDocumentedOrderAndRegisterWhatIsBuiltInThatOrder) {
    using game::GameRegister;
    EXPECT_EQ(Names(GameRegister::GameComponentList()), kComponents);
    EXPECT_EQ(Names(GameRegister::ServiceList()), kServices);
    EXPECT_EQ(Names(GameRegister::DataManagerList()), kDataManagers);
    EXPECT_EQ(Names(GameRegister::HandlerList()), kHandlers);
    EXPECT_EQ(Names(GameRegister::DayChangeHandlerList()), kDayChangeHandlers);
    // A set drops repeats, so 25 distinct names mean that no manager is listed twice. The real
    // list was just found equal to this one, so it holds there too.
    EXPECT_EQ(std::set<std::string>(kDataManagers.begin(), kDataManagers.end()).size(), 25u);  // each once

    testsupport::HeadlessHost host;
    GameRegister::RegisterAll();
    // Whatever is built is registered once, in list order, as the class its entry names.
    std::vector<std::string> managers;
    // The type is read through the dereferenced pointer, which gives the class of the actual
    // object and not of the base. An entry whose name and registered class disagree is therefore
    // caught.
    for (auto* manager : game::DataMgrManager::Instance().DataManagers())
        managers.push_back(game::detail::ShortTypeName(typeid(*manager)));
    EXPECT_EQ(managers, Names(GameRegister::DataManagerList(), true));
    std::vector<std::string> dayHandlers;
    for (auto* handler : game::DayChangeLogic::Instance().handlersDelta)
        dayHandlers.push_back(game::detail::ShortTypeName(typeid(*handler)));
    EXPECT_EQ(dayHandlers, Names(GameRegister::DayChangeHandlerList(), true));
    // Every scene component listed is registered under its address.
    std::vector<std::string> paths;
    for (const auto& entry : GameRegister::GameComponentList()) paths.emplace_back(entry.prefabPath);
    std::vector<std::string> registered;
    // The map is keyed by type and keeps its own order, so the paths are compared without regard
    // to order, unlike the lists above.
    for (const auto& [type, path] : game::Game::Instance().typePaths) registered.push_back(path);
    EXPECT_THAT(registered, testing::UnorderedElementsAreArray(paths));
}

}  // namespace
