#pragma once
// The engine as tests drive it: no window, an injected clock and time zone, a seeded random
// source, and frame stepping with bounds so that no test can hang.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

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

    // One frame: the clocks move by `ms`, then the engine steps.
    void Step(double ms);
    void Step() { Step(options.frameMs); }
    void RunFrames(int frames, double ms = -1);
    // Steps until `done` holds (tested before each frame). When `maxFrames` pass first, the
    // current test fails and false is returned.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600, double ms = -1);

    // For work done by other threads (sockets, HTTP): steps 1 ms frames, sleeping about a
    // millisecond of real time between them, until `done` holds or `realMs` of real time have
    // passed (then the test fails). Engine time so never runs ahead of real time, and engine-time
    // time-outs are no shorter than they would be in the running program.
    bool RunUntilIo(const std::function<bool()>& done, int realMs = 5000);

    // Changes the process time zone for local-time rules (restored when the host goes).
    void SetTimeZone(const std::string& tz);

private:
    HostOptions options;
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::string savedTz;
    bool hadTz = false;
};

}  // namespace testsupport
