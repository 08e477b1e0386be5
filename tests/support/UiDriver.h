#pragma once
// Drives the interface of a HeadlessHost as a player would: touches at screen points or at
// the middle of an element, drags over frames, typed text. Every helper steps frames itself
// (bounded), so the event system sees each phase in its own frame.

#include <string>
#include <vector>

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
    // A tap on `object` as a player makes it: at its middle, or where it shows when something
    // lies over its middle. The test fails (and nothing is pressed) when the object is hidden
    // or covered.
    void Press(const engine::GameObject& object);
    template <class C>
    void Press(const C* component) {
        if (component) Press(component->GetGameObject());
        else Press(static_cast<const engine::GameObject*>(nullptr));
    }
    void Press(const engine::GameObject* object);
    // A tap on a world object (a building, its button) as a player makes it: where the main
    // camera shows its collider, at the collider's middle or the first point of a 5 × 5 grid
    // over it that the event system's world path reaches (the topmost hit there is the object
    // or one of its children). The test fails (and nothing is pressed) when the object is
    // hidden, has no collider, or is covered all over.
    void PressInWorld(const engine::GameObject& object);
    // Where the main camera shows the middle of the object's collider (its position without
    // one), in screen pixels.
    static engine::Vec2 WorldCentre(const engine::GameObject& object);
    // The mouse moved to `screen` (a frame), `button` (0 left, 1 right) down (a frame) and up
    // (a frame): how a desktop tool is pressed.
    void Click(engine::Vec2 screen, int button = 0);
    void Click(const engine::GameObject& object) { Click(Centre(object)); }
    // Finger down at `from`, moved in `steps` frames of `frameMs` to `to`, then up (unless
    // `release` is false).
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps, double frameMs = 16, bool release = true, int finger = 0);
    // Finger down at the first point, moved through the others in `steps` frames each, then up:
    // a drag that changes direction (up first, then across).
    void DragAlong(const std::vector<engine::Vec2>& points, int steps, double frameMs = 16, int finger = 0);
    // Types text into whatever is focused, in one frame; with a key press after it.
    void Type(const std::string& text);
    void Key(engine::KeyCode key);

private:
    HeadlessHost& host;
};

}  // namespace testsupport
