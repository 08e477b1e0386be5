// The desktop host of the client: creates the engine and its services, adds the start-up
// component (which starts the program) and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "game/core/GameStart.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace {

struct Options {
    bool headless = true;
    int frames = 120;
    int fps = 0;  // 0: the pace the program asks for
    std::string assets = GAME_ASSETS_DIR;
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

void Usage() { std::fprintf(stderr, "usage: client [--headless] [--frames N] [--fps N] [--assets DIR]\n"); }

// The engine's services on the desktop: the sample content and the read-only data folder
// under `assets`; no window backend yet, so frames are drawn by the null renderer.
void AttachServices(engine::Engine& engine, const Options& options) {
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    engine::Scene::Of(engine);
    engine::Screen::Of(engine).SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& assets = engine::AssetCatalogue::Of(engine);
    assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(options.assets));
    engine::RegisterSkeletonAssets(assets);
    engine::RenderSystem::Of(engine).SetBackend(std::make_shared<engine::NullRenderer>());
    engine::Input::Of(engine);
    engine::SoundManager::Of(engine);
    auto& application = engine::Application::Of(engine);
    application.SetDataFolderPath(options.assets);
    application.SetSplashDuration(0);  // the desktop has no splash
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if ((arg == "--frames" || arg == "--fps") && i + 1 < argc) {
            int& target = arg == "--frames" ? options.frames : options.fps;
            if (!ParseInt(argv[++i], target)) {
                Usage();
                return 2;
            }
        } else if (arg == "--assets" && i + 1 < argc) {
            options.assets = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }

    engine::Engine engine;
    engine::LogInfo("client starting ({})", options.headless ? "headless" : "window");
    AttachServices(engine, options);
    game::GameStart::BuildFirstScene(engine::Scene::Of(engine));

    auto& application = engine::Application::Of(engine);
    const auto framePace = [&] {
        int fps = options.fps > 0 ? options.fps : application.TargetFrameRate();
        return std::chrono::microseconds(1000000 / (fps > 0 ? fps : 60));
    };
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto last = start;
    auto next = start + framePace();
    for (int frame = 0; frame < options.frames; ++frame) {
        std::this_thread::sleep_until(next);
        next += framePace();
        auto now = clock::now();
        engine.Step(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    // Objects go first, while every service their clean-up may reach is still there.
    engine::Scene::Of(engine).DestroyAll();
    std::printf("client: %llu frames in %.2f s (%s), exit 0\n",
                static_cast<unsigned long long>(engine.FrameCount()), seconds,
                options.headless ? "headless" : "window");
    return 0;
}
