#include "tests/game/e2e/E2eSession.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/Bead.h"
#include "game/boot/GameStart.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/GameConfig.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/CommandPolicy.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace e2e {

namespace {
// The longest real time one request may take on a loaded machine before the test gives up.
constexpr int kReplyRealMs = 10000;
}  // namespace

std::string AccountFile(const std::string& name) { return std::string(GAME_ASSETS_ROOT) + "/LocalServer/" + name; }

nlohmann::json AccountJson(const std::string& name) {
    std::ifstream in(AccountFile(name));
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

E2eSession::E2eSession(const std::string& name) : accountName(name) {
    dir = std::filesystem::temp_directory_path() /
          ("e2e-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    engine::Preferences::Attach(host.Engine(), dir / "prefs.json");

    std::string error;
    auto account = localserver::SampleAccount::Load(AccountFile(name), &error);
    EXPECT_TRUE(account) << error;
    if (account) token = account->Token();
    auto answer = account ? account->Handler([this](const std::string& line) {
        std::lock_guard lock(mutex);
        notes.push_back(line);
    })
                          : localserver::GameServer::Handler();
    server.SetHandler([this, answer](localserver::GameServer& s, const localserver::Request& r) {
        {
            std::lock_guard lock(mutex);
            requests.push_back(r);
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

E2eSession::~E2eSession() {
    game::SdkFactory::localVariant = nullptr;
    game::GameConfig::verlink = savedLink;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

bool E2eSession::Boot(const std::function<bool()>& ready, int realMs) {
    game::GameStart::BuildFirstScene(host.Scene());
    return host.RunUntilIo(ready, realMs);
}

bool E2eSession::BootToMainScreen() {
    return Boot([] { return game::UIManager::Instance().IsLoaded<game::UIMain>(); });
}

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

std::vector<std::string> E2eSession::ServerNotes() {
    std::lock_guard lock(mutex);
    return notes;
}

void E2eSession::WaitForReplies() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyRealMs);
    while (game::NetManager::Instance().PendingCalls() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "a request got no reply within " << kReplyRealMs << " ms of real time";
            return;
        }
        host.Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool E2eSession::Until(const std::function<bool()>& done, double gameMs, double frameMs) {
    double elapsed = 0;
    while (elapsed < gameMs) {
        WaitForReplies();
        if (done()) return true;
        host.Step(frameMs);
        elapsed += frameMs;
    }
    WaitForReplies();
    if (done()) return true;
    ADD_FAILURE() << "condition not met within " << gameMs << " ms of game time";
    return false;
}

void E2eSession::Play(double gameMs, double frameMs) {
    for (double elapsed = 0; elapsed < gameMs; elapsed += frameMs) {
        WaitForReplies();
        host.Step(frameMs);
    }
    WaitForReplies();
}

namespace {
std::string PathOf(const engine::GameObject* object) {
    std::string path;
    for (; object; object = object->Parent()) path = "/" + object->Name() + path;
    return path;
}
bool IsWithin(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->Parent())
        if (object == &root) return true;
    return false;
}
}  // namespace

void E2eSession::Tap(const engine::GameObject& object) {
    EXPECT_TRUE(object.ActiveInHierarchy()) << PathOf(&object) << " is not shown";
    const engine::Vec2 centre = testsupport::UiDriver::Centre(object);
    if (auto* events = engine::EventSystem::Current()) {
        const engine::RaycastResult hit = events->RaycastUI(centre);
        EXPECT_TRUE(IsWithin(hit.gameObject.Get(), object))
            << PathOf(&object) << " is covered by " << (hit.IsValid() ? PathOf(hit.gameObject.Get()) : "nothing it draws");
    }
    driver.Tap(centre);
    WaitForReplies();
}

engine::GameObject* E2eSession::FindShown(const engine::GameObject& root, const std::string& name) {
    for (engine::GameObject* child : root.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (child->Name() == name) return child;
        if (engine::GameObject* found = FindShown(*child, name)) return found;
    }
    return nullptr;
}

game::Gameplay* E2eSession::Battle() { return game::Game::Instance().Get<game::Gameplay>(); }

bool E2eSession::UntilBoardReady(double gameMs) {
    return Until(
        [this] {
            game::Gameplay* scene = Battle();
            return scene && scene->inStage && scene->phase == game::GamePhase::Prepare;
        },
        gameMs);
}

void E2eSession::DragRoute(const std::vector<Cell>& route) {
    game::Gameplay* scene = Battle();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(route.empty());
    auto screenOf = [scene](const Cell& cell) {
        const engine::Vec3 local =
            game::Gameplay::BeadPosToBoardPos(static_cast<float>(cell.x), static_cast<float>(cell.y), 0);
        const engine::Vec3 world = scene->board->GetTransform().TransformPoint(local);
        const engine::Vec3 screen = game::GameCamera::mainCamera->WorldToScreenPoint(world);
        return engine::Vec2{screen.x, screen.y};
    };
    auto& input = host.InputInjector();
    input.TouchDown(1, screenOf(route.front()));
    host.Step();
    for (size_t i = 1; i < route.size(); ++i) {
        input.TouchMove(1, screenOf(route[i]));
        host.Step();
    }
    input.TouchUp(1);
    host.Step();
}

std::vector<std::string> E2eSession::BoardRows() {
    std::vector<std::string> rows;
    game::Gameplay* scene = Battle();
    if (!scene) return rows;
    for (int y = 4; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 6; ++x) {
            const game::Bead* bead = scene->BeadAt(x, y);
            row += bead ? static_cast<char>('0' + bead->id) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

void E2eSession::PlayScriptedTurns(const nlohmann::json& account, const std::string& turnCommand, BoardModel model,
                                   const std::function<bool()>& resultShown) {
    const auto& turns = account["replies"][turnCommand];
    const auto& routes = account["routes"][turnCommand];
    ASSERT_TRUE(turns.is_array()) << turnCommand << " is not scripted as a list of turns";
    ASSERT_EQ(routes.size(), turns.size()) << "one route per scripted turn of " << turnCommand;
    int32_t cmd = -1;
    for (const auto& command : game::AllCommands())
        if (command.name == turnCommand) cmd = command.id;
    ASSERT_TRUE(UntilBoardReady());
    EXPECT_EQ(BoardRows(), model.Rows()) << "the start board";
    for (size_t turn = 0; turn < turns.size(); ++turn) {
        SCOPED_TRACE(turnCommand + " turn " + std::to_string(turn + 1));
        const std::vector<Cell> route = ParseCells(routes[turn].get<std::string>());
        ASSERT_EQ(model.Drag(route), "");
        for (const auto& action : turns[turn]["boardActions"]) ASSERT_EQ(model.Apply(action), "");
        EXPECT_FALSE(model.HasLine()) << "the cascade stops on a line of three";

        const int sent = Count(cmd);
        DragRoute(route);
        ASSERT_TRUE(Until([&] { return Count(cmd) > sent; }, 2000)) << "the drag sent no turn";
        if (turn + 1 == turns.size())
            ASSERT_TRUE(Until(resultShown, 30000));
        else
            ASSERT_TRUE(UntilBoardReady(30000));
        EXPECT_EQ(BoardRows(), model.Rows());
    }
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0) << "the battle logged an error";
}

}  // namespace e2e
