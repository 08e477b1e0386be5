/*
 * Sends touches and mouse input through the event system and checks who receives them, by the
 * names collected in Scene2::clicks or in a Recorder's log. The cases cover draw order, hit
 * filters, canvas groups, masks, world colliders, pointer queries and drags. Positions passed to
 * Touch are screen pixels with {621, 1104} as the centre, while boxes are placed relative to their
 * parent's centre. The logs grow through a test, so an expected list also proves that the touches
 * missing from it clicked nothing.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Colliders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HitFilter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// Records the pointer events it receives, by name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Must be set before the first event arrives, since Note writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(GetGameObject().Name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// The host is declared before the driver because members are built in that order and the driver
// needs it. The listeners keep a pointer to this object, so it must stay where it was created.
struct Scene2 {
    HeadlessHost host;
    UiDriver ui{host};
    std::vector<std::string> clicks;

    Button& AddButton(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = ui.Box(name, parent, at, size);
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        // The name is captured by value because the parameter is gone by the time a click arrives.
        b.onClick.Add([this, name] { clicks.push_back(name); });
        return b;
    }
};
}  // namespace

TEST(EventSystemTest, TopmostWidgetTakesTheClick) {
    Scene2 s;
    GameObject& low = s.ui.Canvas("low", 0);
    // The high canvas has the larger sorting order, but its button is added before the one on the
    // low canvas, so creation order alone would give the wrong winner.
    GameObject& high = s.ui.Canvas("high", 5);
    s.AddButton(high, "onTop", {0, 0}, {200, 200});
    s.AddButton(low, "below", {0, 0}, {400, 400});
    GameObject& sibling = s.ui.Box("holder", low, {300, 0}, {400, 400});
    s.AddButton(sibling, "first", {0, 0}, {100, 100});
    s.AddButton(sibling, "second", {0, 0}, {100, 100});  // later sibling: drawn above

    s.ui.Touch({621, 1104});              // inside both canvases' buttons
    // "onTop" reaches 100 pixels from the centre and "below" 200, so 180 hits just the latter. The
    // holder also covers this point and must not take the click.
    s.ui.Touch({621 + 180, 1104});        // outside "onTop", inside "below"
    // "below" ends at 200, and both siblings span 250 to 350, so order within the parent decides.
    s.ui.Touch({621 + 300, 1104});        // the two siblings overlap
    s.ui.Touch({10, 10});                 // nothing there
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"onTop", "below", "second"}));

    // Raising the low canvas puts its button on top.
    low.GetComponent<Canvas>()->sortingOrder = 10;
    s.ui.Touch({621, 1104});
    EXPECT_EQ(s.clicks.back(), "below");
}

TEST(EventSystemTest, HitFilterPassesTouchesOnlyInsideItsHole) {
    Scene2 s;
    GameObject& canvas = s.ui.Canvas("windows", 0);
    s.AddButton(canvas, "left", {-300, 0}, {200, 200});
    s.AddButton(canvas, "right", {300, 0}, {200, 200});
    GameObject& overlayCanvas = s.ui.Canvas("guide", 100);
    // Anchors at the corners with no size difference stretch the overlay over the whole canvas, so
    // it covers both buttons.
    GameObject& overlay = s.ui.Rect("overlay", overlayCanvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    overlay.AddComponent<Image>().color = Color{0, 0, 0, 0.5f};
    auto& filter = overlay.AddComponent<HoleRaycastFilter>();
    GameObject& rightButton = *canvas.FindChild("right");
    // The hole follows the rectangle of a button that lives on another canvas.
    filter.holeTarget = Ref<RectTransform>(RectOf(rightButton));

    s.ui.Touch(UiDriver::Centre(*canvas.FindChild("left")));  // blocked by the overlay
    s.ui.Touch(UiDriver::Centre(rightButton));                 // through the hole
    EXPECT_EQ(s.clicks, std::vector<std::string>{"right"});
    // The blocked touch is not merely lost: the overlay itself is reported as the hit.
    EXPECT_TRUE(s.host.UI().Events().RaycastUI(UiDriver::Centre(*canvas.FindChild("left"))).gameObject.Get() == &overlay);

    // A hole given in screen pixels works the same; an empty hole passes nothing.
    filter.holeTarget.Reset();
    // The button's world rectangle can be used directly as screen pixels on this canvas. The hole
    // is now over the left button, so the following touch on the right one is blocked.
    filter.hole = RectOf(*canvas.FindChild("left"))->WorldRect();
    s.ui.Touch(UiDriver::Centre(*canvas.FindChild("left")));
    s.ui.Touch(UiDriver::Centre(rightButton));
    filter.hole = {};
    s.ui.Touch(UiDriver::Centre(*canvas.FindChild("left")));
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"right", "left"}));
}

TEST(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsHidesItsSubtree) {
    Scene2 s;
    GameObject& canvas = s.ui.Canvas();
    s.AddButton(canvas, "back", {0, 0}, {600, 600});
    GameObject& popup = s.ui.Box("popup", canvas, {0, 0}, {400, 400});
    s.AddButton(popup, "front", {0, 0}, {300, 300});
    auto& group = popup.AddComponent<CanvasGroup>();

    s.ui.Touch({621, 1104});
    group.blocksRaycasts = false;
    // The popup's button no longer takes the hit, so the same point reaches "back" underneath.
    s.ui.Touch({621, 1104});  // passes through the whole popup
    group.blocksRaycasts = true;
    group.interactable = false;
    // Nothing is added by this touch: a group that is not interactable still blocks, so "back"
    // must not receive the click either.
    s.ui.Touch({621, 1104});  // hit, but the button does not react
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"front", "back"}));

    // A nested group that ignores its parents starts afresh.
    group.blocksRaycasts = false;
    group.interactable = true;
    GameObject& inner = *popup.FindChild("front");
    // The parent group still lets raycasts through, but this group cuts the chain and its own
    // defaults apply, so the button can be hit again.
    inner.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    s.ui.Touch({621, 1104});
    EXPECT_EQ(s.clicks.back(), "front");
}

TEST(EventSystemTest, MasksDisabledCanvasesAndInactiveObjectsTakeNoHits) {
    Scene2 s;
    GameObject& canvas = s.ui.Canvas();
    s.AddButton(canvas, "back", {0, 0}, {1000, 1000});
    GameObject& viewport = s.ui.Box("viewport", canvas, {0, 0}, {200, 200});
    viewport.AddComponent<RectMask2D>();
    s.AddButton(viewport, "wide", {0, 0}, {800, 100});

    s.ui.Touch({621, 1104});        // inside the mask
    // The button reaches 400 pixels from the centre but the mask only 100. At 300 the button is
    // clipped, and the touch falls to "back", which reaches 500.
    s.ui.Touch({621 + 300, 1104});  // on the wide button, but clipped away
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"wide", "back"}));

    GameObject& top = s.ui.Canvas("top", 50);
    s.AddButton(top, "cover", {0, 0}, {1000, 1000});
    // A disabled canvas takes no hits even though its button is active; further down, the canvas
    // is on again and the button itself is inactive. Both touches must reach "back".
    top.GetComponent<Canvas>()->SetEnabled(false);
    s.ui.Touch({621 + 300, 1104});
    top.GetComponent<Canvas>()->SetEnabled(true);
    top.FindChild("cover")->SetActive(false);
    s.ui.Touch({621 + 300, 1104});
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"wide", "back", "back", "back"}));
}

TEST(EventSystemTest, WorldCollidersTakeWhatTheInterfaceLeavesThroughTheMainCamera) {
    Scene2 s;
    auto& scene = s.host.Scene();
    GameObject& cam = scene.CreateObject("camera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    // Half the view height is 11.04 units, so 22.08 units span 2208 pixels. The building at x = 2
    // therefore appears 200 pixels right of the centre.
    camera.orthographicSize = 11.04f;  // 100 pixels per unit on the design screen
    camera.MakeMain();
    std::vector<std::string> log;
    GameObject& building = scene.CreateObject("building");
    building.GetTransform().SetLocalPosition({2, 0, 0});
    building.AddComponent<BoxCollider2D>().size = {1, 1};
    building.AddComponent<Recorder>().log = &log;
    GameObject& canvas = s.ui.Canvas();
    s.AddButton(canvas, "panel", {0, 0}, {100, 100});

    s.ui.Touch({621 + 200, 1104});  // over the building, but the camera casts no rays yet
    // A collider and a main camera are not enough; the raycaster added next is what makes world
    // objects receive touches.
    EXPECT_TRUE(log.empty());
    auto& caster = cam.AddComponent<Physics2DRaycaster>();
    s.ui.Touch({621 + 200, 1104});
    EXPECT_EQ(log, (std::vector<std::string>{"building:down", "building:up", "building:click"}));
    s.host.InputInjector().TouchDown(0, {621 + 200, 1104});
    s.host.Step();
    // The touch is held down on the building, and a hit in the world must not count as being over
    // the interface.
    EXPECT_FALSE(s.host.UI().Events().IsPointerOverUI());
    s.host.InputInjector().TouchUp(0);
    s.host.Step();

    // The held touch above was logged too, so the log is emptied before the next check.
    log.clear();
    s.ui.Touch({621, 1104});  // the interface is above the world
    EXPECT_EQ(s.clicks, std::vector<std::string>{"panel"});
    EXPECT_TRUE(log.empty());
    caster.SetEnabled(false);
    // With the raycaster off, the point over the building yields no hit at all, the panel being
    // 200 pixels away.
    EXPECT_TRUE(s.host.UI().Events().RaycastAll({621 + 200, 1104}).empty());
}

TEST(EventSystemTest, IsPointerOverUIFollowsTheMouseAndTheTouches) {
    Scene2 s;
    GameObject& canvas = s.ui.Canvas();
    s.AddButton(canvas, "panel", {0, 0}, {100, 100});
    auto& events = s.host.UI().Events();
    s.host.InputInjector().MouseMove({621, 1104});
    s.host.Step();
    EXPECT_TRUE(events.IsPointerOverUI());
    s.host.InputInjector().MouseMove({10, 10});
    s.host.Step();
    EXPECT_FALSE(events.IsPointerOverUI());
    s.host.InputInjector().TouchDown(3, {621, 1104});
    s.host.Step();
    EXPECT_TRUE(events.IsPointerOverUI());  // touches count while there are touches
    EXPECT_TRUE(events.IsPointerOverUI(3));
    // The mouse still rests at {10, 10}, so asking for it by id gives false while the touch is on
    // the panel.
    EXPECT_FALSE(events.IsPointerOverUI(PointerEventData::kMouseLeft));
}

TEST(EventSystemTest, DragKeepsThePointerAndTakesTheClickFromThePress) {
    Scene2 s;
    std::vector<std::string> log;
    GameObject& canvas = s.ui.Canvas();
    GameObject& list = s.ui.Box("list", canvas, {0, 0}, {600, 600});
    list.AddComponent<Image>();
    list.AddComponent<Recorder>().log = &log;
    Button& cell = s.AddButton(list, "cell", {0, 0}, {200, 100});
    (void)cell;

    // A press on the cell that moves less than the threshold still clicks it.
    s.ui.Drag({621, 1104}, {626, 1104}, 2);
    EXPECT_EQ(s.clicks, std::vector<std::string>{"cell"});
    // The list's Recorder handles presses as well, but the cell's button took this one, so nothing
    // reaches the list.
    EXPECT_EQ(log, (std::vector<std::string>{}));

    // A longer move drags the list, far outside it too; the cell gets no click.
    s.host.InputInjector().TouchDown(0, {621, 1104});
    s.host.Step();
    // A move of 100 pixels passes the threshold. The cell does not handle drags, so the list above
    // it in the hierarchy captures the pointer.
    s.host.InputInjector().TouchMove(0, {621, 1204});
    s.host.Step();
    EXPECT_EQ(s.host.UI().Events().CapturedObject(0), &list);
    s.host.InputInjector().TouchMove(0, {621, 2100});  // far outside the list
    s.host.Step();
    s.host.InputInjector().TouchUp(0);
    s.host.Step();
    EXPECT_EQ(s.clicks, std::vector<std::string>{"cell"});
    // The first move gives both begin and drag, the second a drag although the pointer has left
    // the list, and the release gives the end. No up or click is sent to the list, which never got
    // the press.
    EXPECT_EQ(log, (std::vector<std::string>{"list:begin", "list:drag", "list:drag", "list:end"}));
    EXPECT_EQ(s.host.UI().Events().CapturedObject(0), nullptr);
}

TEST(EventSystemTest, ReleaseAwayFromThePressClicksNothingAndOtherButtonsDoNotClick) {
    Scene2 s;
    GameObject& canvas = s.ui.Canvas();
    s.AddButton(canvas, "a", {-200, 0}, {100, 100});
    s.AddButton(canvas, "b", {200, 0}, {100, 100});
    // The distance between the buttons is 400 pixels and would otherwise start a drag; the huge
    // threshold leaves the release position as the sole reason for no click.
    s.host.UI().Events().dragThreshold = 1e6f;  // no drag: just a press that wanders
    s.ui.Drag({621 - 200, 1104}, {621 + 200, 1104}, 3);
    EXPECT_TRUE(s.clicks.empty());

    s.host.InputInjector().MouseMove({621 - 200, 1104});
    // The right button is pressed and released on "a" without a click; the left one then clicks at
    // the same place, which shows that the position was right.
    s.host.InputInjector().MouseDown(1);  // right button
    s.host.Step();
    s.host.InputInjector().MouseUp(1);
    s.host.Step();
    EXPECT_TRUE(s.clicks.empty());
    s.host.InputInjector().MouseDown(0);
    s.host.Step();
    s.host.InputInjector().MouseUp(0);
    s.host.Step();
    EXPECT_EQ(s.clicks, std::vector<std::string>{"a"});
}
