/*
 * Queues touches, mouse, keys and text through the host's injector, runs single frames and checks
 * what Input then reports. Injected events take effect at the next Step, so the tests inject
 * first, step, then read. A further Step with nothing injected shows which values last one frame
 * and which ones hold. The first test reads from inside a component's Update, the others after the
 * step has returned.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessHost.h"

using namespace engine;

namespace {

// Records in its Update what the frame's input says.
class Probe : public Component {
public:
    // Starts at -1 so that an Update that did not run differs from a frame without touches, which
    // gives 0.
    int touchCount = -1;
    std::optional<Touch> first;
    bool mouseDown = false, mouseHeld = false, mouseUp = false;
    bool keyDown = false;
    std::string typed;

protected:
    void Update() override {
        // Taken from the static lookup, not from the fixture's reference, so the test also covers
        // that Current() is the input injected into.
        Input& in = Input::Current();
        touchCount = in.TouchCount();
        first = in.GetTouch(0);
        mouseDown = in.GetMouseButtonDown(0);
        mouseHeld = in.GetMouseButton(0);
        mouseUp = in.GetMouseButtonUp(0);
        keyDown = in.GetKeyDown(KeyCode::Escape);
        typed = in.InputString();
    }
};

class InputTest : public ::testing::Test {
protected:
    testsupport::HeadlessHost host;
    // Both references point into host, which must stay declared above them because members are
    // initialised in that order.
    InputInjector& inject = host.InputInjector();
    Input& input = host.Input();
};

TEST_F(InputTest, InjectedInputIsSeenByAComponentInTheSameFrame) {
    auto& probe = host.Scene().CreateObject("probe").AddComponent<Probe>();
    inject.TouchDown(7, {100, 200});
    inject.MouseDown(0);
    inject.KeyDown(KeyCode::Escape);
    inject.Type("好a");
    host.Step();
    EXPECT_EQ(probe.touchCount, 1);
    ASSERT_TRUE(probe.first);
    EXPECT_EQ(probe.first->fingerId, 7);
    EXPECT_EQ(probe.first->phase, TouchPhase::Began);
    EXPECT_TRUE(probe.mouseDown);
    EXPECT_TRUE(probe.keyDown);
    EXPECT_EQ(probe.typed, "好a");

    host.Step();
    EXPECT_EQ(probe.first->phase, TouchPhase::Stationary);
    EXPECT_FALSE(probe.mouseDown);
    EXPECT_TRUE(probe.mouseHeld);
    EXPECT_FALSE(probe.keyDown);
    EXPECT_EQ(probe.typed, "");
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    inject.TouchDown(1, {10, 10});
    host.Step();
    inject.TouchDown(2, {50, 50});
    inject.TouchMove(1, {12, 15});
    inject.TouchMove(1, {20, 30});  // two moves in one frame add up
    host.Step();
    ASSERT_EQ(input.TouchCount(), 2);
    auto one = input.FindTouch(1);
    EXPECT_EQ(one->phase, TouchPhase::Moved);
    EXPECT_EQ(one->position, Vec2(20, 30));
    // Measured from the last frame's position: (20, 30) − (10, 10) = (10, 20).
    EXPECT_EQ(one->deltaPosition, Vec2(10, 20));
    // GetTouch takes an index and FindTouch a finger id: index 1 is finger 2, which landed this
    // frame.
    EXPECT_EQ(input.GetTouch(1)->phase, TouchPhase::Began);
    EXPECT_FALSE(input.GetTouch(2));
    EXPECT_FALSE(input.GetTouch(-1));

    inject.TouchUp(1);
    inject.TouchCancel(2);
    host.Step();
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(2)->phase, TouchPhase::Canceled);
    // A touch that ended or was cancelled is reported for one frame, then dropped.
    host.Step();
    EXPECT_EQ(input.TouchCount(), 0);

    // Moves and ups of fingers that are not down mean nothing.
    inject.TouchMove(9, {1, 1});
    inject.TouchUp(9);
    host.Step();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, APressAndReleaseBetweenFramesIsNotLost) {
    inject.TouchDown(3, {5, 5});
    inject.TouchUp(3);
    inject.MouseDown(0);
    inject.MouseUp(0);
    inject.KeyDown(KeyCode::Return);
    inject.KeyUp(KeyCode::Return);
    host.Step();
    // Both halves were queued before one step: the press shows now and the release waits for the
    // next frame.
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
    host.Step();
    EXPECT_EQ(input.FindTouch(3)->phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(input.GetKey(KeyCode::Return));
    host.Step();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseWheelKeysAndKeyboardHeight) {
    inject.MouseMove({100, 100});
    // Settles the pointer at (100, 100), so the next delta has a known start: (130 − 100, 90 −
    // 100).
    host.Step();
    inject.MouseMove({130, 90});
    inject.Wheel(1.5f);
    inject.Wheel(-0.5f);
    inject.KeyDown(KeyOf('A'));
    inject.SetKeyboardHeight(700);
    inject.MouseDown(7);  // no such button: ignored
    host.Step();
    EXPECT_EQ(input.MousePosition(), Vec2(130, 90));
    EXPECT_EQ(input.MouseDelta(), Vec2(30, -10));
    EXPECT_FLOAT_EQ(input.MouseWheel(), 1.0f);
    // 97 is 'a': KeyOf folds case, so 'A' and 'a' are one key.
    EXPECT_TRUE(input.GetKeyDown(KeyCode(97)));
    EXPECT_TRUE(input.GetKey(KeyOf('a')));
    EXPECT_FALSE(input.GetMouseButton(7));
    EXPECT_FLOAT_EQ(input.KeyboardHeight(), 700);
    host.Step();
    EXPECT_EQ(input.MouseDelta(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(input.MouseWheel(), 0);
    EXPECT_FALSE(input.GetKeyDown(KeyOf('a')));
    EXPECT_TRUE(input.GetKey(KeyOf('a')));
    EXPECT_FLOAT_EQ(input.KeyboardHeight(), 700);  // stays until told otherwise
}

}  // namespace
