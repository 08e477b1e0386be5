#pragma once
// Drives the interface of a HeadlessHost as a player would. Two verbs: `Press` is the checked
// press (where the element is drawn, failing the test when it is missing, hidden, covered or
// does not react), `Touch` the raw pointer event at a point, checked by nothing (for tests of
// the event system itself, and for taps that are meant to land on whatever lies there). Then
// drags over frames and typed text. Every helper steps frames itself (bounded), so the event
// system sees each phase in its own frame.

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

    // Finger 0 down at `screen`, one frame, up, one frame: a raw touch, whatever lies there.
    void Touch(engine::Vec2 screen, int finger = 0);
    void Touch(const engine::GameObject& object) { Touch(Centre(object)); }
    // A tap on `object` as a player makes it: at its middle, or where it shows when something
    // lies over its middle. The test fails (and nothing is pressed) when the object is missing,
    // hidden, covered, or a control on it does not react (not interactable, or a canvas group
    // above it says so); false then.
    [[nodiscard]] bool Press(const engine::GameObject& object);
    template <class C>
    [[nodiscard]] bool Press(const C* component) {
        if (component) return Press(component->GetGameObject());
        return Press(static_cast<const engine::GameObject*>(nullptr));
    }
    [[nodiscard]] bool Press(const engine::GameObject* object);
    // A tap on a world object (a building, its button) as a player makes it: where the main
    // camera shows its collider, at the collider's middle or the first point of a 5 × 5 grid
    // over it that the event system's world path reaches (the topmost hit there is the object
    // or one of its children). The test fails (and nothing is pressed) when the object is
    // hidden, has no collider, or is covered all over; false then.
    [[nodiscard]] bool PressInWorld(const engine::GameObject& object);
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
