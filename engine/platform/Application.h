#pragma once
// Application services of the host: the frame rate the frame loop paces itself by, the
// screen's sleep time-out, the engine's splash screen, the read-only data folder, opening a web
// address with the system's opener, quitting, and whether the program stands in the background.
//
// The splash is the host's start picture, shown for a fixed time from BeginSplash (unscaled
// time). The desktop host has none: its splash has finished before it begins.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Engine.h"

namespace engine {

class Application {
public:
    // Sleep time-outs: the screen never dims, or the device's own setting.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // Target frame rate: the platform's default pace.
    static constexpr int kDefaultFrameRate = -1;

    explicit Application(Engine& engine);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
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

    // Hands an http or https address to the system's opener (set by the host; without one the
    // address is only logged). Any other address, or one with control characters or spaces,
    // is refused and logged: the opener is never given a command or a local file. True when
    // the address was handed on.
    bool OpenURL(std::string_view url);
    void SetUrlOpener(std::function<void(const std::string&)> opener) { urlOpener = std::move(opener); }
    // The addresses handed on so far, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
    static bool IsWebAddress(std::string_view url);

    // The host reports the program going to the background (true: on the desktop its window
    // minimised or its focus lost) and coming back (false). Only a change is told, to
    // `onPause` in the order listeners were added; a repeated report does nothing.
    void ReportPause(bool paused);
    bool IsPaused() const { return paused; }
    CallbackList<bool> onPause;
    // A machine put to sleep (a laptop's lid, a suspended virtual machine) stops the frames
    // without a window event, and its monotonic clock (the frames' time) stands still while the
    // device clock runs on. Once set, a frame whose device clock has moved more than `ms`
    // further than the monotonic clock since the frame before is taken as a stay in the
    // background that nobody reported: `onPause` is told true, then false, at the start of that
    // frame (unless the program is already known to be in the background). 0 (the default): off.
    void NoticeClockJumps(int64_t ms) { clockJumpMs = ms > 0 ? ms : 0; }

    // Asks the host to end the program after this frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

private:
    Engine& engine;
    int targetFrameRate = kDefaultFrameRate;
    int sleepTimeout = kSystemSetting;
    std::string dataFolderPath;
    int64_t splashDurationUs = 0;
    int64_t splashStartUs = -1;
    int splashFramesDrawn = 0;
    std::function<void(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool paused = false;
    void CheckClockJump();
    int frameHook = 0;
    int64_t clockJumpMs = 0;
    int64_t lastFrameUtcMs = 0;
    int64_t lastFrameMonotonicUs = 0;
    bool framesSeen = false;
};

}  // namespace engine
