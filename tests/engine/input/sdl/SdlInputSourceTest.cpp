/*
 * Pushes hand-built events into SDL's queue and checks the engine events, quit flag and pause
 * changes that SdlInputSource makes of them. The fixture opens a hidden window on SDL's dummy
 * video driver, so no display is needed. Quit and pause are state of the source that changes as
 * events are collected, so Collect has to run before QuitRequested or TakePause is asked.
 */
#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <optional>

#include <gtest/gtest.h>

#include "engine/input/sdl/SdlInputSource.h"

using namespace engine;

namespace {
class SdlInputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its video driver during initialisation, so this must be set first.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("t", 0, 0, 400, 800, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        source = std::make_unique<SdlInputSource>();
        // Opening a window can queue events of its own; emptying the queue here leaves a test with
        // just what it pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The source goes while SDL and the window still exist. The window is null if SetUp
        // stopped before creating it.
        source.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::deque<InputEvent> Collect() {
        std::deque<InputEvent> out;
        source->Collect(out);
        return out;
    }
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlInputSource> source;
};
}  // namespace

TEST_F(SdlInputSourceTest, MouseTouchKeysAndTextBecomeEngineEventsWithYUp) {
    Uint32 id = SDL_GetWindowID(window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 700;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = id;
    e.tfinger.fingerId = 987654321;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&e);
    e.key.keysym.sym = SDLK_F12;  // not a key the engine names: dropped
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "好", sizeof e.text.text);
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -2;
    SDL_PushEvent(&e);

    auto events = Collect();
    using K = InputEvent::Kind;
    // Six SDL events went in and six came out, but not one for one: the button press gives a move
    // and a press, and F12 gives nothing.
    ASSERT_EQ(events.size(), 6u);
    // The move comes before the press, so the pointer is already in place when the button goes
    // down.
    EXPECT_EQ(events[0].kind, K::MouseMove);
    EXPECT_EQ(events[0].position, (Vec2{10, 100}));  // 800 − 700
    EXPECT_EQ(events[1].kind, K::MouseDown);
    EXPECT_EQ(events[1].id, 0);
    EXPECT_EQ(events[2].kind, K::TouchDown);
    EXPECT_EQ(events[2].id, 0);  // a small finger id
    // SDL gives finger positions as fractions from the top left: 0.5 × 400 = 200 and 800 − 0.25 ×
    // 800 = 600.
    EXPECT_EQ(events[2].position, (Vec2{200, 600}));
    EXPECT_EQ(events[3].kind, K::KeyDown);
    EXPECT_EQ(events[3].id, static_cast<int32_t>(KeyCode::Return));
    EXPECT_EQ(events[4].text, "好");
    EXPECT_EQ(events[5].value, -2);

    EXPECT_EQ(SdlInputSource::MapKey('A'), KeyOf('a'));
    EXPECT_EQ(SdlInputSource::MapKey(SDLK_BACKQUOTE), KeyCode::BackQuote);
}

TEST_F(SdlInputSourceTest, QuitAndClipboard) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Collect();
    EXPECT_TRUE(source->QuitRequested());

    SdlClipboard clipboard;
    clipboard.SetText("玩家 10086");
    EXPECT_EQ(clipboard.GetText(), "玩家 10086");  // the desktop's, or kept in memory without one
}

// The program is in the background while its window is minimised or without the focus, or
// while the platform says so; each change is told once, however many causes overlap.
TEST_F(SdlInputSourceTest, AMinimisedOrUnfocusedWindowPutsTheProgramInTheBackgroundUntilItComesBack) {
    const Uint32 id = SDL_GetWindowID(window);
    // Sends one event, collects it and returns the change: true on entering the background, false
    // on leaving it, empty if nothing changed.
    auto push = [&](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.windowID = id;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        Collect();
        return source->TakePause();
    };
    struct Case {
        const char* what;
        Uint32 type;
        Uint8 windowEvent;
        std::optional<bool> told;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"then minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, std::nullopt},
        {"restored, still unfocused", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, std::nullopt},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"a resize", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED, std::nullopt},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {"the platform's background", SDL_APP_DIDENTERBACKGROUND, 0, true},
        {"the platform's foreground", SDL_APP_DIDENTERFOREGROUND, 0, false},
    };
    // The rows share one source and build on each other, so their order matters. Losing focus
    // tells true; minimising adds a second cause and restoring removes it, both silently;
    // regaining focus clears the last cause and tells false.
    for (const Case& c : cases) EXPECT_EQ(push(c.type, c.windowEvent), c.told) << c.what;
    // This checks that the optional is empty, not that it holds false.
    EXPECT_FALSE(source->TakePause());  // told once
}
