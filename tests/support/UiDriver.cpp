#include "tests/support/UiDriver.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace testsupport {

using namespace engine;

GameObject& UiDriver::Canvas(const std::string& name, int sortingOrder) {
    GameObject& o = CreateUIObject(name);
    o.AddComponent<CanvasScaler>();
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
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

Vec2 UiDriver::Centre(const GameObject& object) {
    RectTransform* r = RectOf(object);
    return r ? r->WorldRect().Center() : object.GetTransform().Position().XY();
}

void UiDriver::Tap(Vec2 screen, int finger) {
    host.InputInjector().TouchDown(finger, screen);
    host.Step();
    host.InputInjector().TouchUp(finger);
    host.Step();
}

void UiDriver::Click(Vec2 screen, int button) {
    host.InputInjector().MouseMove(screen);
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
        float t = static_cast<float>(i) / static_cast<float>(steps);
        host.InputInjector().TouchMove(finger, from + (to - from) * t);
        host.Step(frameMs);
    }
    if (release) {
        host.InputInjector().TouchUp(finger);
        host.Step(frameMs);
    }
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
