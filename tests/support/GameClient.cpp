/*
 * Drives the whole game client in a test, from its first scene to presses and drags on the drawn
 * windows. Construction points process-wide settings (the version link, the version check and the
 * SDK factory) at this object, and the destructor puts them back, so one client should be gone
 * before the next is built. Boot comes after any change to tables or to the login choice; the
 * pressing, waiting and dragging methods then advance the same host's frames.
 */
#include "tests/support/GameClient.h"

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "game/battle/Gameplay.h"
#include "game/boot/GameStart.h"
#include "game/campaign/UIPlot.h"
#include "game/config/DataTableReader.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/GameConfig.h"
#include "game/net/NetManager.h"
#include "game/session/DesktopSdk.h"
#include "game/shop/UISevenDays.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIMain.h"

namespace testsupport {

namespace {
// Numbers the clients of this process; together with the process id it keeps the folders of
// parallel test runs and of successive clients apart.
int clients = 0;

}  // namespace

GameClient::GameClient(const ScriptedAccount& account, HostOptions options) : host(options) {
    account.InstallOn(server);
    Prepare();
}

GameClient::GameClient(localserver::GameServer::Handler answer, HostOptions options) : host(options) {
    server.Server().SetHandler(std::move(answer));
    Prepare();
}

// Runs from both constructors once the members exist, because it needs the engine, the game
// server's port and the HTTP server's address.
void GameClient::Prepare() {
    dir = std::filesystem::temp_directory_path() /
          ("game-client-" + std::to_string(::getpid()) + "-" + std::to_string(++clients));
    std::filesystem::create_directories(dir);
    engine::Preferences::Attach(host.Engine(), dir / "prefs.json");
    http.Serve("/version.txt", 200,
               R"({"numVer": 1, "servers": [{"id": 3, "name": "测试服", "ip": "127.0.0.1", "port": )" +
                   std::to_string(server.Port()) + "}]}");
    // The old values are kept before they are overwritten, so the destructor can restore what the
    // previous test left.
    savedLink = game::GameConfig::verlink;
    savedCheckVersion = game::GameConfig::checkVersion;
    game::GameConfig::checkVersion = true;
    game::GameConfig::verlink = http.Url("/version.txt");
    // The lambda reads sdkLogin when the factory calls it, not now, so a test may still change the
    // login after construction. It holds `this`, which is why the destructor clears it.
    game::SdkFactory::localVariant = [this] { return std::make_shared<game::DesktopSdk>(sdkLogin); };
}

// The body runs before the members are destroyed, so the globals stop referring to this client
// while its host and servers still exist. The error code keeps a failed folder removal from
// throwing.
GameClient::~GameClient() {
    game::SdkFactory::localVariant = nullptr;
    game::GameConfig::verlink = savedLink;
    game::GameConfig::checkVersion = savedCheckVersion;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void GameClient::PutTable(const std::string& fileName, std::string text) {
    host.MemoryAssets().Add(std::string(game::DataTableReader::kFolder) + fileName, std::move(text));
}

void GameClient::StartUp() { game::GameStart::BuildFirstScene(host.Scene()); }

// Either window ends the wait, since an account may land in the first story instead of the main
// screen. A time-out is reported at the line of the call below, not at the test's own line.
bool GameClient::Boot(int realMs) {
    StartUp();
    auto& windows = game::UIManager::Instance();
    return host.RunUntilIo([&] { return windows.IsLoaded<game::UIMain>() || windows.IsLoaded<game::UIPlot>(); },
                           realMs);
}

bool GameClient::CloseSevenDays(int frames) {
    auto& windows = game::UIManager::Instance();
    auto& net = game::NetManager::Instance();
    // Frames with a request waiting do not count: the track opens on the answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only frames with no pending request raise `quiet`, so the default 60 amounts to 960 ms of
    // game time. The five-second deadline bounds the loop when replies keep it from counting.
    for (int quiet = 0; quiet < frames && !windows.IsLoaded<game::UISevenDays>() &&
                        std::chrono::steady_clock::now() < deadline;) {
        if (net.PendingCalls() > 0) {
            host.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            host.Step(16);
            ++quiet;
        }
    }
    game::UISevenDays* sevenDays = windows.IsLoaded<game::UISevenDays>() ? windows.GetUI<game::UISevenDays>() : nullptr;
    // A track that never opened counts as success, also when the deadline ended the wait.
    if (!sevenDays) return true;
    if (!Press(sevenDays->Ctrl()->buttonClose)) return false;
    return Until([&] { return windows.GetUI<game::UISevenDays>() == nullptr; }, 2000);
}

// The steps stop at the first failure. If Boot ended on the story window, WaitLoaded goes on
// waiting for the main screen and fails the test when it does not come.
bool GameClient::BootToMainScreen() {
    return Boot() && WaitLoaded<game::UIMain>() != nullptr && CloseSevenDays();
}

// The frames run even when the press failed; with `thenMs` at zero none are run here.
bool GameClient::Press(const engine::GameObject* object, double thenMs) {
    const bool pressed = ui.Press(object);
    if (thenMs > 0) Run(thenMs);
    return pressed;
}

bool GameClient::Until(const std::function<bool()>& done, int realMs, std::source_location where) {
    return Until(done, "the condition", realMs, where);
}

// The condition is tested before each step and once more after the deadline, so a result brought
// by the last step still counts.
bool GameClient::Until(const std::function<bool()>& done, std::string_view what, int realMs,
                       std::source_location where) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    auto& net = game::NetManager::Instance();
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        if (net.PendingCalls() > 0) {
            host.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            host.Step(16);
        }
    }
    if (done()) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "GameClient::Until: " << what << " did not come within " << realMs << " ms of real time";
    return false;
}

// Pending requests are checked anew for each frame, so the step size can change midway. Whole
// frames are run, so the time may overshoot: Run(100) with nothing pending takes seven frames, 112
// ms.
void GameClient::Run(double gameMs) {
    auto& net = game::NetManager::Instance();
    for (double run = 0; run < gameMs;) {
        const double step = net.PendingCalls() > 0 ? 1 : 16;
        host.Step(step);
        if (step == 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        run += step;
    }
}

// Goes from cell to board-local position, then through the board's transform to world space and
// through the main camera to screen pixels. Without a battle, board or camera the test fails and a
// default point is returned.
engine::Vec2 GameClient::ScreenOfCell(int32_t x, int32_t y) {
    const game::Gameplay* scene = game::Game::Instance().Get<game::Gameplay>();
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    if (!scene || !scene->board || !camera) {
        ADD_FAILURE() << "ScreenOfCell: no battle board on screen";
        return {};
    }
    const engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
    const engine::Vec3 screen = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint(local));
    return {screen.x, screen.y};
}

// Each position is held for one frame so that the game sees every cell in turn; the release takes
// a frame too. Three cells therefore take four frames, 64 ms. Positions are worked out just before
// use, so they follow a board or camera that moves during the drag.
void GameClient::DragOnBoard(const std::vector<std::pair<int32_t, int32_t>>& cells) {
    if (cells.empty()) return;
    constexpr int kFinger = 1;
    host.InputInjector().TouchDown(kFinger, ScreenOfCell(cells.front().first, cells.front().second));
    host.Step(16);
    for (size_t i = 1; i < cells.size(); ++i) {
        host.InputInjector().TouchMove(kFinger, ScreenOfCell(cells[i].first, cells[i].second));
        host.Step(16);
    }
    host.InputInjector().TouchUp(kFinger);
    host.Step(16);
}

}  // namespace testsupport
