// The desktop host of the client: creates the engine and its services, headless or with the
// SDL backends, adds the start-up component (which starts the program) and runs the frame
// loop. `client --help` lists the options (apps/client/ClientOptions.cpp). The terminal gets
// warnings and errors, the count of stand-ins drawn and the run's last line; the whole log goes
// to a file whose path is printed first.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogOutput.h"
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
#include "apps/client/ClientOptions.h"
#include "game/core/GameConfig.h"
#include "apps/client/HeadlessRun.h"
#include "game/config/TableSource.h"
#include "game/core/GameConfig.h"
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

using client::Mode;
using client::Options;

// A screenshot run's and the editor's bound: 30 s at 60 frames a second.
constexpr int kHeadlessFrameLimit = 1800;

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

// The log as a newcomer reads it: warnings and errors on the terminal, every line in the file,
// whose path is the first line printed.
void OpenLog(const Options& options) {
    if (!options.verbose) engine::SetTerminalLevel(engine::LogLevel::Warning);
    std::filesystem::path file = options.logFile;
    if (file.empty()) {
        std::filesystem::path configDir = options.configDir;
        if (configDir.empty())
            if (const char* env = std::getenv("ORLISK_CONFIG_DIR"); env && *env) configDir = env;
        file = engine::Preferences::ConfigFolder("orlisk", configDir) / "client.log";
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (engine::SetLogFile(file.string(), &error))
        std::printf("client: the whole log is in %s\n", file.c_str());
    else
        std::fprintf(stderr, "client: no log file at %s (%s); the terminal shows warnings and errors only\n",
                     file.c_str(), error.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.assets = GAME_ASSETS_DIR;
    std::string error;
    if (!client::ParseArgs(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "client: %s\n%s", error.c_str(), client::Usage(false).c_str());
        std::fprintf(stderr, "client --help lists what each option does\n");
        return 2;
    }
    if (options.help) {
        std::fputs(client::Usage(true).c_str(), stdout);
        return 0;
    }
    if (std::error_code ec; !options.assetsOverlay.empty() && !std::filesystem::is_directory(options.assetsOverlay, ec)) {
        std::fprintf(stderr, "client: --assets-overlay %s is no folder\n", options.assetsOverlay.c_str());
        return 2;
    }
#if GAME_DEVELOPMENT_BUILD
    game::GameConfig::enableVirtualRecharge = options.virtualPay;
#else
    if (options.virtualPay) {
        std::fprintf(stderr, "client: --virtual-pay is for development builds only\n");
        return 2;
    }
#endif
    OpenLog(options);
    if (!options.versionUrl.empty()) {
        game::GameConfig::verlink = options.versionUrl;
        game::GameConfig::checkVersion = true;
    }

    engine::Engine engine;
    engine::LogInfo("client starting ({})", client::ModeName(options.mode));
    AttachDesktopServices(engine, options.assets, options.configDir, options.assetsOverlay);
    DesktopWindow desktop;
    if (options.mode != Mode::Headless) {
        // A screenshot renders on a hidden surface of the reference size unless a size is given;
        // the editor, a desktop tool, has its panels laid out for a landscape window.
        const bool shot = options.mode == Mode::Screenshot;
        const engine::Vec2 editorSize = game::mapeditor::MapEditorView::REFERENCE_SIZE;
        const int width = options.width > 0   ? options.width
                          : options.mapEditor ? static_cast<int>(editorSize.x)
                          : shot              ? engine::Screen::kDesignWidth
                                              : 0;
        const int height = options.height > 0  ? options.height
                           : options.mapEditor ? static_cast<int>(editorSize.y)
                           : shot              ? engine::Screen::kDesignHeight
                                               : 0;
        if (!desktop.Open(engine, !shot, width, height)) return 1;
    }
    game::mapeditor::MapEditor* editor = nullptr;
    if (options.mapEditor) {
        editor = &BuildEditorScene(engine::Scene::Of(engine), options);
    } else {
        // No publisher SDK on the desktop: a local account, logged in by the login window's button
        // (or at once with --auto-login).
        const auto login = options.autoLogin ? game::DesktopSdk::Login::Automatic : game::DesktopSdk::Login::ByPress;
        game::SdkFactory::localVariant = [login] { return std::make_shared<game::DesktopSdk>(login); };
        game::GameStart::BuildFirstScene(engine::Scene::Of(engine));
    }

    auto& application = engine::Application::Of(engine);
    const auto frameRate = [&] {
        const int fps = options.fps > 0 ? options.fps : application.TargetFrameRate();
        return fps > 0 ? fps : 60;
    };
    const auto framePace = [&] { return std::chrono::microseconds(1000000 / frameRate()); };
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
        int frames = headless              ? -1
                     : options.frames >= 0 ? options.frames
                     : untilMainScreen     ? kHeadlessFrameLimit
                                           : -1;
        int mainScreenFrames = 0;
        auto last = start;
        // The first frame at once, the next ones a frame's time apart.
        auto next = start;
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
            // A window minimised or left for another, and its return, as the game's background.
            if (desktop.input)
                if (auto paused = desktop.input->TakePause()) application.ReportPause(*paused);
            engine.SetWorkBudgetMs(DesktopWorkBudgetMs(frameRate()));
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
    const size_t standIns = engine::AssetCatalogue::Of(engine).SubstitutionCount();
    const bool joined = game::AccountLogic::Instance().state == game::SessionState::JOIN;
    const bool mainScreen = game::UIManager::Instance().IsLoaded<game::UIMain>();
    // Objects go first, while every service their clean-up may reach is still there.
    engine::Scene::Of(engine).DestroyAll();
    desktop.Close(engine);
    // No art or sound ships with the program: what was missing was drawn or played as a stand-in.
    if (standIns > 0)
        std::printf("client: %zu stand-ins drawn for art and sound that are not there (each named in the log)\n",
                    standIns);
    std::printf("client: %llu frames in %.2f s (%s), %s, %s, exit %d\n",
                static_cast<unsigned long long>(engine.FrameCount()), seconds, client::ModeName(options.mode),
                joined ? "joined" : "not joined", mainScreen ? "main screen shown" : "no main screen", status);
    return status;
}
