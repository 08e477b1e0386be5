// BM_FrameWork/<scenario>: the main thread's work in each frame of what a player does, at 60
// frames a second with the desktop host's work budget, on the client as the desktop host runs
// it (null renderer: the frame's draw lists are built, nothing is rasterised). A frame's work is
// the main thread's processor time from the end of one frame to the end of the next, so what a
// scenario does between frames (a press, a window opened by name) counts in the frame it leads
// into, and a loaded machine or the sleep between frames does not count at all.
//
// Counters: p50_ms, p99_ms and worst_ms over the scenario's frames, frames, over_8ms (frames
// above half a 60 fps frame); the label names the frame of the worst. The scenarios:
//   StartUp   launch to the main screen, and the second after it (five launches pooled);
//             launch_ms is the work before the first frame (the first scene's set-up)
//   Windows   every registered window opened and closed once, as the player reaches it
//   Battle    the first challenge stage: the team setup, the start, both scripted turns
//             dragged on the drawn board, the result window
//   HomeBase  the home base entered from its tab, panned by a drag, a building pressed
//   Scroll    the hero list and the store, each scrolled by a screen and let settle

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/BenchClient.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIAssist.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/LoadManager.h"
#include "game/explore/UIChallenge.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/net/NetManager.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/Showcase.h"

namespace {

using benchclient::Client;
using benchclient::ThreadCpuMs;

constexpr double kHalfFrameMs = 8;
constexpr int kFinger = 0;

game::UIManager& Windows() { return game::UIManager::Instance(); }

// The frames of a scenario, each with where it was.
class Recorder {
public:
    explicit Recorder(Client& client) : client(client) {}

    // What follows is the work of `where`; work done before is not counted.
    void Begin(std::string where) {
        Label(std::move(where));
        mark = ThreadCpuMs();
    }
    // The frames that follow belong to `where`.
    void Label(std::string where) {
        place = std::move(where);
        index = 0;
    }
    void Frame() {
        client.Frame(60);
        const double now = ThreadCpuMs();
        frames.push_back({now - mark, place + " frame " + std::to_string(++index)});
        mark = now;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Until no request waits for its reply, then a few frames.
    void Settle(int frames = 10) {
        Until([] { return game::NetManager::Instance().PendingCalls() == 0; });
        Frames(frames);
    }

    // A finger down at `at` for a frame, then up, as a press is made.
    void Tap(engine::Vec2 at) {
        client.Touch().TouchDown(kFinger, at);
        Frame();
        client.Touch().TouchUp(kFinger);
        Frame();
    }
    void Tap(const engine::GameObject* object) {
        if (object) Tap(Centre(*object));
    }
    template <class C>
    void Tap(const C* component) {
        if (component) Tap(&component->GetGameObject());
    }
    // A drag through `points`, `steps` frames a leg, released at the last.
    void Drag(const std::vector<engine::Vec2>& points, int steps) {
        if (points.empty()) return;
        client.Touch().TouchDown(kFinger, points.front());
        Frame();
        for (size_t leg = 1; leg < points.size(); ++leg)
            for (int i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                client.Touch().TouchMove(kFinger, points[leg - 1] + (points[leg] - points[leg - 1]) * t);
                Frame();
            }
        client.Touch().TouchUp(kFinger);
        Frame();
    }

    static engine::Vec2 Centre(const engine::GameObject& object) {
        const engine::RectTransform* rect = engine::RectOf(object);
        return rect ? rect->WorldRect().Center() : object.GetTransform().Position().XY();
    }

    struct Entry {
        double ms;
        std::string where;
    };
    std::vector<Entry> frames;

private:
    Client& client;
    std::string place;
    int index = 0;
    double mark = ThreadCpuMs();
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Report(benchmark::State& state, const std::vector<Recorder::Entry>& frames) {
    std::vector<double> ms;
    const Recorder::Entry* worst = nullptr;
    int over = 0;
    for (const auto& f : frames) {
        ms.push_back(f.ms);
        if (!worst || f.ms > worst->ms) worst = &f;
        if (f.ms > kHalfFrameMs) ++over;
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["worst_ms"] = worst ? worst->ms : 0;
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["over_8ms"] = over;
    if (worst) state.SetLabel("worst: " + worst->where);
    // The frames above the half frame, for the notes.
    if (std::getenv("FRAMEWORK_LIST")) {
        for (const auto& f : frames)
            if (f.ms > kHalfFrameMs) std::fprintf(stderr, "  %7.2f ms  %s\n", f.ms, f.where.c_str());
    }
}

// A client at its main screen with nothing over it, the start-up not counted.
bool BootToHome(Client& client, Recorder& rec) {
    if (client.RunUntil(&Client::MainScreen, 60) < 0) return false;
    rec.Until([] { return Windows().IsLoaded("UISevenDays"); }, 120);
    rec.Settle(30);
    Windows().CloseAllUI({game::UIManager::NameOf<game::UIMain>()});
    rec.Frames(10);
    return Windows().GetUI<game::UIMain>() != nullptr;
}

game::UIMainCtrl* MainView() {
    auto* main = Windows().GetUI<game::UIMain>();
    return main ? main->Ctrl() : nullptr;
}

template <class W>
typename W::CtrlType* ViewOf() {
    W* window = Windows().IsLoaded<W>() ? Windows().GetUI<W>() : nullptr;
    return window ? window->Ctrl() : nullptr;
}

void BM_FrameWork_StartUp(benchmark::State& state) {
    std::vector<Recorder::Entry> all;
    std::vector<double> launch;
    for (auto _ : state) {
        const double before = ThreadCpuMs();
        Client client(DesktopWorkBudgetMs(60));
        launch.push_back(ThreadCpuMs() - before);
        Recorder rec(client);
        rec.Begin("start-up");
        if (!rec.Until(&Client::MainScreen, 3000)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        rec.Label("after the main screen");
        rec.Frames(60);
        all.insert(all.end(), rec.frames.begin(), rec.frames.end());
    }
    Report(state, all);
    state.counters["launch_ms"] = benchclient::Median(launch);
}

void BM_FrameWork_Windows(benchmark::State& state) {
    for (auto _ : state) {
        Client client(DesktopWorkBudgetMs(60));
        Recorder rec(client);
        if (!BootToHome(client, rec)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        rec.frames.clear();
        auto& ui = Windows();
        int opened = 0, closedItself = 0, failed = 0;
        for (const std::string& name : gallery::WindowNames()) {
            rec.Begin(name);
            game::IUIView* window = gallery::OpenForShow(name, [&] { rec.Frame(); });
            const bool settled =
                window && rec.Until([&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 600);
            if (settled && ui.IsLoaded(name)) {
                ++opened;
                rec.Frames(3);
            } else if (settled && !ui.GetUI(name)) {
                ++closedItself;
            } else {
                ++failed;
            }
            rec.Label(name + " closed");
            ui.CloseUI(name);
            rec.Frames(2);
        }
        Report(state, rec.frames);
        state.counters["windows"] = opened;
        state.counters["closed_itself"] = closedItself;
        state.counters["failed"] = failed;
    }
}

std::vector<std::vector<std::pair<int32_t, int32_t>>> ChallengeRoutes() {
    std::ifstream in(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto account = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> routes;
    if (account.is_discarded()) return routes;
    for (const auto& route : account["routes"]["GameTurnChallenge"]) {
        std::vector<std::pair<int32_t, int32_t>> cells;
        std::stringstream list(route.get<std::string>());
        for (std::string cell; std::getline(list, cell, ',');)
            if (cell.size() == 2) cells.emplace_back(cell[0] - '0', cell[1] - '0');
        routes.push_back(std::move(cells));
    }
    return routes;
}

game::Gameplay* BattleScene() { return game::Game::Instance().Get<game::Gameplay>(); }

bool BoardReady() {
    game::Gameplay* scene = BattleScene();
    return scene && scene->inStage && scene->phase == game::GamePhase::Prepare;
}

engine::Vec2 ScreenOfCell(int32_t x, int32_t y) {
    const game::Gameplay* scene = BattleScene();
    const engine::Camera* camera = game::GameCamera::mainCamera.Get();
    if (!scene || !scene->board || !camera) return {};
    const engine::Vec3 local = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
    const engine::Vec3 screen = camera->WorldToScreenPoint(scene->board->GetTransform().TransformPoint(local));
    return {screen.x, screen.y};
}

void BM_FrameWork_Battle(benchmark::State& state) {
    const auto routes = ChallengeRoutes();
    for (auto _ : state) {
        Client client(DesktopWorkBudgetMs(60));
        Recorder rec(client);
        if (!BootToHome(client, rec) || routes.empty()) {
            state.SkipWithError("no main screen or no scripted route");
            return;
        }
        rec.frames.clear();
        rec.Begin("challenge");
        rec.Tap(MainView()->buttonChallenge);
        rec.Until([] { return ViewOf<game::UIChallenge>() != nullptr; });
        rec.Settle();
        rec.Label("team setup");
        rec.Tap(ViewOf<game::UIChallenge>()->buttonStart);
        rec.Until([] { return ViewOf<game::UIBattleSetting>() != nullptr; });
        rec.Until([] { return BattleScene() && BattleScene()->Initialized() && !game::LoadManager::Instance().Loading; });
        rec.Settle();
        rec.Label("battle start");
        rec.Tap(ViewOf<game::UIBattleSetting>()->buttonStartBattle);
        rec.Frames(6);
        if (auto* reminder = ViewOf<game::UINoAssistConfirm>()) rec.Tap(reminder->buttonOK);
        if (!rec.Until(BoardReady)) {
            state.SkipWithError("the board never took a drag");
            return;
        }
        for (size_t turn = 0; turn < routes.size(); ++turn) {
            rec.Label("turn " + std::to_string(turn + 1));
            std::vector<engine::Vec2> points;
            for (const auto& [x, y] : routes[turn]) points.push_back(ScreenOfCell(x, y));
            rec.Drag(points, 1);
            if (turn + 1 < routes.size()) rec.Until(BoardReady);
        }
        rec.Label("result");
        if (!rec.Until([] { return ViewOf<game::UIBattleEndChallenge>() != nullptr; })) {
            state.SkipWithError("no result window");
            return;
        }
        rec.Frames(30);
        Report(state, rec.frames);
    }
}

game::Wonderland* HomeBaseScene() { return game::Game::Instance().Get<game::Wonderland>(); }

void BM_FrameWork_HomeBase(benchmark::State& state) {
    for (auto _ : state) {
        Client client(DesktopWorkBudgetMs(60));
        Recorder rec(client);
        if (!BootToHome(client, rec)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        rec.frames.clear();
        rec.Begin("enter");
        rec.Tap(MainView()->buttonWonderland);
        if (!rec.Until([] { return Windows().IsLoaded("UIWonderland") && HomeBaseScene() && HomeBaseScene()->Loaded(); })) {
            state.SkipWithError("the home base did not load");
            return;
        }
        rec.Settle(30);
        rec.Label("pan");
        const engine::Vec2 middle{621, 1104};
        rec.Drag({middle, middle + engine::Vec2{-300, 400}, middle + engine::Vec2{200, -300}}, 15);
        rec.Frames(60);
        rec.Label("press a building");
        const engine::Camera* camera = game::GameCamera::mainCamera.Get();
        game::BuildingIcon* icon = nullptr;
        if (const auto* buildings = game::WonderlandDataManager::Instance().Buildings())
            for (const auto& [pos, building] : *buildings)
                if ((icon = HomeBaseScene()->GetBuildingIcon(pos))) break;
        if (!icon || !camera) {
            state.SkipWithError("no building on show");
            return;
        }
        const engine::Vec3 at = camera->WorldToScreenPoint(icon->GetTransform().Position());
        rec.Tap(engine::Vec2{at.x, at.y});
        rec.Settle(60);
        Report(state, rec.frames);
    }
}

// The window's largest shown scroll list, or null.
engine::ScrollRect* MainList(const char* window) {
    game::IUIView* view = Windows().GetUI(window);
    engine::GameObject* root = view ? view->PanelRoot() : nullptr;
    if (!root) return nullptr;
    engine::ScrollRect* best = nullptr;
    float bestArea = 0;
    for (engine::ScrollRect* list : root->GetComponentsInChildren<engine::ScrollRect>()) {
        const engine::RectTransform* area = list->viewport ? list->viewport.Get() : engine::RectOf(list->GetGameObject());
        if (!area || !list->GetGameObject().ActiveInHierarchy()) continue;
        const engine::Rect r = area->WorldRect();
        if (r.width * r.height > bestArea) {
            bestArea = r.width * r.height;
            best = list;
        }
    }
    return best;
}

// A drag over the list's viewport by its own height (width, for a list that scrolls sideways),
// then the frames of its inertia.
bool ScrollByAScreen(Recorder& rec, const char* window) {
    engine::ScrollRect* list = MainList(window);
    if (!list) return false;
    const engine::RectTransform* area = list->viewport ? list->viewport.Get() : engine::RectOf(list->GetGameObject());
    const engine::Rect r = area->WorldRect();
    const engine::Vec2 centre = r.Center();
    const engine::Vec2 reach = list->vertical ? engine::Vec2{0, r.height * 0.45f} : engine::Vec2{r.width * 0.45f, 0};
    rec.Drag({centre - reach, centre + reach}, 20);
    rec.Frames(90);
    return true;
}

void BM_FrameWork_Scroll(benchmark::State& state) {
    for (auto _ : state) {
        Client client(DesktopWorkBudgetMs(60));
        Recorder rec(client);
        if (!BootToHome(client, rec)) {
            state.SkipWithError("the main screen did not show");
            return;
        }
        rec.frames.clear();
        rec.Begin("hero list");
        rec.Tap(MainView()->buttonHero);
        rec.Until([] { return Windows().IsLoaded("UIHeroList"); });
        rec.Settle();
        rec.Label("hero list scrolled");
        const bool heroes = ScrollByAScreen(rec, "UIHeroList");
        rec.Label("store");
        rec.Tap(MainView()->buttonHome);
        rec.Frames(5);
        rec.Tap(MainView()->buttonStore);
        rec.Until([] { return Windows().IsLoaded("UIStore"); });
        rec.Settle();
        rec.Label("store scrolled");
        const bool store = ScrollByAScreen(rec, "UIStore");
        if (!heroes || !store) {
            state.SkipWithError("a list to scroll was not shown");
            return;
        }
        Report(state, rec.frames);
    }
}

BENCHMARK(BM_FrameWork_StartUp)->Name("BM_FrameWork/StartUp")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Windows)->Name("BM_FrameWork/Windows")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Battle)->Name("BM_FrameWork/Battle")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_HomeBase)->Name("BM_FrameWork/HomeBase")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameWork_Scroll)->Name("BM_FrameWork/Scroll")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
