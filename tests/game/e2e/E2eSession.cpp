/*
 * Puts a sandbox server behind the client and gives tests the means to drive the one and inspect
 * the other. The constructor calls Answer, which reads the account file, builds the sandbox and
 * returns the handler that records each request before the sandbox answers it. Tests then run
 * frames through Boot, Press and Settle and read the records back as copies. The request and note
 * lists share one mutex, while the sandbox has its own. PlayScriptedTurns ties these together,
 * checking the drawn board against a model after every turn.
 */
#include "tests/game/e2e/E2eSession.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "game/campaign/UIPlot.h"
#include "game/core/Game.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/shop/UISevenDays.h"
#include "game/ui/UIFloatMessage.h"
#include "game/ui/UIMain.h"
#include "tests/support/BattleRecords.h"
#include "tests/support/SampleAccounts.h"
#include "tools/localserver/Sandbox.h"

namespace e2e {

std::string AccountFile(const std::string& name) { return testsupport::SampleAccountFile(name); }

// Parsing runs with exceptions off: a missing or malformed file gives a discarded value instead of
// a throw, so callers must check what they got.
nlohmann::json AccountJson(const std::string& name) {
    std::ifstream in(AccountFile(name));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// The result refers into `answer` or to a static empty object, so it must not outlive `answer`. An
// answer with pushes but no reply gives {}.
const nlohmann::json& ReplyOf(const nlohmann::json& answer) {
    static const nlohmann::json empty = nlohmann::json::object();
    if (!answer.is_object() || !answer.contains("pushes")) return answer;
    return answer.contains("reply") ? answer["reply"] : empty;
}

// Turn results -1, 1, -1, 0 with two start replies give the battles {0, 1} and {2, 3}.
std::vector<ScriptedBattle> ScriptedBattles(const nlohmann::json& account, const std::string& startCommand,
                                            const std::string& turnCommand) {
    const auto& replies = account["replies"];
    if (!replies.contains(startCommand) || !replies.contains(turnCommand)) return {};
    const auto& starts = replies[startCommand];
    const auto& turns = replies[turnCommand];
    std::vector<ScriptedBattle> battles;
    // A start reply that is not a list stands for a single battle.
    const size_t count = starts.is_array() ? starts.size() : 1;
    size_t next = 0;
    for (size_t k = 0; k < count; ++k) {
        ScriptedBattle battle{ReplyOf(starts.is_array() ? starts[k] : starts), {}};
        // `next` is not reset between battles, so each one goes on where the last ended; a battle
        // left without turns gets an empty list.
        while (turns.is_array() && next < turns.size()) {
            battle.turns.push_back(next);
            // A turn without a result goes on (the combo challenge's turns never end it).
            if (ReplyOf(turns[next++]).value("result", -1) != -1) break;
        }
        battles.push_back(std::move(battle));
    }
    return battles;
}

// Answer runs while `client` is being built, and it uses the name, the token, the sandbox and the
// lists. The header must therefore keep declaring those members before `client`.
E2eSession::E2eSession(const std::string& name) : accountName(name), client(Answer({})) {}

E2eSession::E2eSession(const std::string& name, const std::function<void(nlohmann::json&)>& edit)
    : accountName(name), client(Answer(edit)) {}

localserver::GameServer::Handler E2eSession::Answer(const std::function<void(nlohmann::json&)>& edit) {
    std::string error;
    nlohmann::json file = AccountJson(accountName);
    if (edit) edit(file);
    // The edited JSON goes through text again, so it meets the same parser as an account read from
    // a file.
    auto account = localserver::SampleAccount::Parse(file.dump(), &error);
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
    // result; the next line leaves with an empty handler.
    EXPECT_TRUE(account) << error;
    if (!account) return {};
    token = account->Token();
    localserver::SandboxOptions options;
    options.log = [this](const std::string& line) {
        std::lock_guard lock(mutex);
        notes.push_back(line);
    };
    // The server keeps the client's time: the host's clock, which the tests move.
    options.clock = [this] { return client.host.Clock().UtcNowMs(); };
    // The clock callback reaches `client` through `this`, and `client` is still being built here,
    // so it must not be called before that is done.
    sandbox = std::make_shared<localserver::Sandbox>(*account, std::move(options));
    return [this](localserver::GameServer& s, const localserver::Request& r) {
        {
            // This lock ends with its block. The log callback takes the same mutex, which is not
            // recursive, so holding it while the sandbox answers would deadlock on the first
            // logged line.
            std::lock_guard lock(mutex);
            requests.push_back(r);
        }
        std::lock_guard lock(serverMutex);
        sandbox->Answer(s, r);
    };
}

// `ready` is waited for only if the client's own boot succeeded, and each of the two waits gets
// the full realMs.
bool E2eSession::Boot(const std::function<bool()>& ready, int realMs) {
    return client.Boot(realMs) && Until(ready, realMs);
}

bool E2eSession::MainScreenLoaded() { return game::UIManager::Instance().IsLoaded<game::UIMain>(); }

std::vector<int32_t> E2eSession::Commands() {
    std::lock_guard lock(mutex);
    std::vector<int32_t> seen;
    for (const auto& request : requests)
        if (request.cmd != game::CmdCode::HeartBeat) seen.push_back(request.cmd);
    return seen;
}

std::vector<localserver::Request> E2eSession::Requests(int32_t cmd) {
    std::lock_guard lock(mutex);
    std::vector<localserver::Request> found;
    for (const auto& request : requests)
        if (request.cmd == cmd) found.push_back(request);
    return found;
}

int E2eSession::Count(int32_t cmd) { return static_cast<int>(Requests(cmd).size()); }

// Picks lines by the words "no rule"; if the server worded them otherwise, the list would come
// back empty and its checks would pass unnoticed.
std::vector<std::string> E2eSession::ServerNotes() {
    std::lock_guard lock(mutex);
    std::vector<std::string> empty;
    for (const auto& line : notes)
        if (line.find("no rule") != std::string::npos)
            empty.push_back(line);
    return empty;
}

std::vector<std::string> E2eSession::ServerLog() {
    std::lock_guard lock(mutex);
    return notes;
}

// Settle stands first so that the frames run even after a failed press; `presses` counts failed
// ones too.
bool E2eSession::Press(const engine::GameObject& object) {
    ++presses;
    const bool pressed = client.Press(&object);
    return Settle() && pressed;
}

bool E2eSession::Settle() {
    // The frames in which a window or a press sends what it sends.
    client.Run(64);
    // Asked only after the frames above: before them the count could be 0 simply because nothing
    // had been sent yet.
    return Until([] { return game::NetManager::Instance().PendingCalls() == 0; });
}

// The parameter hides the member `presses` and bounds the rounds, including those in which no
// story window is loaded.
bool E2eSession::ReadStoryUntil(const std::function<bool()>& done, int presses) {
    for (int i = 0; i < presses; ++i) {
        if (done()) return true;
        Play(600);  // the line prints out first
        if (done()) return true;
        auto* plot = ViewOf<game::UIPlot>();
        if (!plot) continue;
        auto options = plot->optionList->GetGameObject().GetComponentsInChildren<game::DialogOption>();
        const bool pressed = !options.empty() && options.back()->buttonOption ? Press(options.back()->buttonOption.Get())
                                                                              : Press(plot->buttonNext);
        if (!pressed) return false;
    }
    return Until(done, 2000);
}

bool E2eSession::NoticeShows(const std::string& text) {
    auto* notices = game::UIManager::Instance().GetUI<game::UIFloatMessage>();
    if (!notices) return false;
    for (const auto& message : notices->messages)
        if (message && message->GetGameObject().ActiveInHierarchy() && message->textContent &&
            message->textContent->Text() == text)
            return true;
    return false;
}

// A hidden child is skipped with all below it, and `root` itself is never matched. Each child's
// subtree is searched before its next sibling.
engine::GameObject* E2eSession::FindShown(const engine::GameObject& root, const std::string& name) {
    for (engine::GameObject* child : root.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindShown(*child, name)) return found;
    }
    return nullptr;
}

game::Gameplay* E2eSession::Battle() { return game::Game::Instance().Get<game::Gameplay>(); }

bool E2eSession::UntilBoardReady(int realMs) {
    return Until(
        [this] {
            // Fetched again on each poll, as the scene may not be open yet when the wait begins.
            game::Gameplay* scene = Battle();
            return scene && scene->inStage && scene->phase == game::GamePhase::Prepare;
        },
        realMs);
}

std::vector<std::string> E2eSession::BoardRows() {
    game::Gameplay* scene = Battle();
    return scene ? testsupport::Cells(*scene) : std::vector<std::string>{};
}

std::vector<Cell> E2eSession::PointedRoute() {
    const game::Gameplay* scene = Battle();
    if (!scene || !scene->guideRoute || !scene->finger || !scene->finger->ActiveInHierarchy()) return {};
    std::vector<Cell> cells;
    for (const auto& piece : scene->routeList) {
        // One missing or hidden piece voids the whole route, so a half-drawn one is never taken
        // for the drag.
        if (!piece || !piece->ActiveInHierarchy()) return {};
        const game::BoardCell cell = game::Gameplay::CellOf(piece->GetTransform().LocalPosition());
        cells.push_back({cell.x, cell.y});
    }
    return cells;
}

// Cells (0,3), (0,2), (0,1) give "03,02,01". Nothing separates x from y, so both must be single
// digits.
std::string E2eSession::CellsText(const std::vector<Cell>& cells) {
    std::string text;
    for (const Cell& cell : cells) text += (text.empty() ? "" : ",") + std::to_string(cell.x) + std::to_string(cell.y);
    return text;
}

void E2eSession::PlayScriptedTurns(const nlohmann::json& account, const std::string& turnCommand, BoardModel model,
                                   const std::function<bool()>& resultShown, std::vector<size_t> played,
                                   const std::function<void(size_t)>& beforeDrag) {
    const auto& turns = account["replies"][turnCommand];
    const auto& routes = account["routes"][turnCommand];
    ASSERT_TRUE(turns.is_array()) << turnCommand << " is not scripted as a list of turns";
    ASSERT_EQ(routes.size(), turns.size()) << "one route per scripted turn of " << turnCommand;
    if (played.empty())
        for (size_t turn = 0; turn < turns.size(); ++turn) played.push_back(turn);
    // Stays -1 if no command has this name; the wait for a sent turn below would then fail.
    int32_t cmd = -1;
    for (const auto& command : game::AllCommands())
        if (command.name == turnCommand) cmd = command.id;
    ASSERT_TRUE(UntilBoardReady());
    EXPECT_EQ(BoardRows(), model.Rows()) << "the start board";
    for (size_t at = 0; at < played.size(); ++at) {
        const size_t turn = played[at];
        ASSERT_LT(turn, turns.size());
        SCOPED_TRACE(turnCommand + " turn " + std::to_string(turn + 1));
        const std::vector<Cell> route = ParseCells(routes[turn].get<std::string>());
        // An empty string means no fault; otherwise the text says what went wrong. The model plays
        // the turn first, so the expected board is ready before the client moves.
        ASSERT_EQ(model.Drag(route), "");
        for (const auto& action : ReplyOf(turns[turn]).value("boardActions", nlohmann::json::array()))
            ASSERT_EQ(model.Apply(action), "");
        EXPECT_FALSE(model.HasLine()) << "the cascade stops on a line of three";

        // Taken before the drag, so that only a request sent after it ends the wait below.
        const int sent = Count(cmd);
        std::vector<Cell> pointed;
        // The condition stores the route it found, so the one checked and dragged is the very one
        // that ended the wait.
        ASSERT_TRUE(Until([&] { return !(pointed = PointedRoute()).empty(); }, 15000)) << "no drag is pointed at";
        ASSERT_EQ(CellsText(pointed), CellsText(route)) << "the drag pointed at is not the one the turn was written for";
        if (beforeDrag) beforeDrag(turn);
        std::vector<std::pair<int32_t, int32_t>> cells;
        for (const Cell& cell : pointed) cells.emplace_back(cell.x, cell.y);
        client.DragOnBoard(cells);
        ASSERT_TRUE(Until([&] { return Count(cmd) > sent; }, 5000)) << "the drag sent no turn";
        // After the last turn the wait is for the result, not for a board ready to take another
        // drag.
        if (at + 1 == played.size())
            ASSERT_TRUE(Until(resultShown, 30000));
        else
            ASSERT_TRUE(UntilBoardReady(30000));
        // BoardRows is empty without a scene, so `resultShown` must hold while the battle is still
        // open.
        EXPECT_EQ(BoardRows(), model.Rows());
    }
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0) << "the battle logged an error";
}

}  // namespace e2e
