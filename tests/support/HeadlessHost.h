#pragma once
// The engine as tests drive it: no window, an injected clock and time zone, a seeded random
// source, and frame stepping with bounds so that no test can hang. Every engine service is
// ready: the scene, the asset catalogue (in-memory assets over tests/fixtures/ over assets/),
// the null renderer on a 1242 × 2208 screen, injected input, the recording sound device, the
// interface system with its event system, and the fixed-advance text measurer.

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UISystem.h"

namespace testsupport {

struct HostOptions {
    int64_t startUtcMs = 1767225600000;  // 2026-01-01T00:00:00Z
    std::string timeZone = "UTC";        // a TZ value, e.g. "Asia/Shanghai" or "CET-1CEST,M3.5.0,M10.5.0/3"
    uint64_t seed = 12345;
    double frameMs = 16;                 // default frame time of RunFrames and RunUntil
};

class HeadlessHost {
public:
    explicit HeadlessHost(HostOptions options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    engine::Engine& Engine() { return *engine; }
    engine::ManualClock& Clock() { return clock; }
    engine::Scene& Scene() { return engine::Scene::Of(*engine); }
    engine::AssetCatalogue& Assets() { return engine::AssetCatalogue::Of(*engine); }
    // Served ahead of the fixture and sample files.
    engine::MemoryAssetProvider& MemoryAssets() { return *memoryAssets; }
    engine::NullRenderer& Renderer() { return *renderer; }
    engine::InputInjector& InputInjector() { return *injector; }
    engine::Input& Input() { return engine::Input::Of(*engine); }
    engine::RecordingSoundDevice& SoundDevice() { return *soundDevice; }
    engine::SoundManager& Sound() { return engine::SoundManager::Of(*engine); }
    engine::Screen& Screen() { return engine::Screen::Of(*engine); }
    engine::UISystem& UI() { return engine::UISystem::Of(*engine); }

    // The folders the catalogue reads after the in-memory assets.
    static std::string FixturesDir();
    static std::string SampleAssetsDir();

    // One frame: the clocks move by `ms`, then the engine steps.
    void Step(double ms);
    void Step() { Step(options.frameMs); }
    void RunFrames(int frames, double ms = -1);
    // Steps until `done` holds (tested before each frame). When `maxFrames` pass first, the
    // current test fails at the caller's line, saying `what` did not come, and false is
    // returned.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done, int maxFrames = 600, double ms = -1,
                                std::source_location where = std::source_location::current());
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done, std::string_view what, int maxFrames = 600,
                                double ms = -1, std::source_location where = std::source_location::current());

    // For work done by other threads (sockets, HTTP): steps 1 ms frames, sleeping about a
    // millisecond of real time between them, until `done` holds or `realMs` of real time have
    // passed (then the test fails at the caller's line, saying `what` did not come). Engine
    // time so never runs ahead of real time, and engine-time time-outs are no shorter than they
    // would be in the running program.
    [[nodiscard]] bool RunUntilIo(const std::function<bool()>& done, int realMs = 5000,
                                  std::source_location where = std::source_location::current());
    [[nodiscard]] bool RunUntilIo(const std::function<bool()>& done, std::string_view what, int realMs = 5000,
                                  std::source_location where = std::source_location::current());

    // Changes the process time zone for local-time rules (restored when the host goes).
    void SetTimeZone(const std::string& tz);

private:
    HostOptions options;
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::MemoryAssetProvider> memoryAssets;
    std::shared_ptr<engine::NullRenderer> renderer;
    std::shared_ptr<engine::InputInjector> injector;
    std::shared_ptr<engine::RecordingSoundDevice> soundDevice;
    std::string savedTz;
    bool hadTz = false;
};

}  // namespace testsupport
