#pragma once
// How a headless run of the client ends, as a player would have met it: once the game has
// begun, its main screen (or a new player's first story) shown for a second (success); at the first failure the player would have been shown
// before it (an error text, a dialog: the version check, the connection, the login or the
// join failed; the text is kept for the log); or, failing both, once the run has taken longer
// than the request time-outs and the reconnection's bounds allow (a failure as well).

#include <cstdint>
#include <memory>
#include <string>

namespace client {

class WatchingMessages;

class HeadlessRun {
public:
    // Frames the game shows before the run ends.
    static constexpr int MAIN_SCREEN_FRAMES = 60;
    // The bound without a main screen, in unscaled engine time: past the SDK login's 20 s
    // time-out after a 1 s connect, and past the reconnection's three tries.
    static constexpr int64_t TIME_LIMIT_MS = 30000;

    HeadlessRun();
    ~HeadlessRun();

    // Before each frame: what the player is shown from now on is watched (the registered
    // message service is wrapped, again whenever another one is registered).
    void BeforeFrame();
    // After each frame; false once the run is over. `frameLimit` >= 0 also ends it after that
    // many frames.
    bool AfterFrame(int frameLimit = -1);

    // The game began (the main screen or the first story) and nothing failed before it.
    bool Succeeded() const { return sawMainScreen && failure.empty(); }
    // Ends the run where it stands (its frames have run out, or the program quits): without a
    // main screen that is a failure.
    void End();
    // What went wrong, as the player was told it; empty while nothing has.
    const std::string& Failure() const { return failure; }

private:
    // Joined, with the main screen or a new player's first story loaded.
    static bool MainScreen();
    void Fail(std::string text);

    std::shared_ptr<WatchingMessages> watcher;
    std::string failure;
    int frames = 0;
    int64_t startUs = -1;
    int mainScreenFrames = 0;
    bool sawMainScreen = false;
    bool ended = false;
};

}  // namespace client
