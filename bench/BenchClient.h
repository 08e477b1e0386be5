#pragma once
// The client as the desktop host runs it (its services, the production composition, the
// system clock), on the sample account or the large one served by the local server's own code,
// the version file over loopback HTTP: what the client benchmarks run.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "apps/client/DesktopHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/boot/GameStart.h"
#include "game/session/DesktopSdk.h"
#include "game/session/SdkFactory.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"
#include "tools/gallery/Showcase.h"

namespace benchclient {

using Clock = std::chrono::steady_clock;

// The sample account's servers, for the whole program; they point the version check at
// themselves. Each client starts the account over (Client).
inline gallery::SampleServers& Servers() {
    static gallery::SampleServers servers(std::string(GAME_ASSETS_ROOT) + "/LocalServer/account.json");
    if (!servers.Error().empty()) throw std::runtime_error(servers.Error());
    return servers;
}

// The account a client plays: the played sample account, or the large one the build makes
// (200 heroes, 2000 pieces, 500 item stacks, 300 mails, 100 friends with 1000 lines on the
// board, 500 ranking rows, 2000 chat lines after the join), whose heroes and equipment are
// in tables of its own, read over the assets'. A benchmark's argument: 0 or 1.
enum class Account {
    Sample = 0,
    Large = 1
};

inline Account AccountOf(int64_t argument) { return argument ? Account::Large : Account::Sample; }

// The folder whose files the client reads in place of the assets' (empty: none).
inline std::string AssetsOverlay(Account account) { return account == Account::Large ? GAME_LARGE_DIR : ""; }

// The servers of `account`, for the whole program, made on first use.
inline gallery::SampleServers& ServersOf(Account account) {
    if (account == Account::Sample) return Servers();
    static gallery::SampleServers large(std::string(GAME_LARGE_DIR) + "/LocalServer/account.json");
    if (!large.Error().empty()) throw std::runtime_error(large.Error());
    return large;
}

// The calling thread's processor time in milliseconds: the main thread's work, without the
// time a loaded machine keeps it off the processor or the time it sleeps between frames.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One client from start to its end: a fresh engine, services, preferences and composition.
// Touches come from `touch`, as a device's would. A drawn client renders every frame through
// the SDL renderer on a hidden surface of the reference size (the dummy video driver when no
// display is given), its texts measured by the font; otherwise frames go to the null renderer
// (their draw lists are built, nothing is rasterised).
class Client {
public:
    explicit Client(double workBudgetMs, bool drawn = false, Account account = Account::Sample) {
        engine::SetLogPrinting(false);
        // The server's place in its scripted replies is this client's: a battle played by the
        // client before would otherwise leave this one the replies of its last turn.
        auto& servers = ServersOf(account);
        servers.StartOver();
        servers.Select();
        // Headless: the login goes through without a press, as the client's --auto-login.
        game::SdkFactory::localVariant = [] { return std::make_shared<game::DesktopSdk>(game::DesktopSdk::Login::Automatic); };
        AttachDesktopServices(eng, GAME_ASSETS_ROOT, config.path.string(), AssetsOverlay(account));
        if (drawn) {
            if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
            if (!window.Open(eng, false, 1242, 2208)) throw std::runtime_error("no SDL surface to draw on");
        }
        engine::Input::Of(eng).SetSource(touch);
        eng.SetWorkBudgetMs(workBudgetMs);
        game::GameStart::BuildFirstScene(engine::Scene::Of(eng));
    }
    ~Client() {
        engine::Scene::Of(eng).DestroyAll();
        window.Close(eng);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // One frame, at `fps` (0: at once), with the time since the last as its frame time.
    void Frame(int fps = 60) {
        if (fps > 0) {
            const auto pace = std::chrono::microseconds(1000000 / fps);
            if (!started) next = Clock::now();
            std::this_thread::sleep_until(next);
            next += pace;
        }
        const auto now = Clock::now();
        eng.Step(started ? std::chrono::duration<double, std::milli>(now - last).count() : 0);
        started = true;
        longestStepMs = std::max(longestStepMs, std::chrono::duration<double, std::milli>(Clock::now() - now).count());
        last = now;
    }
    // Frames at `fps` (0: back to back) until `done` holds; the frames run, or -1 past the bound.
    int RunUntil(const std::function<bool()>& done, int fps, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) return frame;
            Frame(fps);
        }
        return done() ? maxFrames : -1;
    }
    // The longest frame's wall time so far (Step), in milliseconds.
    double LongestStepMs() const { return longestStepMs; }
    static bool MainScreen() { return game::UIManager::Instance().IsLoaded<game::UIMain>(); }

    engine::Engine& Engine() { return eng; }
    engine::InputInjector& Touch() { return *touch; }

private:
    double longestStepMs = 0;
    bool started = false;
    Clock::time_point last = Clock::now(), next = Clock::now();
    // A preferences folder of its own, gone with the client after the engine.
    struct ConfigDir {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("client-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        ~ConfigDir() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        static inline int count = 0;
    } config;
    // Process-wide state goes with the client, after the engine.
    struct Reset {
        ~Reset() { engine::RunProcessResets(); }
    } reset;
    engine::Engine eng;
    DesktopWindow window;
    std::shared_ptr<engine::InputInjector> touch = std::make_shared<engine::InputInjector>();
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace benchclient
