// The desktop host of the client: creates the engine, headless or with the SDL backends, and
// runs its frame loop.
//
//   client [--headless] [--frames N] [--fps N]   no window (the default)
//   client --window [--size WxH] [--frames N]     an SDL window until it is closed (or N frames)
//   client --screenshot FILE [--size WxH]         one frame through the SDL renderer, saved as PNG

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInputSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextMeasurer.h"
#include "engine/ui/UISystem.h"

namespace {

enum class Mode { Headless, Window, Screenshot };

struct Options {
    Mode mode = Mode::Headless;
    int frames = -1;  // -1: 120 headless, until closed in a window
    int fps = 60;
    int width = 0, height = 0;  // 0: the mode's default
    std::string screenshot;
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
                 "usage: client [--headless | --window | --screenshot FILE] [--size WxH] [--frames N] [--fps N]\n");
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
        } else {
            return false;
        }
    }
    if (options.fps <= 0) options.fps = 60;
    return true;
}

// Steps `engine` in real time at `fps` until `frames` have run (-1: until `stop` says so).
template <class Stop, class BeforeFrame>
void RunLoop(engine::Engine& engine, int frames, int fps, Stop stop, BeforeFrame beforeFrame) {
    using clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::microseconds(1000000 / fps);
    auto last = clock::now();
    auto next = last + frameTime;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (stop()) break;
        std::this_thread::sleep_until(next);
        next += frameTime;
        auto now = clock::now();
        beforeFrame();
        engine.Step(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
}

const char* ModeName(Mode mode) {
    return mode == Mode::Headless ? "headless" : mode == Mode::Window ? "window" : "screenshot";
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
    engine::Scene::Of(engine);
    engine::UISystem::Of(engine);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;

    if (options.mode == Mode::Headless) {
        RunLoop(engine, options.frames < 0 ? 120 : options.frames, options.fps, [] { return false; }, [] {});
    } else {
        engine::SdlRendererOptions sdlOptions;
        if (options.mode == Mode::Screenshot) {
            sdlOptions.visible = false;
            sdlOptions.width = engine::Screen::kDesignWidth;
            sdlOptions.height = engine::Screen::kDesignHeight;
        }
        if (options.width > 0) {
            sdlOptions.width = options.width;
            sdlOptions.height = options.height;
        }
        std::string error;
        std::shared_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::Create(sdlOptions, &error);
        if (!renderer) {
            std::fprintf(stderr, "client: %s\n", error.c_str());
            return 1;
        }
        auto input = std::make_shared<engine::SdlInputSource>();
        auto& in = engine::Input::Of(engine);
        in.SetSource(input);
        in.SetClipboard(std::make_shared<engine::SdlClipboard>());
        engine::SetTextMeasurer(renderer->Measurer());
        engine::RenderSystem::Of(engine).SetBackend(renderer);
        auto fitScreen = [&] {
            auto [w, h] = renderer->OutputSize();
            engine::Screen::Of(engine).SetSize(w, h);
        };
        fitScreen();
        if (options.mode == Mode::Screenshot) {
            engine.Step(1000.0 / options.fps);
            if (renderer->SaveScreenshot(options.screenshot)) {
                std::printf("client: screenshot %s\n", options.screenshot.c_str());
            } else {
                std::fprintf(stderr, "client: the screenshot could not be written to %s\n", options.screenshot.c_str());
                status = 1;
            }
        } else {
            RunLoop(engine, options.frames, options.fps, [&] { return input->QuitRequested(); },
                    [&] {
                        if (input->TakeResize()) fitScreen();
                    });
        }
        engine::RenderSystem::Of(engine).SetBackend(nullptr);
        engine::SetTextMeasurer(nullptr);
        in.SetSource(nullptr);
        in.SetClipboard(nullptr);
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("client: %llu frames in %.2f s (%s), exit %d\n", static_cast<unsigned long long>(engine.FrameCount()),
                seconds, ModeName(options.mode), status);
    return status;
}
