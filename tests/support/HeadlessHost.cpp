#include "tests/support/HeadlessHost.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"

namespace testsupport {

HeadlessHost::HeadlessHost(HostOptions opts) : options(std::move(opts)), clock(options.startUtcMs) {
    if (const char* tz = std::getenv("TZ")) {
        hadTz = true;
        savedTz = tz;
    }
    SetTimeZone(options.timeZone);
    engine::EngineOptions engineOptions;
    engineOptions.clock = &clock;
    engineOptions.randomSeed = options.seed;
    engine = std::make_unique<engine::Engine>(engineOptions);
}

HeadlessHost::~HeadlessHost() {
    engine.reset();
    engine::RunProcessResets();
    if (hadTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

bool HeadlessHost::RunUntilIo(const std::function<bool()>& done, int realMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (done()) return true;
    ADD_FAILURE() << "RunUntilIo: condition not met within " << realMs << " ms of real time";
    return false;
}

void HeadlessHost::SetTimeZone(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
}

void HeadlessHost::Step(double ms) {
    clock.AdvanceMs(ms);
    engine->Step(ms);
}

void HeadlessHost::RunFrames(int frames, double ms) {
    for (int i = 0; i < frames; ++i) Step(ms < 0 ? options.frameMs : ms);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames, double ms) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(ms < 0 ? options.frameMs : ms);
    }
    if (done()) return true;
    ADD_FAILURE() << "RunUntil: condition not met within " << maxFrames << " frames";
    return false;
}

}  // namespace testsupport
