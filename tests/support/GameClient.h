#pragma once
// The whole client on the headless host, composed as the program composes itself (the
// start-up component with the production registration), against the scripted game server: a
// version file served over HTTP that names the server, the desktop's local SDK account (logged
// in without a press unless the test chooses otherwise), preferences in a folder of their own,
// and a scripted account answering the login and the join. A test replaces tables before Boot, expects its own requests on `server`, and presses
// the drawn screens through `ui`.
//
// Waits are bounded in real time. While a request is waiting for its reply the engine moves in
// steps of 1 ms with the real clock, so that no network time-out runs ahead of the server;
// otherwise in frames of 16 ms.

#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/session/DesktopSdk.h"
#include "game/ui/UIManager.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedAccount.h"
#include "tests/support/UiDriver.h"

namespace testsupport {

class GameClient {
public:
    explicit GameClient(const ScriptedAccount& account, HostOptions options = {});
    // Against a server that `answer` answers in full (the local server's sample account):
    // `server` then takes no expectations.
    explicit GameClient(localserver::GameServer::Handler answer, HostOptions options = {});
    ~GameClient();
    GameClient(const GameClient&) = delete;
    GameClient& operator=(const GameClient&) = delete;

    // A table file of the game ("PropGuideStep.txt") in place of the sample one; before Boot.
    void PutTable(const std::string& fileName, std::string text);

    // Start-up, the table load, the version check, the login and the join, until the main
    // procedure has begun (the main screen or the first story is loaded).
    [[nodiscard]] bool Boot(int realMs = 30000);
    // Only the start-up: the first scene is built, and the frames are the test's to run.
    void StartUp();

    // Steps until `done` holds; the test fails at the caller's line when `realMs` pass first,
    // saying `what` did not come.
    [[nodiscard]] bool Until(const std::function<bool()>& done, int realMs = 20000,
                             std::source_location where = std::source_location::current());
    [[nodiscard]] bool Until(const std::function<bool()>& done, std::string_view what, int realMs = 20000,
                             std::source_location where = std::source_location::current());
    // Runs the frames of `gameMs` of game time (in 16 ms frames, or 1 ms ones while a request
    // is waiting).
    void Run(double gameMs);

    template <class T>
    [[nodiscard]] T* WaitLoaded(int realMs = 20000, std::source_location where = std::source_location::current()) {
        auto& windows = game::UIManager::Instance();
        if (!Until([&] { return windows.IsLoaded<T>(); }, "the window's load", realMs, where)) return nullptr;
        return windows.GetUI<T>();
    }
    // The checked press (UiDriver::Press): on `object` where it is drawn and shows (its middle,
    // or another point of it that nothing covers), then `thenMs` of game time for what it
    // starts; false (and the test fails) when it is missing, hidden, covered all over or does
    // not react.
    [[nodiscard]] bool Press(const engine::GameObject* object, double thenMs = 0);
    template <class C>
    [[nodiscard]] bool Press(const C* component, double thenMs = 0) {
        return Press(component ? &component->GetGameObject() : nullptr, thenMs);
    }
    // Game time after a press in which a window opens or a request goes out.
    static constexpr double kAfterPressMs = 100;
    // Closes the seven-day track by its close button when it opens over the main screen (a
    // day's reward waits), as a player does: it waits `frames` frames in which no request
    // waits for its reply. False when it opened and did not close.
    [[nodiscard]] bool CloseSevenDays(int frames = 60);
    // Boot, the main screen, and the seven-day track closed over it: where a player starts.
    // The one way to the main screen for every test of the whole client.
    [[nodiscard]] bool BootToMainScreen();
    // Where cell (x, y) of the open battle board is drawn; a drag through `cells` on it, one
    // cell a frame, released at the last.
    static engine::Vec2 ScreenOfCell(int32_t x, int32_t y);
    void DragOnBoard(const std::vector<std::pair<int32_t, int32_t>>& cells);

    // How the desktop SDK logs in; before Boot. Automatic: the way in needs no press.
    game::DesktopSdk::Login sdkLogin = game::DesktopSdk::Login::Automatic;

    HeadlessHost host;
    FakeGameServer server;
    LocalHttpServer http;
    UiDriver ui{host};

private:
    // The preferences folder, the version file that names the server, the desktop SDK.
    void Prepare();

    std::filesystem::path dir;
    std::string savedLink;
    bool savedCheckVersion = true;
};

}  // namespace testsupport
