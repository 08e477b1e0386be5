// The desktop host of the client: creates the engine and runs its frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct Options {
    bool headless = true;
    int frames = 120;
    int fps = 60;
};

bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 1000000) return false;
    out = static_cast<int>(value);
    return true;
}

void Usage() { std::fprintf(stderr, "usage: client [--headless] [--frames N] [--fps N]\n"); }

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
        } else {
            Usage();
            return 2;
        }
    }
    if (options.fps <= 0) options.fps = 60;

    engine::Engine engine;
    engine::LogInfo("client starting ({})", options.headless ? "headless" : "window");

    using clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::microseconds(1000000 / options.fps);
    const auto start = clock::now();
    auto last = start;
    auto next = start + frameTime;
    for (int frame = 0; frame < options.frames; ++frame) {
        std::this_thread::sleep_until(next);
        next += frameTime;
        auto now = clock::now();
        engine.Step(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    std::printf("client: %llu frames in %.2f s (%s), exit 0\n",
                static_cast<unsigned long long>(engine.FrameCount()), seconds,
                options.headless ? "headless" : "window");
    return 0;
}
