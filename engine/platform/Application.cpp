#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Service.h"

namespace engine {

Application& Application::Of(Engine& engine) { return Service<Application>(engine); }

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
