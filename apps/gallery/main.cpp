// The window gallery: logs in to an in-process copy of the local server with the sample
// account, then opens every registered window in turn as a player meets it, and puts it in
// each further state it has (its tabs, the outcomes staged for it), rendering each through the
// SDL renderer on a hidden surface. The client's clock stands at the sample account's day
// (the tests' day), so the pictures show the same times whenever they are made.
//
//   gallery DIR [--size WxH] [--only NAME]...
//
// writes DIR/<WindowName>.png for each window as it opens, DIR/<WindowName>-<state>.png for
// its further states, then DIR/<SceneName>.png for each scene a player meets (the battle, its
// drag and replay, the guided battle, the team setup, the story), DIR/Scene-HomeBase.png and
// DIR/Scene-HomeBaseMenu.png for the home base (entered from the main screen's tab, then with
// a building's menu open), and DIR/index.html showing them side by side with their names and
// their problems (a further state whose picture is its window's opening picture is a state
// not reached). The states are reached by taps where their elements are drawn. It exits non-zero when the login fails, a window or scene fails to open or
// render, or the local server refused one of the client's requests as wrong in itself (error 1 or 11).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "apps/client/DesktopHost.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "game/boot/GameStart.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/IUIView.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/HomeBaseCheck.h"
#include "tools/gallery/HomeBaseScene.h"
#include "tools/gallery/LayoutCheck.h"
#include "tools/gallery/SceneCheck.h"
#include "tools/gallery/Showcase.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {

// One picture of the index: its file is DIR/<name>.png.
struct Shot {
    std::string name;
    std::string status;  // empty: rendered
    std::vector<std::string> problems;
};

// The sample account's day, as the tests have it: 2026-01-01T00:00:00Z.
constexpr int64_t kSampleDayUtcMs = 1767225600000;

// Steps frames of `ms` (the clock moving with them, and a short real pause, so socket replies
// can arrive) until `done` holds or `frames` have passed.
template <class Done>
bool StepUntil(engine::Engine& engine, engine::ManualClock& clock, Done done, int frames, double ms = 16) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        clock.AdvanceMs(ms);
        engine.Step(ms);
    }
    return done();
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

void WriteIndex(const std::filesystem::path& dir, const std::vector<Shot>& shots) {
    std::ofstream out(dir / "index.html");
    out << "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>windows</title>\n"
           "<style>body{background:#222;color:#eee;font-family:sans-serif}"
           "main{display:flex;flex-wrap:wrap;gap:16px}figure{margin:0;width:320px}"
           "img{width:320px;border:1px solid #555}figcaption{font-size:14px}.bad{color:#f77}"
           "li{font-size:12px}</style></head><body>\n<h1>"
        << shots.size() << " pictures</h1>\n<main>\n";
    for (const auto& shot : shots) {
        out << "<figure><img src=\"" << Escape(shot.name) << ".png\" alt=\"" << Escape(shot.name) << "\"><figcaption>"
            << Escape(shot.name);
        if (!shot.status.empty()) out << " <span class=\"bad\">" << Escape(shot.status) << "</span>";
        if (!shot.problems.empty()) {
            out << "<ul class=\"bad\">";
            for (const auto& p : shot.problems) out << "<li>" << Escape(p) << "</li>";
            out << "</ul>";
        }
        out << "</figcaption></figure>\n";
    }
    out << "</main></body></html>\n";
}

// Whether two files hold the same bytes (a further state's picture and its window's).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    const std::string one((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
    const std::string two((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
    return one == two;
}

// The scenes after the windows: each staged as a player reaches it, checked and pictured as
// DIR/<SceneName>.png. The steps press the screen through `input`.
void ShootScenes(engine::Engine& engine, DesktopWindow& desktop, const gallery::FramePump& pump, engine::InputInjector& input,
                 const std::filesystem::path& dir, const std::vector<std::string>& only, std::vector<Shot>& shots,
                 int& status) {
    for (const std::string& name : gallery::SceneNames()) {
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        Shot shot{name, {}, {}};
        if (!gallery::StageScene(name, pump, input))
            shot.status = "not shown (the steps to it failed)";
        else
            for (const auto& p : gallery::CheckScene(engine)) shot.problems.push_back(gallery::Describe(p));
        if (!desktop.renderer->SaveScreenshot((dir / (name + ".png")).string()) && shot.status.empty())
            shot.status = "failed to render";
        gallery::LeaveScene(pump, input);
        if (!shot.status.empty()) status = 1;
        std::printf("%-34s %s%s\n", name.c_str(), shot.status.empty() ? "ok" : shot.status.c_str(),
                    shot.problems.empty() ? "" : (" (" + std::to_string(shot.problems.size()) + " scene problems)").c_str());
        shots.push_back(std::move(shot));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir;
    int width = 621, height = 1104;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "gallery: bad size %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--only" && i + 1 < argc) {
            only.emplace_back(argv[++i]);
        } else if (dir.empty() && !arg.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            std::fprintf(stderr, "usage: gallery DIR [--size WxH] [--only NAME]...\n");
            return 2;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: gallery DIR [--size WxH] [--only NAME]...\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path config = std::filesystem::temp_directory_path() / ("gallery-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config, ec);

    int status = 0;
    {
        engine::ManualClock clock(kSampleDayUtcMs);
        engine::Engine engine(engine::EngineOptions{.clock = &clock});
        auto step = [&](auto done, int frames) { return StepUntil(engine, clock, done, frames); };
        AttachDesktopServices(engine, GAME_ASSETS_DIR, config.string());
        DesktopWindow desktop;
        if (!desktop.Open(engine, false, width, height)) return 1;
        gallery::SampleServers servers(std::string(GAME_ASSETS_DIR) + "/LocalServer/account.json");
        if (!servers.Error().empty()) {
            std::fprintf(stderr, "gallery: %s\n", servers.Error().c_str());
            return 1;
        }
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(game::DesktopSdk::Login::Automatic); };
        game::GameStart::BuildFirstScene(engine::Scene::Of(engine));
        auto& ui = game::UIManager::Instance();
        if (!step([&] { return ui.IsLoaded<game::UIMain>(); }, 3000)) {
            std::fprintf(stderr, "gallery: the sample account did not reach the main screen\n");
            status = 1;
        } else {
            step([] { return false; }, 30);
            const gallery::FramePump pump = [&] { step([] { return false; }, 1); };
            // The gallery taps the screen as a player does, through an injector of its own.
            auto input = std::make_shared<engine::InputInjector>();
            engine::Input::Of(engine).SetSource(input);
            const engine::Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
            std::vector<Shot> shots;
            size_t states = 0;
            // Renders what the screen shows now as picture `shot`, with the layout problems of
            // window `window` when it is shown; a further state of the window (`base`, its
            // opening picture) that shows the same picture is a state not reached.
            auto take = [&](Shot shot, const std::string& window, const std::string& base = {}) {
                if (shot.status.empty()) {
                    if (game::IUIView* shown = ui.GetUI(window))
                        for (const auto& p : gallery::CheckLayout(*shown, screen)) shot.problems.push_back(p.element + ": " + p.what);
                    for (const auto& p : gallery::CheckShownMessages(window, screen)) shot.problems.push_back(gallery::Describe(p));
                }
                const std::filesystem::path file = dir / (shot.name + ".png");
                if (!desktop.renderer->SaveScreenshot(file.string()) && shot.status.empty())
                    shot.status = "failed to render";
                if (!base.empty() && shot.status.empty() && SameFile(file, dir / (base + ".png")))
                    shot.problems.push_back("state not reached: the picture is the same as " + base + ".png");
                if (!shot.status.empty() && shot.status != "closed itself") status = 1;
                std::printf("%-34s %s%s\n", shot.name.c_str(), shot.status.empty() ? "ok" : shot.status.c_str(),
                            shot.problems.empty() ? "" : (" (" + std::to_string(shot.problems.size()) + " layout problems)").c_str());
                shots.push_back(std::move(shot));
            };
            for (const std::string& name : gallery::WindowNames()) {
                if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
                Shot shot{name, {}, {}};
                game::IUIView* window = gallery::OpenForShow(name, pump);
                if (!window) {
                    shot.status = "not shown (not registered, or the steps to it failed)";
                } else {
                    const bool loaded = step([&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 600);
                    if (!loaded || !ui.IsLoaded(name))
                        shot.status = window->LoadFailed() ? "failed to load"
                                      : ui.GetUI(name)     ? "did not load"
                                                           : "closed itself";
                    else
                        step([] { return false; }, 20);
                }
                const bool opened = shot.status.empty();
                take(std::move(shot), name);
                if (!opened) continue;
                for (const gallery::WindowState& state : gallery::StatesOf(name, *input)) {
                    Shot further{name + "-" + state.name, {}, {}};
                    auto steps = state.enter();
                    step([&] { return steps.IsCompleted(); }, 3000);
                    if (!steps.IsCompleted() || !ui.IsLoaded(name))
                        further.status = "the steps to this state did not end with the window shown";
                    else if (const std::string failed = steps.Result(); !failed.empty())
                        further.status = "the steps to this state failed: " + failed;
                    else
                        step([] { return false; }, 20);
                    ++states;
                    take(std::move(further), name, name);
                }
            }
            ShootScenes(engine, desktop, pump, *input, dir, only, shots, status);
            // The home base's scenes, entered as a player does, with the scene's own checks
            // (the top bar's only at the starting camera) and, with the menu open, its screen's.
            const std::pair<const char*, bool (*)(const gallery::FramePump&)> scenes[] = {
                {"Scene-HomeBase", &gallery::ShowHomeBase}, {"Scene-HomeBaseMenu", &gallery::ShowHomeBaseMenu}};
            for (const auto& [name, show] : scenes) {
                if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
                Shot shot{name, {}, {}};
                const bool menu = shot.name == "Scene-HomeBaseMenu";
                if (!show(pump))
                    shot.status = "not shown (the steps to it failed)";
                else
                    for (const auto& p : gallery::CheckHomeBase(screen, !menu)) shot.problems.push_back(p.element + ": " + p.what);
                take(std::move(shot), menu ? "UIWonderland" : "");
            }
            WriteIndex(dir, shots);
            size_t problems = 0;
            for (const Shot& shot : shots) problems += shot.problems.size();
            std::printf("gallery: %zu pictures (%zu further states of windows), %zu problems, in %s/index.html\n", shots.size(),
                        states, problems, dir.c_str());
            // A request the client makes in its ordinary course is never malformed, nor one the
            // server does not know.
            for (const std::string& line : servers.RefusedRequests()) {
                std::fprintf(stderr, "gallery: a request of the client was refused as wrong: %s\n", line.c_str());
                status = 1;
            }
        }
        engine::Input::Of(engine).SetSource(desktop.input);
        engine::Scene::Of(engine).DestroyAll();
        desktop.Close(engine);
        game::SdkFactory::localVariant = nullptr;
    }
    std::filesystem::remove_all(config, ec);
    return status;
}
