#pragma once
// Application services of the host: the frame rate the frame loop paces itself by, the
// screen's sleep time-out, the engine's splash screen and the read-only data folder.
//
// The splash is the host's start picture, shown for a fixed time from BeginSplash (unscaled
// time). The desktop host has none: its splash has finished before it begins.

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Application {
public:
    // Sleep time-outs: the screen never dims, or the device's own setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // Target frame rate: the platform's default pace.
    static constexpr int kDefaultFrameRate = -1;

    explicit Application(Engine& engine) : engine(engine) {}
    static Application& Of(Engine& engine);

    int TargetFrameRate() const { return targetFrameRate; }
    // Values below 1 other than kDefaultFrameRate are taken as the default.
    void SetTargetFrameRate(int framesPerSecond);

    int SleepTimeout() const { return sleepTimeout; }
    void SetSleepTimeout(int value) { sleepTimeout = value; }

    // The folder (or URL) of the read-only data that ships with the program.
    const std::string& DataFolderPath() const { return dataFolderPath; }
    void SetDataFolderPath(std::string path) { dataFolderPath = std::move(path); }

    // How long the splash shows, in milliseconds; 0: there is none. Set by the host.
    void SetSplashDuration(int64_t ms) { splashDurationUs = ms > 0 ? ms * 1000 : 0; }
    void BeginSplash();
    bool IsSplashFinished() const;
    // Draws the splash for this frame (nothing once it has finished).
    void DrawSplash();
    int SplashFramesDrawn() const { return splashFramesDrawn; }

private:
    Engine& engine;
    int targetFrameRate = kDefaultFrameRate;
    int sleepTimeout = kSystemSetting;
    std::string dataFolderPath;
    int64_t splashDurationUs = 0;
    int64_t splashStartUs = -1;
    int splashFramesDrawn = 0;
};

}  // namespace engine
