#pragma once
// The whole client, headless, in its production composition, against the local server's own
// code answering over loopback TCP from one of the sample accounts, with the version file
// served over HTTP. The fixture records every command the server received and every line it
// logged, and drives the client as a player: taps on drawn elements, drags on the board.
//
// Game time never runs ahead of real time while a request waits for its reply, so the
// client's request time-outs are never shorter than in the running program; between
// requests the clock moves in whole frames.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Gameplay.h"
#include "game/ui/UIManager.h"
#include "tests/game/e2e/BoardModel.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/UiDriver.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"

namespace e2e {

// The sample account files.
std::string AccountFile(const std::string& name);
// The account file as JSON (for the scripted routes and the replies a test checks against).
nlohmann::json AccountJson(const std::string& name);


class E2eSession : public testing::Test {
protected:
    explicit E2eSession(const std::string& accountName = "account.json");
    ~E2eSession() override;

    // Start-up, version check, login and join; true once `ready` holds.
    bool Boot(const std::function<bool()>& ready, int realMs = 30000);
    bool BootToMainScreen();

    // Commands the server received, in order, without the heartbeat.
    std::vector<int32_t> Commands();
    // The requests of `cmd` the server received, in order.
    std::vector<localserver::Request> Requests(int32_t cmd);
    int Count(int32_t cmd);
    // Lines the server logged (its empty answers).
    std::vector<std::string> ServerNotes();

    // Steps frames of `frameMs` until `done` holds, at most `gameMs` of game time (then the
    // test fails). While a request is pending, frames are 1 ms and wait for real time.
    bool Until(const std::function<bool()>& done, double gameMs = 10000, double frameMs = 16);
    // `gameMs` of game time, as Until.
    void Play(double gameMs, double frameMs = 16);

    // A tap at the middle of a drawn element, then frames until its requests are answered.
    void Tap(const engine::GameObject& object);
    template <class C>
    void Tap(const C* component) {
        ASSERT_NE(component, nullptr);
        Tap(component->GetGameObject());
    }

    // The view of a loaded window of class W, or null.
    template <class W>
    typename W::CtrlType* ViewOf() {
        auto& windows = game::UIManager::Instance();
        W* window = windows.IsLoaded<W>() ? windows.GetUI<W>() : nullptr;
        return window ? window->Ctrl() : nullptr;
    }
    // Waits until a window of class W has loaded; its view, or null (the test then fails).
    template <class W>
    typename W::CtrlType* UntilShown(double gameMs = 10000) {
        if (!Until([this] { return ViewOf<W>() != nullptr; }, gameMs)) {
            ADD_FAILURE() << game::UIManager::NameOf<W>() << " did not open";
            return nullptr;
        }
        return ViewOf<W>();
    }

    // The first shown object named `name` under `root` (depth first), or null.
    static engine::GameObject* FindShown(const engine::GameObject& root, const std::string& name);

    // The battle scene, when open.
    game::Gameplay* Battle();
    // Waits until the board takes a drag.
    bool UntilBoardReady(double gameMs = 15000);
    // A drag on the board: down on the first cell, through the others, up.
    void DragRoute(const std::vector<Cell>& route);
    // The elements on the board, top row first ("123456" per row, "." for none).
    std::vector<std::string> BoardRows();
    // Plays every scripted turn of `turnCommand` in `account` on the open battle: each turn's
    // replies are first replayed on `model` (a fault fails the test naming it), then its
    // route is dragged, and once the client has replayed the turn its board must equal the
    // model's. Returns once `resultShown` holds after the last turn.
    void PlayScriptedTurns(const nlohmann::json& account, const std::string& turnCommand, BoardModel model,
                           const std::function<bool()>& resultShown);

    testsupport::HeadlessHost host;
    testsupport::UiDriver driver{host};
    localserver::GameServer server;
    testsupport::LocalHttpServer http;
    engine::LogCapture log;
    std::string accountName;
    std::string token;

private:
    void WaitForReplies();

    std::filesystem::path dir;
    std::string savedLink;
    std::mutex mutex;
    std::vector<localserver::Request> requests;
    std::vector<std::string> notes;
};

}  // namespace e2e
