/*
 * Keeps the host's state for one engine and turns outside events into it. A hook run in each Input
 * phase compares two clocks and passes a large gap to ReportPause, the same path the host uses, so
 * listeners cannot tell the two apart. The splash is worked out from its start time on demand,
 * with no timer to stop. Addresses pass IsWebAddress before OpenURL records them and hands them
 * on.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {

Application::Application(Engine& engine) : engine(engine) {
    frameHook = engine.AddPhaseHook(FramePhase::Input, [this] { CheckClockJump(); });
}

Application::~Application() { engine.RemovePhaseHook(frameHook); }

Application& Application::Of(Engine& engine) { return Service<Application>(engine); }

void Application::CheckClockJump() {
    const int64_t utcMs = engine.UtcNowMs();
    const int64_t monotonicUs = engine.MonotonicUs();
    const int64_t movedMs = utcMs - lastFrameUtcMs;
    const int64_t ranMs = (monotonicUs - lastFrameMonotonicUs) / 1000;
    const bool first = !framesSeen;
    // The baseline moves on before any early return, so time spent paused or with the check off is
    // not counted as a jump later.
    lastFrameUtcMs = utcMs;
    lastFrameMonotonicUs = monotonicUs;
    framesSeen = true;
    if (first || clockJumpMs == 0 || paused) return;
    // A clock set back, or moved no further than the time that ran, is no sleep.
    const int64_t unaccountedMs = movedMs - ranMs;
    // With a limit of 5000, a device clock 60016 ms on after 16 ms of running leaves 60000
    // unaccounted and is reported; exactly 5000 is not.
    if (unaccountedMs <= clockJumpMs) return;
    LogInfo("the device clock moved {} s further than the time that ran: the program was asleep", unaccountedMs / 1000);
    ReportPause(true);
    ReportPause(false);
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
}

void Application::BeginSplash() {
    if (splashStartUs < 0) splashStartUs = engine.UnscaledTimeUs();
}

bool Application::IsSplashFinished() const {
    if (splashDurationUs == 0) return true;
    if (splashStartUs < 0) return false;
    return engine.UnscaledTimeUs() - splashStartUs >= splashDurationUs;
}

void Application::ReportPause(bool value) {
    if (value == paused) return;
    // Set before the listeners run, so IsPaused already agrees with the value they are given.
    paused = value;
    LogInfo("application {}", paused ? "in the background" : "back in the foreground");
    onPause.Fire(paused);
}

void Application::DrawSplash() {
    if (!IsSplashFinished()) ++splashFramesDrawn;
}

}  // namespace engine

namespace engine {

bool Application::IsWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
}

bool Application::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        LogWarning("not opened, not a web address: {}", url);
        return false;
    }
    openedUrls.emplace_back(url);
    if (urlOpener)
        urlOpener(openedUrls.back());
    else
        LogInfo("open address: {}", url);
    return true;
}

}  // namespace engine
