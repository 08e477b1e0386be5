#pragma once
// What the session tests share: a recording window port of the account session, a recording
// SDK bridge, a fake of the publisher's SDK that calls back from a thread of its own, scripted
// data managers, and a fixture with the client connected to the scripted server's port as the
// chosen server, preferences kept in a file of the test's own.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "game/config/DataTableManager.h"
#include "game/core/BaseDataManager.h"
#include "game/core/DataMgrManager.h"
#include "game/core/GameConfig.h"
#include "game/core/ProcedureManager.h"
#include "game/session/AccountHandler.h"
#include "game/session/AccountLogic.h"
#include "game/session/BaseSdk.h"
#include "game/session/BelvattSdkCallbackHandler.h"
#include "game/session/LoginProcedure.h"
#include "game/session/PublisherSdk.h"
#include "game/session/Sdk.h"
#include "game/session/SessionUiPort.h"
#include "tests/game/net/NetTestSupport.h"

namespace sessiontest {

using game::AccountLogic;
using game::SessionState;

// The request message a scripted server received.
template <class M>
M BodyOf(const testsupport::Request& request) {
    M message;
    message.ParseFromArray(request.body.data(), static_cast<int>(request.body.size()));
    return message;
}

// Records every call by name, in order, and the state the login window would have.
class RecordingSessionUi : public game::SessionUiPort {
public:
    std::vector<std::string> calls;
    std::vector<std::string> windowLoaders;
    bool loginOpen = false;
    // The open login window's view has loaded (tests may hold it back).
    bool loginLoaded = true;
    std::string qualification;
    std::vector<std::optional<std::string>> popups;

    static std::shared_ptr<RecordingSessionUi> Install() {
        auto port = std::make_shared<RecordingSessionUi>();
        Register(port);
        return port;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    void OpenLoginWindow() override {
        Note("OpenLoginWindow");
        loginOpen = true;
    }
    void CloseLoginWindow() override {
        Note("CloseLoginWindow");
        loginOpen = false;
    }
    bool IsLoginWindowOpen() override { return loginOpen; }
    engine::Task<bool> WaitUntilLoginWindowLoaded() override {
        co_await engine::WaitUntil([this] { return !loginOpen || loginLoaded; });
        co_return loginOpen;
    }
    // The chosen server stays the test's own.
    void UpdateServerList() override { Note("UpdateServerList"); }
    void ShowQualification(const std::string& text) override { qualification = text; }
    void OpenLoginPopup(std::optional<std::string> accountName) override {
        Note("OpenLoginPopup");
        popups.push_back(std::move(accountName));
    }
    engine::Task<void> PreloadLoadingWindow() override {
        Note("PreloadLoadingWindow");
        co_return;
    }
    void OpenLoadingWindow() override { Note("OpenLoadingWindow"); }
    void CloseLoadingWindow() override { Note("CloseLoadingWindow"); }
    void OpenVersionUpdateWindow() override { Note("OpenVersionUpdateWindow"); }
    void ShowProtocol(const std::string& title, const std::string&, std::function<void()>, bool) override {
        Note("ShowProtocol " + title);
    }
    void OpenProtocolConfirmWindow() override { Note("OpenProtocolConfirmWindow"); }
    void CloseAllWindows() override {
        Note("CloseAllWindows");
        loginOpen = false;
    }
    void AddWindowLoader(game::LoaderList&, std::string_view windowName) override {
        windowLoaders.emplace_back(windowName);
    }
    void AddSensitiveWordsLoaders(game::LoaderList&) override { Note("AddSensitiveWordsLoaders"); }
    void InitBadges() override { Note("InitBadges"); }
    void ClearBadges() override { Note("ClearBadges"); }
    void StartMainProcedure() override { Note("StartMainProcedure"); }

private:
    void Note(std::string call) { calls.push_back(std::move(call)); }
};

// The SDK bridge as the session sees it: records the calls.
class RecordingSdk : public game::BaseSdk {
public:
    std::vector<std::string> calls;
    bool loginEachTime = false;

    static std::shared_ptr<RecordingSdk> Install(bool loginEachTime = false) {
        auto sdk = std::make_shared<RecordingSdk>();
        sdk->loginEachTime = loginEachTime;
        game::Sdk::Instance().sdk = sdk;
        return sdk;
    }
    void Init() override { calls.push_back("Init"); }
    bool LoginEachTime() override { return loginEachTime; }
    void ShowLogin(bool connectGame) override { calls.push_back(connectGame ? "ShowLogin(true)" : "ShowLogin(false)"); }
    void ShowPay(int32_t goodsId) override { calls.push_back("ShowPay " + std::to_string(goodsId)); }
    void OnRoleCreate() override { calls.push_back("OnRoleCreate"); }
    void OnRoleLogin() override { calls.push_back("OnRoleLogin"); }
    void OnRoleLogout() override { calls.push_back("OnRoleLogout"); }
    void OnRoleLevelChange(int32_t, int32_t) override { calls.push_back("OnRoleLevelChange"); }
    void ContinueLogin() override { calls.push_back("ContinueLogin"); }
};

// The publisher's SDK: records the calls the bridge makes, keeps the callback object, and
// calls it back from a thread of its own (joined before the call returns, as a callback that
// has happened by the time the next frame runs).
class FakePublisherSdk : public game::PublisherSdk {
public:
    std::vector<std::string> calls;
    std::vector<game::RoleData> roles;
    std::vector<game::RoleLevelData> levelRoles;
    std::vector<game::ChargeViewData> charges;
    std::shared_ptr<game::BelvattSdkCallbackHandler> handler;
    std::string version;
    std::thread::id mainThread = std::this_thread::get_id();

    static std::shared_ptr<FakePublisherSdk> Install() {
        auto sdk = std::make_shared<FakePublisherSdk>();
        Register(sdk);
        return sdk;
    }
    void Init(std::shared_ptr<game::BelvattSdkCallbackHandler> callbackHandler, const std::string& v, bool flag) override {
        handler = std::move(callbackHandler);
        version = v;
        calls.push_back(flag ? "init true" : "init false");
    }
    void ShowLoginView() override { calls.push_back("showLoginView"); }
    void ShowChargeView(const game::ChargeViewData& data) override {
        calls.push_back("showChargeView");
        charges.push_back(data);
    }
    void SendExtendDataRoleCreate(const game::RoleData& role) override { Role("sendExtendDataRoleCreate", role); }
    void SendExtendData(const game::RoleData& role) override { Role("sendExtendData", role); }
    void SendExtendDataRoleLogout(const game::RoleData& role) override { Role("sendExtendDataRoleLogout", role); }
    void SendExtendDataRoleLevelUpdate(const game::RoleLevelData& role) override {
        calls.push_back("sendExtendDataRoleLevelUpdate");
        levelRoles.push_back(role);
    }

    // Runs `callback` with the callback object on another thread.
    void CallBack(const std::function<void(game::BelvattSdkCallbackHandler&)>& callback) {
        ASSERT_NE(handler, nullptr);
        bool otherThread = false;
        std::thread sdkThread([&] {
            otherThread = std::this_thread::get_id() != mainThread;
            callback(*handler);
        });
        sdkThread.join();
        EXPECT_TRUE(otherThread);
    }

private:
    void Role(const char* call, const game::RoleData& role) {
        calls.push_back(call);
        roles.push_back(role);
    }
};

// A data manager whose load takes a frame and then does what it was told; it records its
// loads and clears by number.
template <int N>
class ScriptedManager : public game::BaseDataManager<ScriptedManager<N>> {
public:
    coretest::Outcome outcome = coretest::Outcome::Succeed;
    coretest::Outcome reloadOutcome = coretest::Outcome::Succeed;
    std::vector<std::string>* journal = nullptr;

    engine::Task<bool> LoadData() override {
        co_await engine::NextFrame();
        Note("load");
        if (outcome == coretest::Outcome::Throw) throw std::runtime_error("manager " + std::to_string(N) + " broke");
        co_return outcome == coretest::Outcome::Succeed;
    }
    engine::Task<bool> ReloadData() override {
        Note("reload");
        if (reloadOutcome == coretest::Outcome::Throw) throw std::runtime_error("manager " + std::to_string(N) + " broke");
        co_return reloadOutcome == coretest::Outcome::Succeed;
    }
    void ClearData() override { Note("clear"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(std::string(what) + " " + std::to_string(N));
    }
};

// The login screen's table load of `count` tables that each end once `release` is set: their
// loaders are registered with the table manager and handed out by an entry of the login
// screen, as at start-up.
inline void StartHeldTableLoad(const bool& release, int count) {
    auto& tables = game::DataTableManager::Instance();
    for (int i = 0; i < count; ++i)
        tables.RegisterDataTableLoader([&release]() -> engine::Task<void> {
            co_await engine::WaitUntil([&release] { return release; });
        });
    game::ProcedureManager::Instance().StartProcedure<game::LoginProcedure>();
}

class SessionTest : public nettest::NetTest {
protected:
    SessionTest() {
        dir = std::filesystem::temp_directory_path() /
              ("session-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(dir);
        engine::Preferences::Attach(host.Engine(), dir / "prefs.json");
        game::GameConfig::checkVersion = false;
        sessionUi = RecordingSessionUi::Install();
        net().RegisterHandler<game::AccountHandler>();
        messages->texts = {{12, "数据加载失败"}, {13, "资源加载失败"}, {14, "服务器维护中：{0}"}};
        account().selectedServer = game::ServerItemData(7, "本地服", "127.0.0.1", server.Port());
        // The join loads the battle's character template, whose components the battle
        // registers; the session alone sees it as a plain object.
        host.MemoryAssets().Add(AccountLogic::BATTLE_CHARACTER_TEMPLATE, R"({"name": "Character"})");
    }
    ~SessionTest() override {
        game::GameConfig::checkVersion = true;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    AccountLogic& account() { return AccountLogic::Instance(); }
    engine::Preferences& prefs() { return engine::Preferences::Of(host.Engine()); }
    // The preference file as saved.
    std::string SavedPrefs() const {
        std::ifstream in(dir / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    game::LoginProcedure* CurrentLogin() {
        return dynamic_cast<game::LoginProcedure*>(game::ProcedureManager::Instance().fsm.CurrentState());
    }
    std::vector<std::string> Shown(const std::string& kind) const { return messages->Shown(kind); }
    [[nodiscard]] bool RunUntilJoined() {
        return host.RunUntilIo([&] { return account().state == SessionState::JOIN; });
    }

    std::filesystem::path dir;
    std::shared_ptr<RecordingSessionUi> sessionUi;
    static inline int serial = 0;
};

}  // namespace sessiontest
