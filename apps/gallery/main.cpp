// The window gallery: logs in to an in-process copy of the local server with the sample
// account, then opens every registered window in turn as a player meets it and renders it
// through the SDL renderer on a hidden surface.
//
//   gallery DIR [--size WxH] [--only NAME]...
//
// writes DIR/<WindowName>.png for each window, DIR/Scene-HomeBase.png and
// DIR/Scene-HomeBaseMenu.png for the home base (entered from the main screen's tab, then with a
// building's menu open), and DIR/index.html showing them side by side with their names and
// problems. It exits non-zero when the login fails or a window fails to open or render.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/client/DesktopHost.h"
#include "engine/core/Engine.h"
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
#include "tools/gallery/Showcase.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {

struct Shot {
    std::string name;
    std::string status;  // empty: rendered
    std::vector<std::string> problems;
};

// Steps frames of `ms` (with a short real pause, so socket replies can arrive) until `done`
// holds or `frames` have passed.
template <class Done>
bool StepUntil(engine::Engine& engine, Done done, int frames, double ms = 16) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.Step(ms);
    }
    return done();
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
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
        << shots.size() << " windows</h1>\n<main>\n";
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
        engine::Engine engine;
        AttachDesktopServices(engine, GAME_ASSETS_DIR, config.string());
        DesktopWindow desktop;
        if (!desktop.Open(engine, false, width, height)) return 1;
        gallery::SampleServers servers(std::string(GAME_ASSETS_DIR) + "/LocalServer/account.json");
        if (!servers.Error().empty()) {
            std::fprintf(stderr, "gallery: %s\n", servers.Error().c_str());
            return 1;
        }
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(); };
        game::GameStart::BuildFirstScene(engine::Scene::Of(engine));
        auto& ui = game::UIManager::Instance();
        if (!StepUntil(engine, [&] { return ui.IsLoaded<game::UIMain>(); }, 3000)) {
            std::fprintf(stderr, "gallery: the sample account did not reach the main screen\n");
            status = 1;
        } else {
            StepUntil(engine, [] { return false; }, 30);
            std::vector<Shot> shots;
            for (const std::string& name : gallery::WindowNames()) {
                if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
                Shot shot{name, {}, {}};
                game::IUIView* window = gallery::OpenForShow(name, [&] { StepUntil(engine, [] { return false; }, 1); });
                if (!window) {
                    shot.status = "not shown (not registered, or the steps to it failed)";
                } else {
                    const bool loaded = StepUntil(engine, [&] { return ui.IsLoaded(name) || window->LoadFailed() || !ui.GetUI(name); }, 600);
                    if (!loaded || !ui.IsLoaded(name)) {
                        shot.status = window->LoadFailed() ? "failed to load" : ui.GetUI(name) ? "did not load" : "closed itself";
                    } else {
                        StepUntil(engine, [] { return false; }, 20);
                        if (game::IUIView* shown = ui.GetUI(name))
                            for (const auto& p : gallery::CheckLayout(*shown, {static_cast<float>(width), static_cast<float>(height)}))
                                shot.problems.push_back(p.element + ": " + p.what);
                    }
                }
                if (!desktop.renderer->SaveScreenshot((dir / (name + ".png")).string()) && shot.status.empty())
                    shot.status = "failed to render";
                if (!shot.status.empty() && shot.status != "closed itself") status = 1;
                std::printf("%-26s %s%s\n", name.c_str(), shot.status.empty() ? "ok" : shot.status.c_str(),
                            shot.problems.empty() ? "" : (" (" + std::to_string(shot.problems.size()) + " layout problems)").c_str());
                shots.push_back(std::move(shot));
            }
            // The home base's scenes, entered as a player does, with their own checks.
            const gallery::FramePump pump = [&] { StepUntil(engine, [] { return false; }, 1); };
            const std::pair<const char*, bool (*)(const gallery::FramePump&)> scenes[] = {
                {"Scene-HomeBase", &gallery::ShowHomeBase}, {"Scene-HomeBaseMenu", &gallery::ShowHomeBaseMenu}};
            for (const auto& [name, show] : scenes) {
                if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
                Shot shot{name, {}, {}};
                const engine::Vec2 size{static_cast<float>(width), static_cast<float>(height)};
                const bool menu = std::string(name) == "Scene-HomeBaseMenu";
                if (!show(pump)) {
                    shot.status = "not shown (the steps to it failed)";
                } else {
                    // The menu's view has moved to the pressed building; its screen keeps the
                    // windows' rules.
                    for (const auto& p : gallery::CheckHomeBase(size, !menu)) shot.problems.push_back(p.element + ": " + p.what);
                    if (game::IUIView* screen = ui.GetUI("UIWonderland"); menu && screen)
                        for (const auto& p : gallery::CheckLayout(*screen, size)) shot.problems.push_back(p.element + ": " + p.what);
                }
                if (!desktop.renderer->SaveScreenshot((dir / (std::string(name) + ".png")).string()) && shot.status.empty())
                    shot.status = "failed to render";
                if (!shot.status.empty()) status = 1;
                std::printf("%-26s %s%s\n", name, shot.status.empty() ? "ok" : shot.status.c_str(),
                            shot.problems.empty() ? "" : (" (" + std::to_string(shot.problems.size()) + " problems)").c_str());
                shots.push_back(std::move(shot));
            }
            WriteIndex(dir, shots);
            std::printf("gallery: %zu windows in %s/index.html\n", shots.size(), dir.c_str());
        }
        engine::Scene::Of(engine).DestroyAll();
        desktop.Close(engine);
        game::SdkFactory::localVariant = nullptr;
    }
    std::filesystem::remove_all(config, ec);
    return status;
}
