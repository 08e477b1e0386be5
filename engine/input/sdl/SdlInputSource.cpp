/*
 * Drains SDL's event queue into engine input events and keeps the window and application state
 * that a host asks for. Collect does the main work: mouse, touch, key and text events go to the
 * output queue, while quit, resize and background changes are stored in members. TakeResize and
 * TakePause hand out a stored change once and clear it, so of several changes between two calls
 * only the latest is seen. The clipboard class works through SDL until a write fails, and from
 * then on reads its own copy.
 */
#include "engine/input/sdl/SdlInputSource.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Window height in pixels for flipping y; 0 when the window is unknown.
int WindowHeight(uint32_t windowId, int& width) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) {
        width = 0;
        return 0;
    }
    int h = 0;
    SDL_GetWindowSize(w, &width, &h);
    return h;
}

InputEvent Event(InputEvent::Kind kind, int32_t id, Vec2 position = {}, float value = 0, std::string text = {}) {
    return InputEvent{kind, id, position, value, std::move(text)};
}

// In a window 600 high, an SDL y of 100 becomes 500. For an unknown window the height is 0 and the
// result is -100.
Vec2 Flip(uint32_t windowId, int x, int y) {
    int width = 0;
    int height = WindowHeight(windowId, width);
    return {static_cast<float>(x), static_cast<float>(height - y)};
}
}  // namespace

SdlInputSource::SdlInputSource() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL counts the initialisations of a subsystem, so the destructor's quit gives back this one
    // without ending events for other users.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) LogError("SDL events: {}", SDL_GetError());
    // SDL delivers SDL_TEXTINPUT events only while text input is started.
    SDL_StartTextInput();
}

SdlInputSource::~SdlInputSource() {
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::optional<std::pair<int, int>> SdlInputSource::TakeResize() {
    auto r = resized;
    resized.reset();
    return r;
}

std::optional<bool> SdlInputSource::TakePause() {
    auto change = pauseChange;
    pauseChange.reset();
    return change;
}

// Records changes only. Minimising and then losing focus gives a single true; restoring the window
// alone reports nothing while unfocused still holds, and regaining focus then gives false.
void SdlInputSource::NotePause() {
    const bool paused = minimised || unfocused || background;
    if (paused == reportedPause) return;
    reportedPause = paused;
    pauseChange = paused;
}

KeyCode SdlInputSource::MapKey(int32_t key) {
    switch (key) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        default: break;
    }
    // The range is checked before the cast, which would cut a large SDL code down to an unrelated
    // character. Space (32) and Delete (127) lie just outside it and are handled by the switch.
    if (key > 32 && key < 127) return KeyOf(static_cast<char>(key));  // printable keys by their character
    return KeyCode::None;
}

// Without create, an unknown finger gives -1 and Collect drops its event, so a motion or lift with
// no recorded down does not claim an id.
int32_t SdlInputSource::FingerId(int64_t sdlFinger, bool create) {
    if (auto it = fingers.find(sdlFinger); it != fingers.end()) return it->second;
    if (!create) return -1;
    auto taken = [&](int32_t id) {
        for (const auto& entry : fingers)
            if (entry.second == id) return true;
        return false;
    };
    // With ids 0 and 2 in use, the next finger gets 1.
    int32_t id = 0;
    while (taken(id)) ++id;
    fingers[sdlFinger] = id;
    return id;
}

void SdlInputSource::Collect(std::deque<InputEvent>& out) {
    using K = InputEvent::Kind;
    SDL_Event e;
    // SDL_PollEvent also pumps the platform's events, so Collect belongs on the thread that set up
    // SDL's video.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED: resized = std::make_pair(e.window.data1, e.window.data2); break;
                    case SDL_WINDOWEVENT_CLOSE: quit = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimised = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: minimised = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: unfocused = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: unfocused = false; break;
                    default: break;
                }
                NotePause();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background = true;
                NotePause();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                background = false;
                NotePause();
                break;
            case SDL_MOUSEMOTION:
                out.push_back(Event(K::MouseMove, 0, Flip(e.motion.windowID, e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                  : e.button.button == SDL_BUTTON_MIDDLE  ? 2
                                                                                                          : -1;
                if (button < 0) break;
                // The button event carries no position, so a move goes first to put the mouse
                // where the click happened, even if no motion event came before it.
                out.push_back(Event(K::MouseMove, 0, Flip(e.button.windowID, e.button.x, e.button.y)));
                out.push_back(Event(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, button));
                break;
            }
            case SDL_MOUSEWHEEL: {
                float steps = static_cast<float>(e.wheel.y);
                // A flipped wheel reports the opposite sign; negating it gives the same direction
                // on every setup, so a flipped -1 counts as 1 step.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                out.push_back(Event(K::Wheel, 0, {}, steps));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int width = 0;
                int height = WindowHeight(e.tfinger.windowID, width);
                // SDL gives finger positions as fractions of the window from the top-left: (0.25,
                // 0.25) in an 800 by 600 window becomes (200, 450).
                Vec2 at{e.tfinger.x * static_cast<float>(width), (1 - e.tfinger.y) * static_cast<float>(height)};
                int32_t id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                K kind = e.type == SDL_FINGERDOWN ? K::TouchDown
                         : e.type == SDL_FINGERUP ? K::TouchUp
                                                  : K::TouchMove;
                out.push_back(Event(kind, id, at));
                // The id is freed once the up is queued. A new finger may take it within the same
                // poll; Input then holds that down back until the old touch is gone.
                if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key gives one KeyDown; its repeated characters still arrive as text
                // events.
                if (e.key.repeat) break;
                KeyCode key = MapKey(e.key.keysym.sym);
                if (key == KeyCode::None) break;
                out.push_back(Event(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, static_cast<int32_t>(key)));
                break;
            }
            case SDL_TEXTINPUT: out.push_back(Event(K::Text, 0, {}, 0, e.text.text)); break;
            default: break;
        }
    }
}

std::string SdlClipboard::GetText() const {
    if (inMemory) return fallback;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned string, so it is copied first and then released with SDL's own
    // free.
    SDL_free(text);
    return out;
}

void SdlClipboard::SetText(const std::string& utf8) {
    // Stored before SDL is tried, so GetText has the text if this very call fails.
    fallback = utf8;
    if (SDL_SetClipboardText(utf8.c_str()) != 0) {
        if (!inMemory) LogInfo("clipboard kept in memory: {}", SDL_GetError());
        // Nothing resets this flag: later writes still try SDL, but reads stay with fallback and
        // the message is logged once.
        inMemory = true;
    }
}

}  // namespace engine
