#pragma once
// Drives the interface of a HeadlessHost as a player would: touches at screen points or at
// the middle of an element, drags over frames, typed text. Every helper steps frames itself
// (bounded), so the event system sees each phase in its own frame.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessHost.h"

namespace testsupport {

class UiDriver {
public:
    explicit UiDriver(HeadlessHost& host) : host(host) {}

    // A root canvas (with the canvas scaler on the reference resolution) in the scene.
    engine::GameObject& Canvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // An interface object under `parent` with the given rect.
    engine::GameObject& Rect(const std::string& name, engine::GameObject& parent, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 anchoredPosition,
                             engine::Vec2 sizeDelta);
    // A centred rect of `size` at `position` from the parent's centre.
    engine::GameObject& Box(const std::string& name, engine::GameObject& parent, engine::Vec2 position,
                            engine::Vec2 size);

    // The middle of an element on the screen.
    static engine::Vec2 Centre(const engine::GameObject& object);

    // Finger 0 down at `screen`, one frame, up, one frame.
    void Tap(engine::Vec2 screen, int finger = 0);
    void Tap(const engine::GameObject& object) { Tap(Centre(object)); }
    // The mouse moved to `screen` (a frame), `button` (0 left, 1 right) down (a frame) and up
    // (a frame): how a desktop tool is pressed.
    void Click(engine::Vec2 screen, int button = 0);
    void Click(const engine::GameObject& object) { Click(Centre(object)); }
    // Finger down at `from`, moved in `steps` frames of `frameMs` to `to`, then up (unless
    // `release` is false).
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps, double frameMs = 16, bool release = true, int finger = 0);
    // Types text into whatever is focused, in one frame; with a key press after it.
    void Type(const std::string& text);
    void Key(engine::KeyCode key);

private:
    HeadlessHost& host;
};

}  // namespace testsupport
