#pragma once
// Input: the state of touches, mouse, keys and text for the current frame. It is filled in
// the frame's Input phase (before any Update) from the events an input source delivered
// since the last frame, so every component of a frame sees the same state.
//
// Positions are screen pixels, origin at the bottom-left, y up. A touch that begins and ends
// between two frames is seen as began in one frame and ended in the next, so that no press
// goes unseen.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Clipboard.h"

namespace engine {

enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch {
    int32_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame
};

// Key codes: printable keys are their lower-case ASCII code; the rest are named here.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    BackQuote = 96,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Home = 278,
    End = 279,
    F1 = 282,
    LeftShift = 304,
    LeftControl = 306,
};
constexpr KeyCode KeyOf(char c) { return static_cast<KeyCode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

struct InputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        KeyboardHeight
    };
    Kind kind;
    int32_t id = 0;  // finger id, mouse button (0 left, 1 right, 2 middle) or key code
    Vec2 position;
    float value = 0;  // wheel steps, keyboard height
    std::string text;
};

// Where events come from: a platform backend, or the test injector.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Moves the events that arrived since the last call to `out`, in order.
    virtual void Collect(std::deque<InputEvent>& out) = 0;
};

// Events handed in by code (tests, tools): they are seen in the next frame's Input phase.
class InputInjector : public IInputSource {
public:
    void Collect(std::deque<InputEvent>& out) override;

    void TouchDown(int32_t fingerId, Vec2 position) { Push(InputEvent::Kind::TouchDown, fingerId, position); }
    void TouchMove(int32_t fingerId, Vec2 position) { Push(InputEvent::Kind::TouchMove, fingerId, position); }
    void TouchUp(int32_t fingerId) { Push(InputEvent::Kind::TouchUp, fingerId); }
    void TouchCancel(int32_t fingerId) { Push(InputEvent::Kind::TouchCancel, fingerId); }
    void MouseMove(Vec2 position) { Push(InputEvent::Kind::MouseMove, 0, position); }
    void MouseDown(int button = 0) { Push(InputEvent::Kind::MouseDown, button); }
    void MouseUp(int button = 0) { Push(InputEvent::Kind::MouseUp, button); }
    void Wheel(float steps) { Push(InputEvent::Kind::Wheel, 0, {}, steps); }
    void KeyDown(KeyCode key) { Push(InputEvent::Kind::KeyDown, static_cast<int32_t>(key)); }
    void KeyUp(KeyCode key) { Push(InputEvent::Kind::KeyUp, static_cast<int32_t>(key)); }
    void Type(std::string utf8) { Push(InputEvent::Kind::Text, 0, {}, 0, std::move(utf8)); }
    void SetKeyboardHeight(float pixels) { Push(InputEvent::Kind::KeyboardHeight, 0, {}, pixels); }

private:
    void Push(InputEvent::Kind kind, int32_t id, Vec2 position = {}, float value = 0, std::string text = {}) {
        pending.push_back(InputEvent{kind, id, position, value, std::move(text)});
    }
    std::deque<InputEvent> pending;
};

class Input {
public:
    static constexpr int kMouseButtons = 3;

    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    static Input& Of(Engine& engine);
    // The live engine's input.
    static Input& Current();

    void SetSource(std::shared_ptr<IInputSource> source) { this->source = std::move(source); }
    const std::shared_ptr<IInputSource>& Source() const { return source; }

    // The clipboard (in memory until a backend sets its own; null restores that).
    IClipboard& Clipboard() const { return clipboard ? *clipboard : memoryClipboard; }
    void SetClipboard(std::shared_ptr<IClipboard> value) { clipboard = std::move(value); }

    // Touches.
    int TouchCount() const { return static_cast<int>(touches.size()); }
    // The index-th touch this frame (in the order the fingers went down), or nothing.
    std::optional<Touch> GetTouch(int index) const;
    std::optional<Touch> FindTouch(int32_t fingerId) const;
    const std::vector<Touch>& Touches() const { return touches; }

    // Mouse.
    Vec2 MousePosition() const { return mousePosition; }
    Vec2 MouseDelta() const { return mouseDelta; }
    bool GetMouseButtonDown(int button) const { return Valid(button) && buttonDown[button]; }
    bool GetMouseButton(int button) const { return Valid(button) && buttonHeld[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && buttonUp[button]; }
    float MouseWheel() const { return wheel; }

    // Keys.
    bool GetKeyDown(KeyCode key) const { return keysDown.count(static_cast<int32_t>(key)) > 0; }
    bool GetKey(KeyCode key) const { return keysHeld.count(static_cast<int32_t>(key)) > 0; }
    bool GetKeyUp(KeyCode key) const { return keysUp.count(static_cast<int32_t>(key)) > 0; }
    bool AnyKeyDown() const { return !keysDown.empty() || buttonDown[0] || buttonDown[1] || buttonDown[2]; }
    // Text typed this frame (UTF-8).
    const std::string& InputString() const { return text; }

    // Height of the on-screen keyboard in pixels; 0 when hidden and on the desktop.
    float KeyboardHeight() const { return keyboardHeight; }

    // Applies pending events; the Input phase calls it once per frame.
    void Advance();

private:
    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static std::pair<int, int32_t> StreamOf(const InputEvent& e);
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& e, std::unordered_set<int32_t>& touched, std::unordered_set<int32_t>& pressed);

    Engine& engine;
    std::shared_ptr<IInputSource> source;
    std::shared_ptr<IClipboard> clipboard;
    mutable MemoryClipboard memoryClipboard;
    std::deque<InputEvent> pending;
    int hook = 0;

    std::vector<Touch> touches;
    Vec2 mousePosition, previousMouse, mouseDelta;
    std::array<bool, kMouseButtons> buttonDown{}, buttonHeld{}, buttonUp{};
    float wheel = 0;
    std::unordered_set<int32_t> keysDown, keysHeld, keysUp;
    std::string text;
    float keyboardHeight = 0;
};

}  // namespace engine
