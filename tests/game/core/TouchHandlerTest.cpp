/*
 * Plays scripted touches and mouse input against a small scene, one host step per scripted frame,
 * and compares the order of the hook calls with a table. The recording handler appends to the
 * file-wide `hooks` list, which the fixture empties once its scene is built, so a test should have
 * one fixture alive at a time. The screen points and the collider positions are chosen together:
 * moving one without the other changes what a press hits. The later tests reuse the same scene for
 * pointer queries and click effects.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Colliders.h"
#include "engine/scene/Scene.h"
#include "game/core/GameCamera.h"
#include "game/core/InteractionUtils.h"
#include "game/core/TouchHandler.h"
#include "game/core/UIPointerService.h"
#include "game/core/WorldRaycaster.h"
#include "tests/support/HeadlessHost.h"

using game::InteractionUtils;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Outlives each fixture, so it would carry calls from one case into the next without the clear()
// in TouchFixture.
std::vector<std::string> hooks;

class Recorder : public game::TouchHandler {
public:
    // Works once: the hook resets it, so the second request to drag is granted.
    bool refuseFirstDrag = false;

protected:
    void THPointerDown() override { hooks.push_back("down"); }
    void THBeforeDrag() override { hooks.push_back("beforeDrag"); }
    void THBeginDrag() override {
        hooks.push_back("beginDrag");
        if (refuseFirstDrag) {
            refuseFirstDrag = false;
            // Clearing isDrag inside this hook is how a handler refuses. No THDrag follows in that
            // frame, and the next movement starts again from THBeforeDrag.
            isDrag = false;
        }
    }
    void THDrag() override { hooks.push_back("drag"); }
    void THPointerUp() override { hooks.push_back("up"); }
    void THEndDrag() override { hooks.push_back("endDrag"); }
};

// The interface layer: one object that covers the top half of the screen.
class FakeUI : public game::UIPointerService {
public:
    engine::GameObject* panel = nullptr;
    int clickEffects = 0;
    bool IsPointerOverUI() override { return panelUnder(engine::Input::Current().MousePosition()); }
    std::vector<engine::GameObject*> RaycastUI(engine::Vec2 p) override {
        if (panelUnder(p)) return {panel};
        return {};
    }
    void ClickEffect() override { ++clickEffects; }
    // Screen y grows upwards, so ON_PANEL at 2000 is on the panel while ON_HANDLER at 1104 is not.
    // With no panel set, nothing is.
    bool panelUnder(engine::Vec2 p) const { return panel && p.y > 1800; }
};

// Screen points (1242 × 2208, 100 pixels a world unit, the camera at the origin).
constexpr engine::Vec2 ON_HANDLER{621, 1104};
// 150 pixels are the 1.5 units by which the child is shifted. The handler's own box spans x 421 to
// 821, so both lie under this point.
constexpr engine::Vec2 ON_CHILD{621 + 150, 1104};
// Inside the handler's box as well, but the cover lies nearer to the camera there.
constexpr engine::Vec2 ON_COVER{621 - 150, 1104};
constexpr engine::Vec2 ON_PANEL{621, 2000};
constexpr engine::Vec2 ELSEWHERE{100, 100};

// Input for one frame; Play applies it just before the step that reads it.
struct Frame {
    std::function<void(engine::InputInjector&)> input;
};
// The touch frames share id 1, so a case follows a single finger.
Frame Down(engine::Vec2 p) {
    return {[p](engine::InputInjector& in) { in.TouchDown(1, p); }};
}
Frame Move(engine::Vec2 p) {
    return {[p](engine::InputInjector& in) { in.TouchMove(1, p); }};
}
Frame Up() {
    return {[](engine::InputInjector& in) { in.TouchUp(1); }};
}
Frame Cancel() {
    return {[](engine::InputInjector& in) { in.TouchCancel(1); }};
}
Frame Idle() {
    // An empty function rather than none, since Play calls `input` without a check.
    return {[](engine::InputInjector&) {}};
}
Frame MouseAt(engine::Vec2 p) {
    return {[p](engine::InputInjector& in) { in.MouseMove(p); }};
}
Frame MouseDown(engine::Vec2 p) {
    return {[p](engine::InputInjector& in) {
        // Move first, so the button goes down at `p` and not at the previous position.
        in.MouseMove(p);
        in.MouseDown(0);
    }};
}
Frame MouseUp() {
    return {[](engine::InputInjector& in) { in.MouseUp(0); }};
}

struct TouchCase {
    const char* name;
    std::vector<Frame> frames;
    std::vector<std::string> expected;
    bool refuseFirstDrag = false;
    friend std::ostream& operator<<(std::ostream& os, const TouchCase& c) { return os << c.name; }
};

class TouchFixture {
public:
    TouchFixture() {
        auto& cameraObject = host.Scene().CreateObject("MainCamera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        // Half the view height in world units: 2208 / 2 / 100 = 11.04, which gives the 100 pixels
        // a unit.
        camera.orthographicSize = 11.04f;
        game::GameCamera::mainCamera = &camera;
        // World colliders take hits only through this component; a test below switches it off to
        // show that.
        cameraObject.AddComponent<game::WorldRaycaster>();

        auto& object = host.Scene().CreateObject("Handler");
        object.AddComponent<engine::BoxCollider2D>().size = {4, 2};
        handler = &object.AddComponent<Recorder>();
        auto& child = object.CreateChild("Child");
        // z -1 is nearer to the camera at z -10 than the handler at z 0, so the child is hit
        // first.
        child.GetTransform().SetLocalPosition({1.5f, 0, -1});
        child.AddComponent<engine::BoxCollider2D>().size = {1, 1};
        // A separate root object, not a child, which is why a press on it is kept from the
        // handler.
        auto& cover = host.Scene().CreateObject("Cover");
        cover.GetTransform().SetLocalPosition({-1.5f, 0, -1});
        cover.AddComponent<engine::BoxCollider2D>().size = {1, 1};

        ui = std::make_shared<FakeUI>();
        ui->panel = &host.Scene().CreateObject("Panel");
        game::UIPointerService::Register(ui);
        hooks.clear();
    }
    void Play(const std::vector<Frame>& frames) {
        for (const auto& frame : frames) {
            frame.input(host.InputInjector());
            host.Step();
        }
    }

    testsupport::HeadlessHost host;
    Recorder* handler = nullptr;
    std::shared_ptr<FakeUI> ui;
};

class TouchHandlerTest : public testing::TestWithParam<TouchCase> {};

TEST_P(TouchHandlerTest, HooksFollowTheFirstTouchOrTheLeftButton) {
    TouchFixture fixture;
    fixture.handler->refuseFirstDrag = GetParam().refuseFirstDrag;
    fixture.Play(GetParam().frames);
    EXPECT_THAT(hooks, ElementsAreArray(GetParam().expected));
    // Holds for the cancelled case too, because its second touch is released.
    EXPECT_FALSE(fixture.handler->inTouch);
}

// The first movement runs beforeDrag, beginDrag and drag in one frame; later ones run drag alone,
// and a frame without movement runs nothing. A release calls up, then endDrag only if a drag was
// under way. In the cancelled case the second press never moves, so its release gives "up" without
// "endDrag".
INSTANTIATE_TEST_SUITE_P(
    Rules, TouchHandlerTest,
    testing::Values(
        TouchCase{"TapWithoutMovement", {Down(ON_HANDLER), Idle(), Up()}, {"down", "up"}},
        TouchCase{"PressMoveMoveRelease",
                  {Down(ON_HANDLER), Move({630, 1104}), Move({640, 1104}), Up()},
                  {"down", "beforeDrag", "beginDrag", "drag", "drag", "up", "endDrag"}},
        TouchCase{"APressOnAChildIsNotBlocked", {Down(ON_CHILD), Up()}, {"down", "up"}},
        TouchCase{"APressUnderAnotherObjectCallsNothingToItsEnd", {Down(ON_COVER), Move({480, 1104}), Up()}, {}},
        TouchCase{"APressUnderTheInterfaceCallsNothing", {Down(ON_PANEL), Move({621, 2010}), Up()}, {}},
        TouchCase{"ARefusedDragIsAskedAgainOnTheNextMovement",
                  {Down(ON_HANDLER), Move({630, 1104}), Move({640, 1104}), Up()},
                  {"down", "beforeDrag", "beginDrag", "beforeDrag", "beginDrag", "drag", "up", "endDrag"},
                  true},
        TouchCase{"ACancelledTouchChangesNothingUntilTheNextBegin",
                  {Down(ON_HANDLER), Move({630, 1104}), Cancel(), Down(ON_HANDLER), Up()},
                  {"down", "beforeDrag", "beginDrag", "drag", "down", "up"}},
        TouchCase{"TheLeftButtonWithoutTouches",
                  {MouseDown(ON_HANDLER), MouseAt({630, 1104}), Idle(), MouseUp()},
                  {"down", "beforeDrag", "beginDrag", "drag", "up", "endDrag"}},
        // A press where nothing takes hits is not blocked either.
        TouchCase{"WithATouchDownTheMouseIsNotRead",
                  {Down(ELSEWHERE), MouseDown(ON_HANDLER), MouseUp(), Up()},
                  {"down", "up"}}));

TEST(InteractionUtilsTest, ThePointerIsOverAnObjectWhenTheInterfaceOrAWorldColliderTakesIt) {
    TouchFixture fixture;
    auto& input = fixture.host.InputInjector();
    const auto at = [&](engine::Vec2 p) {
        input.MouseMove(p);
        // The step is needed for the injected position to become the current one.
        fixture.host.Step();
        return InteractionUtils::IsPointerOverObject();
    };
    EXPECT_TRUE(at(ON_PANEL));
    EXPECT_TRUE(at(ON_HANDLER));
    EXPECT_FALSE(at(ELSEWHERE));

    // Topmost first: the interface, then world objects nearest first.
    auto hits = InteractionUtils::RaycastAll(ON_CHILD);
    // ON_CHILD is below the panel, so the interface adds no entry; the child at z -1 comes before
    // the handler at z 0.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->Name(), "Child");
    EXPECT_EQ(hits[1]->Name(), "Handler");

    // World objects take no hits while no scene component asks for them.
    game::GameCamera::mainCamera->GetComponent<game::WorldRaycaster>()->SetEnabled(false);
    EXPECT_FALSE(at(ON_HANDLER));
}

TEST(GlobalTouchTest, APressOnItsObjectShowsOneClickEffect) {
    TouchFixture fixture;
    auto& object = fixture.host.Scene().CreateObject("Button");
    object.GetTransform().SetLocalPosition({0, -5, 0});
    object.AddComponent<engine::BoxCollider2D>().size = {2, 2};
    object.AddComponent<game::GlobalTouch>();
    // The object at y -5 is centred on pixel 1104 - 500 = 604. The touch and the mouse press on it
    // count one effect each; holding, releasing and the press elsewhere add none.
    fixture.Play({Down({621, 604}), Idle(), Up(), Down(ELSEWHERE), Up(), MouseDown({621, 604}), MouseUp()});
    EXPECT_EQ(fixture.ui->clickEffects, 2);
}

}  // namespace
