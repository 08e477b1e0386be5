/*
 * Sets up a complete engine without a window and moves it only when a test asks. The constructor
 * fixes the time zone, clock and random seed, then attaches in-memory or recording back ends that
 * the host keeps hold of for the tests. All the run methods go through Step, bounded either by a
 * frame count or by real time. The destructor takes things down in a set order and restores the
 * process's time zone.
 */
#include "tests/support/HeadlessHost.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/UISystem.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"
#include "engine/text/TextMeasurer.h"

namespace testsupport {

// The clock starts from the member `options`, which is declared first and so already filled;
// `opts` has been moved from by then.
HeadlessHost::HeadlessHost(HostOptions opts) : options(std::move(opts)), clock(options.startUtcMs) {
    // The value is copied before SetTimeZone runs, since changing the environment can invalidate
    // the pointer from getenv. A variable that was not set is remembered as such.
    if (const char* tz = std::getenv("TZ")) {
        hadTz = true;
        savedTz = tz;
    }
    SetTimeZone(options.timeZone);
    engine::EngineOptions engineOptions;
    // The engine gets a pointer to this host's clock. The clock is declared before the engine, so
    // it outlives it.
    engineOptions.clock = &clock;
    engineOptions.randomSeed = options.seed;
    engine = std::make_unique<engine::Engine>(engineOptions);

    engine::SetTextMeasurer(std::make_shared<engine::FixedAdvanceMeasurer>());
    engine::Scene::Of(*engine);
    engine::Screen::Of(*engine).SetSize(engine::Screen::kDesignWidth, engine::Screen::kDesignHeight);
    auto& assets = engine::AssetCatalogue::Of(*engine);
    memoryAssets = std::make_shared<engine::MemoryAssetProvider>();
    // The order of registration matters: in-memory assets come first, so a test can replace a file
    // found in either folder.
    assets.AddProvider(memoryAssets);
    assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(FixturesDir()));
    assets.AddProvider(std::make_shared<engine::DirectoryAssetProvider>(SampleAssetsDir()));
    engine::RegisterSkeletonAssets(assets);
    engine::RegisterAnimComponents();
    renderer = std::make_shared<engine::NullRenderer>();
    engine::RenderSystem::Of(*engine).SetBackend(renderer);
    injector = std::make_shared<engine::InputInjector>();
    engine::Input::Of(*engine).SetSource(injector);
    soundDevice = std::make_shared<engine::RecordingSoundDevice>();
    engine::SoundManager::Of(*engine).SetDevice(soundDevice);
    engine::UISystem::Of(*engine);
}

std::string HeadlessHost::FixturesDir() { return std::string(GAME_SOURCE_DIR) + "/tests/fixtures"; }

std::string HeadlessHost::SampleAssetsDir() { return std::string(GAME_SOURCE_DIR) + "/assets"; }

HeadlessHost::~HeadlessHost() {
    // Objects go first, while every service their OnDestroy may reach is still there.
    if (auto* scene = engine->Find<engine::Scene>()) scene->DestroyAll();
    // The process-wide resets follow once the engine is gone, and the time zone is restored last.
    engine.reset();
    engine::RunProcessResets();
    if (hadTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library has to be told to read TZ again; changing the variable alone is not enough.
    tzset();
}

bool HeadlessHost::RunUntilIo(const std::function<bool()>& done, int realMs, std::source_location where) {
    return RunUntilIo(done, "the condition", realMs, where);
}

// Each pass moves the engine 1 ms and sleeps at least as long, so the limit is on real time and
// not on frames. The last test after the deadline catches a result that came with the final step.
bool HeadlessHost::RunUntilIo(const std::function<bool()>& done, std::string_view what, int realMs,
                              std::source_location where) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (done()) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "RunUntilIo: " << what << " did not come within " << realMs << " ms of real time";
    return false;
}

void HeadlessHost::SetTimeZone(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

// The clock moves first, so code run within the frame already reads the new time.
void HeadlessHost::Step(double ms) {
    clock.AdvanceMs(ms);
    engine->Step(ms);
}

// A negative `ms`, the default, stands for the host's own frame time.
void HeadlessHost::RunFrames(int frames, double ms) {
    for (int i = 0; i < frames; ++i) Step(ms < 0 ? options.frameMs : ms);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames, double ms, std::source_location where) {
    return RunUntil(done, "the condition", maxFrames, ms, where);
}

// At most `maxFrames` frames are run, with one more test after the last. The defaults allow 600
// frames of 16 ms, or 9.6 s of engine time, however little real time that takes. With `maxFrames`
// at zero the condition is tested once and nothing moves.
bool HeadlessHost::RunUntil(const std::function<bool()>& done, std::string_view what, int maxFrames, double ms,
                            std::source_location where) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(ms < 0 ? options.frameMs : ms);
    }
    if (done()) return true;
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "RunUntil: " << what << " did not come within " << maxFrames << " frames";
    return false;
}

}  // namespace testsupport
