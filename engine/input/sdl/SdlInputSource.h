#pragma once
// The desktop's input: SDL events (mouse, touch, keys, typed text, the wheel) turned into the
// input events of the engine. Screen positions are flipped to the engine's convention (origin
// bottom-left, y up) using the size of the window the event came from. Touches get small
// finger ids (the lowest free one). SDL's own mouse-from-touch and touch-from-mouse events are
// switched off, so every press arrives once.
//
// It also follows whether the program stands in the background: a window minimised or without
// the input focus, or the platform's own background and foreground events where it sends them.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"

namespace engine {

class SdlInputSource : public IInputSource {
public:
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Polls SDL's event queue.
    void Collect(std::deque<InputEvent>& out) override;

    // The window was closed or the desktop asked the program to quit.
    bool QuitRequested() const { return quit; }
    // The last new window size in pixels since the previous call, if any.
    std::optional<std::pair<int, int>> TakeResize();

    // Whether the program went to the background (true) or came back (false) since the previous
    // call, if that changed; the host reports it to the application.
    std::optional<bool> TakePause();

    // Maps an SDL key code to the engine's; None for keys the engine does not name.
    static KeyCode MapKey(int32_t sdlKey);

private:
    int32_t FingerId(int64_t sdlFinger, bool create);
    void NotePause();

    bool quit = false;
    std::optional<std::pair<int, int>> resized;
    std::map<int64_t, int32_t> fingers;
    // Each cause of the background on its own: the program is paused while any holds.
    bool minimised = false;
    bool unfocused = false;
    bool background = false;
    bool reportedPause = false;
    std::optional<bool> pauseChange;
};

// The desktop clipboard; where SDL has none (no display) it keeps the text in memory.
class SdlClipboard : public IClipboard {
public:
    std::string GetText() const override;
    void SetText(const std::string& utf8) override;

private:
    std::string fallback;
    bool inMemory = false;  // SDL could not take the text
};

}  // namespace engine
