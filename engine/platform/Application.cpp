#include "engine/platform/Application.h"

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

void Application::DrawSplash() {
    if (!IsSplashFinished()) ++splashFramesDrawn;
}

}  // namespace engine
