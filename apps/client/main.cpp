// The desktop host of the client: creates the engine and its services, headless or with the
// SDL backends, adds the start-up component (which starts the program) and runs the frame
// loop.
//
//   client [--headless] [--frames N]          no window (the default): the null renderer, until
//                                             the main screen has shown (or N frames); exits 1,
//                                             naming what the player was shown, when the way in
//                                             failed or the main screen was not reached
//   client --window [--size WxH] [--frames N] an SDL window, until it is closed (or N frames)
//   client --screenshot FILE [--size WxH]     through the SDL renderer on a hidden surface, the
//                                             frame after the main screen has shown (or after N
//                                             frames), saved as PNG
//   client --map-editor [--save-dir DIR] ...   the home-base map editor instead of the game; its
//                                              saves lie under DIR (default: the program's folder);
//                                              a 1600x900 window unless --size is given, and a
//                                              screenshot the frame after its start-up
//   --fps N sets the pace (default: what the program asks for); --assets DIR the content.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/UISystem.h"
#include "apps/client/HeadlessRun.h"
#include "game/config/TableSource.h"
#include "game/boot/GameStart.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"
#include "game/homebase/mapeditor/MapEditorScene.h"
#include "game/homebase/mapeditor/MapEditorView.h"
#include "game/homebase/mapeditor/UIMapEditor.h"
#include "game/session/AccountLogic.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "apps/client/DesktopHost.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {

enum class Mode { Headless, Window, Screenshot };

// A screenshot run's and the editor's bound: 30 s at 60 frames a second.
constexpr int kHeadlessFrameLimit = 1800;

struct Options {
    Mode mode = Mode::Headless;
    // -1: headless, until the main screen has shown for a second or the way in has failed (see
    // HeadlessRun); in a window, until it is closed.
    int frames = -1;
    int fps = 0;      // 0: the pace the program asks for
    int width = 0, height = 0;  // 0: the mode's default
    std::string screenshot;
    std::string assets = GAME_ASSETS_DIR;
    std::string configDir;  // empty: $ORLISK_CONFIG_DIR, else the user's config folder
    bool mapEditor = false;
    std::string saveDir;  // empty: the program's own folder
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseSize(const char* text, int& w, int& h) {
    std::string s = text;
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(s.substr(0, x).c_str(), w) && ParseInt(s.substr(x + 1).c_str(), h) && w > 0 && h > 0 && w <= 8192 &&
           h <= 8192;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: client [--headless | --window | --screenshot FILE] [--size WxH] [--frames N] [--fps N] "
                 "[--assets DIR] [--config-dir DIR] [--map-editor [--save-dir DIR]]\n");
}

bool ParseArgs(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.mode = Mode::Headless;
        } else if (arg == "--window") {
            options.mode = Mode::Window;
        } else if (arg == "--screenshot" && hasValue) {
            options.mode = Mode::Screenshot;
            options.screenshot = argv[++i];
        } else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height)) return false;
        } else if ((arg == "--frames" || arg == "--fps") && hasValue) {
            if (!ParseInt(argv[++i], arg == "--frames" ? options.frames : options.fps)) return false;
        } else if (arg == "--assets" && hasValue) {
            options.assets = argv[++i];
        } else if (arg == "--config-dir" && hasValue) {
            options.configDir = argv[++i];
        } else if (arg == "--map-editor") {
            options.mapEditor = true;
        } else if (arg == "--save-dir" && hasValue) {
            options.saveDir = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

const char* ModeName(Mode mode) {
    return mode == Mode::Headless ? "headless" : mode == Mode::Window ? "window" : "screenshot";
}

// The map editor instead of the game: the tables from the content, the saves under the save
// folder (the program's own folder by default).
game::mapeditor::MapEditor& BuildEditorScene(engine::Scene& scene, const Options& options) {
    game::SetTableTextSource(game::CatalogueTableSource());
    std::error_code ec;
    std::filesystem::path base = options.saveDir;
    if (base.empty()) base = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    return game::mapeditor::BuildMapEditorScene(scene, base);
}

// The editor has started, or waits for the person to choose a save.
bool EditorShown(const game::mapeditor::MapEditor& editor) {
    const auto* ui = game::mapeditor::MapEditorLogic::Instance().uiMapEditor;
    return editor.started || (ui && ui->saveListShown);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        Usage();
        return 2;
    }

    engine::Engine engine;
    engine::LogInfo("client starting ({})", ModeName(options.mode));
    AttachDesktopServices(engine, options.assets, options.configDir);
    DesktopWindow desktop;
    if (options.mode != Mode::Headless) {
        // A screenshot renders on a hidden surface of the reference size unless a size is given;
        // the editor, a desktop tool, has its panels laid out for a landscape window.
        const bool shot = options.mode == Mode::Screenshot;
        const engine::Vec2 editorSize = game::mapeditor::MapEditorView::REFERENCE_SIZE;
        const int width = options.width > 0 ? options.width
                          : options.mapEditor ? static_cast<int>(editorSize.x)
                          : shot ? engine::Screen::kDesignWidth : 0;
        const int height = options.height > 0 ? options.height
                           : options.mapEditor ? static_cast<int>(editorSize.y)
                           : shot ? engine::Screen::kDesignHeight : 0;
        if (!desktop.Open(engine, !shot, width, height)) return 1;
    }
    game::mapeditor::MapEditor* editor = nullptr;
    if (options.mapEditor) {
        editor = &BuildEditorScene(engine::Scene::Of(engine), options);
    } else {
        // No publisher SDK on the desktop: a local account logs in at once.
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(); };
        game::GameStart::BuildFirstScene(engine::Scene::Of(engine));
    }

    auto& application = engine::Application::Of(engine);
    const auto framePace = [&] {
        int fps = options.fps > 0 ? options.fps : application.TargetFrameRate();
        return std::chrono::microseconds(1000000 / (fps > 0 ? fps : 60));
    };
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    int status = 0;
    const bool headless = options.mode == Mode::Headless && !editor;
    client::HeadlessRun run;
    {
        // A headless run of the game ends as HeadlessRun says (the main screen, a failure, or
        // its frames); a screenshot run and the editor's end once the main screen has shown for
        // a second (the editor: the frame after its start-up), unless a frame count is given; a
        // window runs until it is closed.
        const bool untilMainScreen = options.frames < 0 && options.mode != Mode::Window && !headless;
        int frames = headless ? -1 : options.frames >= 0 ? options.frames : untilMainScreen ? kHeadlessFrameLimit : -1;
        int mainScreenFrames = 0;
        auto last = start;
        auto next = start + framePace();
        for (int frame = 0; frames < 0 || frame < frames; ++frame) {
            if (desktop.input && desktop.input->QuitRequested()) break;
            if (application.QuitRequested()) break;
            if (untilMainScreen && editor && EditorShown(*editor) && ++mainScreenFrames > 1) break;
            if (untilMainScreen && !editor && game::UIManager::Instance().IsLoaded<game::UIMain>() &&
                ++mainScreenFrames > client::HeadlessRun::MAIN_SCREEN_FRAMES)
                break;
            if (headless) run.BeforeFrame();
            std::this_thread::sleep_until(next);
            next += framePace();
            auto now = clock::now();
            if (desktop.input && desktop.input->TakeResize()) desktop.FitScreen(engine);
            engine.Step(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (headless && !run.AfterFrame(options.frames)) break;
        }
    }
    if (headless) {
        run.End();
        if (!run.Succeeded()) {
            std::fprintf(stderr, "client: %s\n", run.Failure().c_str());
            status = 1;
        }
    }
    if (options.mode == Mode::Screenshot) {
        if (desktop.renderer->SaveScreenshot(options.screenshot)) {
            std::printf("client: screenshot %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "client: the screenshot could not be written to %s\n", options.screenshot.c_str());
            status = 1;
        }
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    const bool joined = game::AccountLogic::Instance().state == game::SessionState::JOIN;
    const bool mainScreen = game::UIManager::Instance().IsLoaded<game::UIMain>();
    // Objects go first, while every service their clean-up may reach is still there.
    engine::Scene::Of(engine).DestroyAll();
    desktop.Close(engine);
    std::printf("client: %llu frames in %.2f s (%s), %s, %s, exit %d\n",
                static_cast<unsigned long long>(engine.FrameCount()), seconds, ModeName(options.mode),
                joined ? "joined" : "not joined", mainScreen ? "main screen shown" : "no main screen", status);
    return status;
}
