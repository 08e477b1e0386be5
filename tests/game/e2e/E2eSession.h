#pragma once
// The whole client, headless, in its production composition (testsupport::GameClient), against
// the local server's own code answering over loopback TCP from one of the sample account files.
// The fixture records every request the server received and every line it logged, and plays
// the account's scripted battles on the drawn board.

#include <cstdint>
#include <functional>
#include <mutex>
#include <source_location>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/battle/Gameplay.h"
#include "game/ui/UIManager.h"
#include "tests/support/BoardModel.h"
#include "tests/support/GameClient.h"
#include "tools/localserver/GameServer.h"
#include "tools/localserver/SampleAccount.h"
#include "tools/localserver/Sandbox.h"

namespace e2e {

using testsupport::BoardModel;
using testsupport::Cell;
using testsupport::ParseCells;

// The sample account files.
std::string AccountFile(const std::string& name);
// The account file as JSON (for the scripted routes and the replies a test checks against).
nlohmann::json AccountJson(const std::string& name);

// One scripted battle of an account: its start reply and the places of its turns in the
// turn command's list. A command's list may script several battles one after another: the
// k-th start answer opens the k-th battle, whose turns run up to the first that ends it (a
// result other than -1).
struct ScriptedBattle {
    nlohmann::json start;
    std::vector<size_t> turns;
};
// The scripted battles of `startCommand` and `turnCommand`, in answer order; a start reply
// with pushes gives its "reply". Empty when the account scripts neither.
std::vector<ScriptedBattle> ScriptedBattles(const nlohmann::json& account, const std::string& startCommand,
                                            const std::string& turnCommand);
// A scripted answer's reply message, without the pushes written after it.
const nlohmann::json& ReplyOf(const nlohmann::json& answer);

class E2eSession : public testing::Test {
protected:
    explicit E2eSession(const std::string& accountName = "account.json");
    // The account file as `edit` leaves it (a state to start from that the file does not hold).
    E2eSession(const std::string& accountName, const std::function<void(nlohmann::json&)>& edit);

    // Start-up, version check, login and join; true once `ready` holds.
    [[nodiscard]] bool Boot(const std::function<bool()>& ready, int realMs = 30000);
    // The main screen has loaded (what opens over it is left as it opens): for Boot.
    static bool MainScreenLoaded();
    // The main screen as a player starts from it (GameClient::BootToMainScreen): the seven-day
    // track that opens over it while a day's reward waits is closed by its close button.
    [[nodiscard]] bool BootToMainScreen() { return client.BootToMainScreen(); }

    // Commands the server received, in order, without the heartbeat.
    std::vector<int32_t> Commands();
    // The requests of `cmd` the server received, in order.
    std::vector<localserver::Request> Requests(int32_t cmd);
    int Count(int32_t cmd);
    // The server's lines for requests it had no answer for: no written answer and no rule.
    std::vector<std::string> ServerNotes();
    // Every line the server logged, one per answered request but the heartbeat, in order.
    std::vector<std::string> ServerLog();
    // Changes the server's state of the account between two of the client's requests (a test
    // that starts from an account a little further on than the file's).
    template <class F>
    void ChangeServerState(F change) {
        std::lock_guard lock(serverMutex);
        if (sandbox) change(sandbox->State());
    }
    // What the server answers a load of `cmd` now (its reply message M), asked between two of
    // the client's requests: what the client's next load would find.
    template <class M>
    M NextLoad(int32_t cmd) {
        std::lock_guard lock(serverMutex);
        M reply;
        if (!sandbox) return reply;
        const auto sent = sandbox->Run(cmd, std::string());
        EXPECT_EQ(sent.code, 0) << "load " << cmd;
        reply.ParseFromString(sent.reply);
        return reply;
    }

    [[nodiscard]] bool Until(const std::function<bool()>& done, int realMs = 20000,
                             std::source_location where = std::source_location::current()) {
        return client.Until(done, realMs, where);
    }
    void Play(double gameMs) { client.Run(gameMs); }
    // The checked press (GameClient::Press), then frames until its requests are answered;
    // false (and the test fails) when it could not be pressed or the answers did not come.
    [[nodiscard]] bool Press(const engine::GameObject& object);
    template <class C>
    [[nodiscard]] bool Press(const C* component) {
        if (!component) {
            ADD_FAILURE() << "Press: no element";
            return false;
        }
        return Press(component->GetGameObject());
    }

    // The view of a loaded window of class W, or null.
    template <class W>
    typename W::CtrlType* ViewOf() {
        auto& windows = game::UIManager::Instance();
        W* window = windows.IsLoaded<W>() ? windows.GetUI<W>() : nullptr;
        return window ? window->Ctrl() : nullptr;
    }
    // Waits until a window of class W has loaded and the requests it sent on loading are
    // answered; its view, or null (the test then fails).
    template <class W>
    [[nodiscard]] typename W::CtrlType* UntilShown(int realMs = 10000) {
        if (!Until([this] { return ViewOf<W>() != nullptr; }, realMs)) {
            ADD_FAILURE() << game::UIManager::NameOf<W>() << " did not open";
            return nullptr;
        }
        if (!Settle()) return nullptr;
        return ViewOf<W>();
    }
    // A few frames, then until no request waits for its reply; false (and the test fails) when
    // one still waits after the wait's bound.
    [[nodiscard]] bool Settle();
    // Presses through the story until `done` holds: the next line, or the last option where
    // the story offers a choice.
    [[nodiscard]] bool ReadStoryUntil(const std::function<bool()>& done, int presses = 40);

    // Whether a floating notice reads `text`.
    static bool NoticeShows(const std::string& text);
    // The first shown object named `name` under `root` (depth first), or null.
    static engine::GameObject* FindShown(const engine::GameObject& root, const std::string& name);

    // The battle scene, when open.
    game::Gameplay* Battle();
    // Waits until the board takes a drag.
    [[nodiscard]] bool UntilBoardReady(int realMs = 20000);
    // The elements on the board, top row first ("123456" per row, "." for none).
    std::vector<std::string> BoardRows();
    // The drag the tutorial points at: the cells under the route drawn over the board, in
    // order, while the finger that traces it is shown; empty while none is drawn.
    std::vector<Cell> PointedRoute();
    // Cells as the account file writes them ("03,02,01").
    static std::string CellsText(const std::vector<Cell>& cells);
    // Plays the scripted turns of `turnCommand` in `account` on the open battle (those at
    // `turns` in its list; every turn when none are named): each turn's replies are first
    // replayed on `model` (a fault fails the test naming it); then the tutorial must point at
    // the drag the turn was written for, and the drawn route is dragged; once the client has
    // replayed the turn its board must equal the model's. Returns once `resultShown` holds
    // after the last turn. `beforeDrag` (given the turn's index in the list) looks at the
    // board just before each drag. A failed step stops it: call it under ASSERT_NO_FATAL_FAILURE.
    void PlayScriptedTurns(const nlohmann::json& account, const std::string& turnCommand, BoardModel model,
                           const std::function<bool()>& resultShown, std::vector<size_t> turns = {},
                           const std::function<void(size_t)>& beforeDrag = {});

private:
    localserver::GameServer::Handler Answer(const std::function<void(nlohmann::json&)>& edit);

    std::mutex mutex;
    std::mutex serverMutex;  // one request at a time: the client's or a test's NextLoad
    std::shared_ptr<localserver::Sandbox> sandbox;
    std::vector<localserver::Request> requests;
    std::vector<std::string> notes;

protected:
    std::string accountName;
    std::string token;
    testsupport::GameClient client;
    testsupport::HeadlessHost& host = client.host;
    engine::LogCapture log;
    // The checked presses made (Press), for a test that bounds them.
    int presses = 0;
};

}  // namespace e2e
