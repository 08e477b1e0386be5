/*
 * Reads UTC milliseconds from system_clock, which can jump when the device time is set, and
 * microseconds from steady_clock, which never goes back.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {

int64_t SystemClock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::MonotonicUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

}  // namespace engine
