/*
 * Builds UI objects for tests and plays touches, clicks, drags and keys into the host. Each
 * gesture is injected one event at a time with a host step after it, so the frames see the events
 * in order. Press and PressInWorld first check that the element is active and, where they can,
 * that a touch would reach it, and report a gtest failure instead of tapping blindly. Tap, Click
 * and the drags check nothing and go where they are told.
 */
#include "tests/support/UiDriver.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace testsupport {

using namespace engine;

GameObject& UiDriver::Canvas(const std::string& name, int sortingOrder) {
    GameObject& o = CreateUIObject(name);
    o.AddComponent<CanvasScaler>();
    // The qualified name is needed because inside this class Canvas means the method.
    o.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

GameObject& UiDriver::Rect(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                           Vec2 anchoredPosition, Vec2 sizeDelta) {
    GameObject& o = CreateUIObject(name, &parent);
    RectTransform& r = *RectOf(o);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(sizeDelta);
    r.SetAnchoredPosition(anchoredPosition);
    return o;
}

GameObject& UiDriver::Box(const std::string& name, GameObject& parent, Vec2 position, Vec2 size) {
    // With both anchors and the pivot in the middle, position is the offset between the two
    // centres and size is the full size. Position (100, 0) with size (40, 20) covers x from 80 to
    // 120 around the parent's centre.
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Vec2 UiDriver::Centre(const GameObject& object) {
    RectTransform* r = RectOf(object);
    // An object without a rect gives its world position with no camera projection; WorldCentre is
    // the one that projects.
    return r ? r->WorldRect().Center() : object.GetTransform().Position().XY();
}

void UiDriver::Press(const GameObject* object) {
    if (!object) {
        // A missing element becomes a test failure rather than a null dereference. The failure is
        // not fatal, so the test's body goes on after it.
        ADD_FAILURE() << "Press: no element";
        return;
    }
    Press(*object);
}

namespace {
// "root/…/name [x, y, w × h]": where an element sits and what it covers on the screen.
std::string Describe(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* up = object.Parent(); up; up = up->Parent()) path = up->Name() + "/" + path;
    if (const RectTransform* rect = RectOf(object)) {
        const auto area = rect->WorldRect();
        path += " [" + std::to_string(area.x) + ", " + std::to_string(area.y) + ", " + std::to_string(area.width) +
                " x " + std::to_string(area.height) + "]";
    }
    return path;
}
}  // namespace

void UiDriver::Press(const GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        ADD_FAILURE() << "Press: " << Describe(object) << " is hidden";
        return;
    }
    const auto* events = EventSystem::Current();
    // Without an event system or a rect there is nothing to check cover against, so the centre is
    // tapped as it is.
    if (!events || !RectOf(object)) {
        Tap(Centre(object));
        return;
    }
    if (const auto at = events->PressPoint(object)) {
        Tap(*at);
        return;
    }
    // This raycast only names the covering element for the message.
    const GameObject* top = events->RaycastUI(Centre(object)).gameObject.Get();
    ADD_FAILURE() << "Press: " << Describe(object) << " is covered by " << (top ? Describe(*top) : "nothing");
}

namespace {
// The collider's box in the world: its corners, as its object's transform places them.
std::vector<Vec3> ColliderCorners(const Collider2D& collider) {
    // Half extents: a box uses its own size, a circle the square around it, and any other collider
    // a square of side 1.
    Vec2 half{0.5f, 0.5f};
    if (const auto* box = dynamic_cast<const BoxCollider2D*>(&collider)) half = box->size * 0.5f;
    if (const auto* circle = dynamic_cast<const CircleCollider2D*>(&collider)) half = {circle->radius, circle->radius};
    const Vec2 o = collider.offset;
    std::vector<Vec3> corners;
    // The corners run around the box from the low one: (-1,-1), (1,-1), (1,1), (-1,1).
    // PressInWorld takes its edges from entries 0, 1 and 3, so the order matters. Size (2, 1) with
    // offset (1, 0) gives local x from 0 to 2 and y from -0.5 to 0.5.
    for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
        corners.push_back(collider.GetTransform().TransformPoint({o.x + k.x * half.x, o.y + k.y * half.y, 0}));
    return corners;
}

const Collider2D* ColliderOf(const GameObject& object) { return object.GetComponentInChildren<Collider2D>(); }

Vec2 ToScreen(Vec3 world) {
    Camera* camera = Camera::Main();
    // Without a main camera, world units are taken as screen pixels.
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}
}  // namespace

Vec2 UiDriver::WorldCentre(const GameObject& object) {
    const Collider2D* collider = ColliderOf(object);
    if (!collider) return ToScreen(object.GetTransform().Position());
    Vec3 sum{};
    for (const Vec3& c : ColliderCorners(*collider)) sum = sum + c;
    // The mean of the four corners is the box's centre, however the transform turns or scales it.
    return ToScreen(sum * 0.25f);
}

void UiDriver::PressInWorld(const GameObject& object) {
    if (!object.ActiveInHierarchy()) {
        ADD_FAILURE() << "PressInWorld: " << Describe(object) << " is hidden";
        return;
    }
    const Collider2D* collider = ColliderOf(object);
    const auto* events = EventSystem::Current();
    if (!collider || !events) {
        ADD_FAILURE() << "PressInWorld: " << Describe(object) << (collider ? " (no event system)" : " has no collider");
        return;
    }
    auto top = [&](Vec2 at) -> const GameObject* {
        const auto hits = events->RaycastAll(at);
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    };
    auto reaches = [&](Vec2 at) {
        const GameObject* hit = top(at);
        // A hit on a child counts as reaching the object, since its collider may sit on a child.
        return hit && hit->IsChildOf(object);
    };
    const Vec2 centre = WorldCentre(object);
    if (reaches(centre)) {
        Tap(centre);
        return;
    }
    const std::vector<Vec3> corners = ColliderCorners(*collider);
    // Two edges from one corner span the box, so the points tried below follow its rotation and
    // scale.
    const Vec3 origin = corners[0], across = corners[1] - corners[0], up = corners[3] - corners[0];
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            // The steps are 0.1, 0.3, 0.5, 0.7 and 0.9 along each edge, 25 points in all, and the
            // first that reaches the object is tapped. For a circle, (0.1, 0.1) lies about 0.57
            // diameters from the centre, outside the radius of 0.5, so it should not hit and the
            // search goes on.
            const float u = 0.1f + 0.2f * static_cast<float>(column), v = 0.1f + 0.2f * static_cast<float>(row);
            const Vec2 at = ToScreen(origin + across * u + up * v);
            if (!reaches(at)) continue;
            Tap(at);
            return;
        }
    const GameObject* hit = top(centre);
    ADD_FAILURE() << "PressInWorld: " << Describe(object) << " at (" << centre.x << ", " << centre.y << ") is covered by "
                  << (hit ? Describe(*hit) : "nothing");
}

void UiDriver::Tap(Vec2 screen, int finger) {
    host.InputInjector().TouchDown(finger, screen);
    // The step between down and up puts them in separate frames.
    host.Step();
    host.InputInjector().TouchUp(finger);
    host.Step();
}

void UiDriver::Click(Vec2 screen, int button) {
    host.InputInjector().MouseMove(screen);
    // The pointer gets a frame at its new place before the button goes down.
    host.Step();
    host.InputInjector().MouseDown(button);
    host.Step();
    host.InputInjector().MouseUp(button);
    host.Step();
}

void UiDriver::Drag(Vec2 from, Vec2 to, int steps, double frameMs, bool release, int finger) {
    host.InputInjector().TouchDown(finger, from);
    host.Step(frameMs);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move ends at the target. With 0
        // steps the loop is skipped and the finger stays at the start.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        host.InputInjector().TouchMove(finger, from + (to - from) * t);
        host.Step(frameMs);
    }
    // Without release the finger stays down, so a test can look at the drag midway; the caller
    // then has to lift that same finger.
    if (release) {
        host.InputInjector().TouchUp(finger);
        host.Step(frameMs);
    }
}

void UiDriver::DragAlong(const std::vector<Vec2>& points, int steps, double frameMs, int finger) {
    if (points.empty()) return;
    host.InputInjector().TouchDown(finger, points.front());
    host.Step(frameMs);
    // Each leg takes the full number of steps: three points with 4 steps make 8 moves. A single
    // point has no leg and is just pressed and released.
    for (size_t leg = 1; leg < points.size(); ++leg)
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            host.InputInjector().TouchMove(finger, points[leg - 1] + (points[leg] - points[leg - 1]) * t);
            host.Step(frameMs);
        }
    host.InputInjector().TouchUp(finger);
    host.Step(frameMs);
}

void UiDriver::Type(const std::string& text) {
    host.InputInjector().Type(text);
    host.Step();
}

void UiDriver::Key(KeyCode key) {
    host.InputInjector().KeyDown(key);
    host.Step();
    host.InputInjector().KeyUp(key);
    host.Step();
}

}  // namespace testsupport
