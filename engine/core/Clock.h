#pragma once
// Clocks the engine reads. Device time is UTC milliseconds since 1970 (the phone's clock, which
// the player may set wrong); the monotonic clock only measures durations.

#include <atomic>
#include <cstdint>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t UtcNowMs() const = 0;
    virtual int64_t MonotonicUs() const = 0;
};

class SystemClock final : public IClock {
public:
    int64_t UtcNowMs() const override;
    int64_t MonotonicUs() const override;
    static SystemClock& Instance();
};

// A clock that moves only when told to: tests and the headless host own it.
class ManualClock final : public IClock {
public:
    explicit ManualClock(int64_t utcMs = 1767225600000 /* 2026-01-01T00:00:00Z */) : utcMs(utcMs) {}
    int64_t UtcNowMs() const override { return utcMs.load(); }
    int64_t MonotonicUs() const override { return monoUs.load(); }
    void SetUtcMs(int64_t ms) { utcMs = ms; }
    // Moves both clocks forward.
    void AdvanceMs(double ms) {
        auto us = static_cast<int64_t>(ms * 1000.0);
        monoUs += us;
        utcRemainderUs += us;
        utcMs += utcRemainderUs / 1000;
        utcRemainderUs %= 1000;
    }

private:
    std::atomic<int64_t> utcMs;
    std::atomic<int64_t> monoUs{0};
    int64_t utcRemainderUs = 0;
};

}  // namespace engine
