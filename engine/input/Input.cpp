/*
 * Turns queued input events into state that holds for one frame. The constructor hooks Advance
 * into the Input phase; Advance clears what was true for a single frame, collects new events from
 * the source and offers each one to Apply. Apply either changes the state or refuses the event,
 * and a refused event stays in pending together with the later ones of its stream, so a fast press
 * and release spread over successive frames. The clipboard functions go through the live engine's
 * Input and so use whichever clipboard is set there.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/Service.h"

namespace engine {

void InputInjector::Collect(std::deque<InputEvent>& out) {
    while (!pending.empty()) {
        out.push_back(std::move(pending.front()));
        pending.pop_front();
    }
}

Input::Input(Engine& e) : engine(e) {
    // The hook captures this, so the destructor must remove it; otherwise the engine would call
    // Advance on a destroyed Input.
    hook = engine.AddPhaseHook(FramePhase::Input, [this] { Advance(); });
}

Input::~Input() { engine.RemovePhaseHook(hook); }

Input& Input::Of(Engine& engine) { return Service<Input>(engine); }

Input& Input::Current() { return Of(Engine::Get()); }

std::string Clipboard::GetText() {
    Engine* e = Engine::Current();
    return e ? Input::Of(*e).Clipboard().GetText() : std::string();
}

void Clipboard::SetText(const std::string& utf8) {
    if (Engine* e = Engine::Current()) Input::Of(*e).Clipboard().SetText(utf8);
}

std::optional<Touch> Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return std::nullopt;
    return touches[static_cast<size_t>(index)];
}

std::optional<Touch> Input::FindTouch(int32_t fingerId) const {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId) return t;
    return std::nullopt;
}

void Input::Advance() {
    // What was true only for the last frame goes.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Leaving Began here is also what lets a waiting TouchUp through in this frame.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    buttonDown.fill(false);
    buttonUp.fill(false);
    keysDown.clear();
    keysUp.clear();
    wheel = 0;
    text.clear();
    previousMouse = mousePosition;

    if (source) source->Collect(pending);
    // An event that must wait holds back the later events of its own finger, button or key
    // (so their order stays), not those of the others.
    std::unordered_set<int32_t> touched, pressed;
    // Take down, move, up, down of finger 1 in one batch: the first two are applied, the up is
    // refused because the touch is still Began, and the second down waits without reaching Apply.
    // Finger 2 is not held back.
    std::set<std::pair<int, int32_t>> blocked;
    std::deque<InputEvent> waiting;
    for (auto& e : pending) {
        auto stream = StreamOf(e);
        if (blocked.count(stream) || !Apply(e, touched, pressed)) {
            blocked.insert(stream);
            waiting.push_back(std::move(e));
        }
    }
    // Refused events stand ahead of what the next Collect appends, so arrival order is kept.
    pending = std::move(waiting);
    mouseDelta = mousePosition - previousMouse;
}

// The first number keeps finger 1, button 1 and key 1 apart. Kinds without an id get one stream
// per kind, and Apply does not refuse those.
std::pair<int, int32_t> Input::StreamOf(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
        case K::TouchCancel: return {0, e.id};
        case K::MouseDown:
        case K::MouseUp: return {1, e.id};
        case K::KeyDown:
        case K::KeyUp: return {2, e.id};
        default: return {3, static_cast<int32_t>(e.kind)};
    }
}

bool Input::Apply(const InputEvent& e, std::unordered_set<int32_t>& touched, std::unordered_set<int32_t>& pressed) {
    using K = InputEvent::Kind;
    auto find = [&](int32_t id) -> Touch* {
        for (Touch& t : touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    switch (e.kind) {
        case K::TouchDown: {
            Touch* t = find(e.id);
            // A finger that changed this frame, or is still down, goes down again next frame.
            if (touched.count(e.id) || t) {
                // If finger 1 is held and goes down again, this frame shows Canceled; the next
                // Advance erases that touch and the waiting down adds a new one.
                if (t && !touched.count(e.id)) {
                    t->phase = TouchPhase::Canceled;  // a lost up: the old touch ends first
                    touched.insert(e.id);
                }
                return false;
            }
            touches.push_back({e.id, TouchPhase::Began, e.position, {}});
            touched.insert(e.id);
            return true;
        }
        case K::TouchMove: {
            Touch* t = find(e.id);
            if (!t) return true;  // a move of a finger that is not down means nothing
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            // Moves within a frame add up: x from 10 to 13 to 17 gives a delta of 7.
            t->deltaPosition = t->deltaPosition + (e.position - t->position);
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            touched.insert(e.id);
            return true;
        }
        case K::TouchUp:
        case K::TouchCancel: {
            Touch* t = find(e.id);
            if (!t) return true;
            if (t->phase == TouchPhase::Began || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled)
                return false;  // seen as began for one frame first
            t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            touched.insert(e.id);
            return true;
        }
        case K::MouseMove:
            mousePosition = e.position;
            return true;
        case K::MouseDown:
            if (!Valid(e.id)) return true;
            if (buttonUp[e.id]) return false;  // down after up in one frame: next frame
            buttonDown[e.id] = true;
            buttonHeld[e.id] = true;
            return true;
        case K::MouseUp:
            if (!Valid(e.id)) return true;
            if (buttonDown[e.id]) return false;  // the press is seen alone first
            // A release without a held button is dropped, so no button-up is reported without an
            // earlier press.
            if (!buttonHeld[e.id]) return true;
            buttonUp[e.id] = true;
            buttonHeld[e.id] = false;
            return true;
        case K::Wheel:
            wheel += e.value;
            return true;
        case K::KeyDown:
            if (keysUp.count(e.id)) return false;
            // A second KeyDown of a held key is no new press, but it still enters pressed, so a
            // KeyUp in the same frame waits.
            if (!keysHeld.count(e.id)) keysDown.insert(e.id);
            keysHeld.insert(e.id);
            pressed.insert(e.id);
            return true;
        case K::KeyUp:
            if (pressed.count(e.id)) return false;
            if (keysHeld.erase(e.id)) keysUp.insert(e.id);
            return true;
        case K::Text:
            text += e.text;
            return true;
        case K::KeyboardHeight:
            keyboardHeight = std::max(0.0f, e.value);
            return true;
    }
    // An unknown kind counts as handled, or it would stay in pending forever.
    return true;
}

}  // namespace engine
