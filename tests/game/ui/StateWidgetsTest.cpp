/*
 * Drives state holders, the buttons that show their look through them and the group that keeps one
 * button picked, and reads the results back from the holder index, the selection flags and the
 * recorded events. A press travels from the injected touch to the button, which moves its holder
 * to another state, and on to the group, which updates its members. Input sent through the host
 * takes effect when a frame is stepped, so those tests step before they check. Most holders here
 * have states without properties, because only the index matters there.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/TemplateReader.h"
#include "engine/ui/Image.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/SpriteStateButton.h"
#include "game/ui/StateButton.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIWidgets.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace game;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// A holder whose state k shows marker k alone: states that each activate one object.
CompositeStateHolder& MarkerHolder(GameObject& on, std::vector<GameObject*> markers) {
    // Each state writes every marker, not just its own, so entering it gives the same picture
    // whatever came before. With three markers, state 1 switches the first off, the second on and
    // the third off.
    auto& holder = on.AddComponent<CompositeStateHolder>();
    for (size_t k = 0; k < markers.size(); ++k) {
        CompositeState state;
        for (size_t m = 0; m < markers.size(); ++m) {
            PropertySetter p;
            p.targetType = PropertyTargetType::ObjectActive;
            p.objectActiveSetter.target = Ref<GameObject>(markers[m]);
            p.objectActiveSetter.active = m == k;
            state.properties.push_back(p);
        }
        holder.states->push_back(state);
    }
    return holder;
}
}  // namespace

TEST(StateWidgetsTest, HolderClampsAndEntersStates) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& a = ui.Box("a", canvas, {0, 0}, {10, 10});
    GameObject& b = ui.Box("b", canvas, {0, 0}, {10, 10});
    GameObject& c = ui.Box("c", canvas, {0, 0}, {10, 10});
    auto& holder = MarkerHolder(canvas, {&a, &b, &c});
    struct Case {
        int written, stored;
        bool a, b, c;
    };
    // With three states the valid indexes are 0 to 2: 7 is stored as 2 and -4 as 0. The markers
    // are checked too, since a clamped index must also apply the state it lands on.
    for (Case k : {Case{7, 2, false, false, true}, Case{-4, 0, true, false, false}, Case{1, 1, false, true, false}}) {
        holder.SetCurrentState(k.written);
        EXPECT_EQ(holder.CurrentState(), k.stored);
        EXPECT_EQ(a.ActiveSelf(), k.a);
        EXPECT_EQ(b.ActiveSelf(), k.b);
        EXPECT_EQ(c.ActiveSelf(), k.c);
    }
    // Writing the same state again enters it again.
    b.SetActive(false);
    // The stored index is already 1 here while b was hidden directly, so a holder that skipped
    // equal writes would leave b hidden.
    holder.SetCurrentState(1);
    EXPECT_TRUE(b.ActiveSelf());

    // Without states there is no last index to clamp to, and the holder must settle on 0 rather
    // than -1.
    auto& empty = a.AddComponent<CompositeStateHolder>();
    empty.SetCurrentState(5);
    EXPECT_EQ(empty.CurrentState(), 0);
    auto& absent = b.AddComponent<CompositeStateHolder>();
    // Resetting leaves no list at all, a different case from the empty list above, with the same
    // expected result.
    absent.states.reset();
    absent.SetCurrentState(5);
    EXPECT_EQ(absent.CurrentState(), 0);

    // Target type 2 names no setter; an absent target is ignored.
    PropertySetter none;
    none.targetType = static_cast<PropertyTargetType>(2);
    EXPECT_EQ(none.GetCurrentSetter(), nullptr);
    none.SetProperty();
    PropertySetter orphan;
    orphan.targetType = PropertyTargetType::ImageColor;
    orphan.SetProperty();
}

TEST(StateWidgetsTest, TemplateStatesPointAtTheCopysOwnObjects) {
    HeadlessHost host;
    RegisterUIWidgetComponents();
    // Targets are written as child names, and the key beside each target type fits what it sets:
    // 200 goes with active, 101 with color, 400 with sizeDelta and 0 with localPosition.
    Json j = Json::parse(R"({
      "name": "Panel",
      "components": [{"type": "CompositeStateHolder", "states": [
         {"properties": [{"targetType": 200, "target": "Lock", "active": true},
                         {"targetType": 101, "target": "Icon", "color": [1, 0, 0, 1]},
                         {"targetType": 400, "target": "Icon", "sizeDelta": [30, 40]}]},
         {"properties": [{"targetType": 200, "target": "Lock", "active": false},
                         {"targetType": 0, "target": "Icon", "localPosition": [5, 6, 0]}]}]}],
      "children": [{"name": "Lock", "active": false, "components": [{"type": "RectTransform"}]},
                   {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]
    })");
    auto templ = TemplateReader::Read(j, "Panel", nullptr);
    // The copy's setters have to point at the copy's own children. If they still held the
    // template's objects, entering state 0 would switch on the template's Lock and leave the
    // copy's off.
    GameObject& copy = host.Scene().Instantiate(*templ, nullptr);
    auto* holder = copy.GetComponent<CompositeStateHolder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->StateCount(), 2);
    EXPECT_FALSE(copy.FindChild("Lock")->ActiveSelf());  // authored looks stand until written
    holder->SetCurrentState(0);
    EXPECT_TRUE(copy.FindChild("Lock")->ActiveSelf());
    EXPECT_FALSE(templ->FindChild("Lock")->ActiveSelf());  // the template is untouched
    EXPECT_EQ(copy.FindChild("Icon")->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(RectOf(*copy.FindChild("Icon"))->SizeDelta(), (Vec2{30, 40}));
    holder->SetCurrentState(1);
    EXPECT_FALSE(copy.FindChild("Lock")->ActiveSelf());
    EXPECT_EQ(copy.FindChild("Icon")->GetTransform().LocalPosition(), (Vec3{5, 6, 0}));
}

namespace {
// The driver is built from the host, so the host must stay declared before it. The handlers
// capture this, so a fixture has to stay where it was constructed.
struct GroupFixture {
    HeadlessHost host;
    UiDriver ui{host};
    std::vector<StateButton*> buttons;
    std::vector<CompositeStateHolder*> holders;
    std::vector<int> groupEvents;
    std::vector<std::pair<int, bool>> memberEvents;
    StateButtonGroup* group = nullptr;

    explicit GroupFixture(bool allowUnselect, int count = 3, int states = 2) {
        GameObject& canvas = ui.Canvas();
        GameObject& root = ui.Box("group", canvas, {0, 0}, {800, 200});
        for (int i = 0; i < count; ++i) {
            // Centres are 200 apart and boxes 150 wide, which leaves gaps of 50 so a press lands
            // on one button. Four buttons sit at -300, -100, 100 and 300, inside the 800 wide
            // root.
            GameObject& o = ui.Box("b" + std::to_string(i), root, {-300.0f + 200 * i, 0}, {150, 150});
            o.AddComponent<Image>();
            auto& holder = o.AddComponent<CompositeStateHolder>();
            for (int s = 0; s < states; ++s) holder.states->push_back({});
            auto& b = o.AddComponent<StateButton>();
            b.stateHolder = Ref<CompositeStateHolder>(&holder);
            b.toggle = true;
            b.onSelectedChanged.Add([this, i](bool on) { memberEvents.push_back({i, on}); });
            buttons.push_back(&b);
            holders.push_back(&holder);
        }
        // The root is off while the group is added and filled, so the group first becomes active
        // with its button list and unselect rule complete.
        root.SetActive(false);
        group = &root.AddComponent<StateButtonGroup>();
        group->allowUnselect = allowUnselect;
        for (auto* b : buttons) group->stateButtons.push_back(Ref<StateButton>(b));
        group->onSelectedChanged.Add([this](int32_t i) { groupEvents.push_back(i); });
        root.SetActive(true);
        host.Step();
        group->SetSelectedIndex(0);
        // Picking member 0 during setup raises events of its own. Clearing both records lets a
        // test compare them with exactly what its own action caused.
        groupEvents.clear();
        memberEvents.clear();
    }
    [[nodiscard]] bool Click(int i) { return ui.Press(buttons[static_cast<size_t>(i)]->GetGameObject()); }
};
}  // namespace

TEST(StateWidgetsTest, GroupThatForbidsUnselectingKeepsItsPick) {
    GroupFixture f(false);
    ASSERT_TRUE(f.Click(0));
    EXPECT_TRUE(f.groupEvents.empty());
    EXPECT_TRUE(f.buttons[0]->Selected());
    // In a two-state toggle, state 1 is the selected look and 0 the unselected one.
    EXPECT_EQ(f.holders[0]->CurrentState(), 1);

    ASSERT_TRUE(f.Click(2));
    EXPECT_EQ(f.groupEvents, std::vector<int>{2});
    // Member 1 reports false although it was not selected before: a switch notifies each member in
    // index order, not only the two that changed.
    EXPECT_EQ(f.memberEvents, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
    EXPECT_EQ(f.holders[0]->CurrentState(), 0);
    EXPECT_EQ(f.holders[2]->CurrentState(), 1);
    EXPECT_EQ(f.group->SelectedIndex(), 2);
}

TEST(StateWidgetsTest, GroupThatAllowsUnselectingLetsThePickGo) {
    GroupFixture f(true);
    // Pressing the selected member shows state 0 while the finger is down.
    f.host.InputInjector().TouchDown(0, UiDriver::Centre(f.buttons[0]->GetGameObject()));
    f.host.Step();
    EXPECT_EQ(f.holders[0]->CurrentState(), 0);
    f.host.InputInjector().TouchUp(0);
    f.host.Step();
    // Nothing is reported until the release, and -1 then stands for no pick.
    EXPECT_EQ(f.groupEvents, std::vector<int>{-1});
    EXPECT_FALSE(f.buttons[0]->Selected());
}

TEST(StateWidgetsTest, GroupIndexWritesAreClamped) {
    struct Case {
        bool allowUnselect;
        int written, stored;
    };
    // -1 is one exact value, not a lower bound: it is kept only when unselecting is allowed, while
    // -2 becomes 0 even then. With four buttons, 9 becomes 3.
    for (Case c : {Case{true, 9, 3}, Case{true, -1, -1}, Case{false, -1, 0}, Case{true, -2, 0}, Case{false, 2, 2}}) {
        GroupFixture f(c.allowUnselect, 4);
        f.group->SetSelectedIndex(c.written);
        EXPECT_EQ(f.group->SelectedIndex(), c.stored) << c.written;
        // Two cases store 0, which setup had already picked, and still expect one event. Writing
        // the index therefore notifies even without a change, unlike a click on the picked member
        // of a group that forbids unselecting.
        EXPECT_EQ(f.groupEvents, std::vector<int>{c.stored});
        // When -1 is stored no i equals it, so this requires all four buttons to be off.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(f.buttons[static_cast<size_t>(i)]->Selected(), i == c.stored);
    }
}

TEST(StateWidgetsTest, StateButtonLooksWhenPressedOrDisabled) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    // Every box is made at the same place and size, so earlier ones must be switched off before a
    // later one is pressed.
    auto make = [&](const char* name, int states, bool toggle, bool selected) -> std::pair<StateButton*, CompositeStateHolder*> {
        GameObject& o = ui.Box(name, canvas, {0, 0}, {100, 100});
        o.AddComponent<Image>();
        auto& holder = o.AddComponent<CompositeStateHolder>();
        for (int s = 0; s < states; ++s) holder.states->push_back({});
        auto& b = o.AddComponent<StateButton>();
        b.stateHolder = Ref<CompositeStateHolder>(&holder);
        b.toggle = toggle;
        b.SetSelected(selected);
        return {&b, &holder};
    };
    // A disabled selected toggle with two states shows 1; a plain one 0; with three states 2.
    auto [t, th] = make("t", 2, true, true);
    auto [p, ph] = make("p", 2, false, false);
    auto [d, dh] = make("d", 3, false, false);
    for (auto* b : {t, p, d}) b->SetInteractable(false);
    host.Step();
    EXPECT_EQ(th->CurrentState(), 1);
    EXPECT_EQ(ph->CurrentState(), 0);
    // The third state is the disabled look. The two-state buttons above have no index 2 and keep
    // showing their selection instead.
    EXPECT_EQ(dh->CurrentState(), 2);
    for (auto* b : {t, p, d}) b->GetGameObject().SetActive(false);

    // Without enableState a pressed button stays in state 0.
    auto [e, eh] = make("e", 2, false, false);
    e->enableState = false;
    host.InputInjector().TouchDown(0, UiDriver::Centre(e->GetGameObject()));
    host.Step();
    EXPECT_EQ(eh->CurrentState(), 0);
    e->enableState = true;
    // The finger is lifted and put down again so that the new setting is tested by a fresh press.
    host.InputInjector().TouchUp(0);
    host.Step();
    host.InputInjector().TouchDown(0, UiDriver::Centre(e->GetGameObject()));
    host.Step();
    // For a button that is not a toggle, state 1 is simply the look while held.
    EXPECT_EQ(eh->CurrentState(), 1);
    host.InputInjector().TouchUp(0);
    host.Step();
}

TEST(StateWidgetsTest, SpriteStateButtonToggleAndPressLooks) {
    HeadlessHost host;
    GameObject& o = host.Scene().CreateObject("sprite");
    auto& holder = o.AddComponent<CompositeStateHolder>();
    holder.states->resize(2);
    auto& b = o.AddComponent<SpriteStateButton>();
    b.stateHolder = Ref<CompositeStateHolder>(&holder);
    b.toggle = true;
    int clicks = 0;
    b.onClick.Add([&] { ++clicks; });
    PointerEventData data;
    // The handlers are called directly, so this test needs no canvas, touch or frame. Pressing
    // previews the opposite of the current selection: 1 while unselected, and 0 at the second
    // press below, once selected.
    b.OnPointerDown(data);
    EXPECT_EQ(holder.CurrentState(), 1);
    // The click arrives before the release and flips the selection, so the release must settle on
    // the new selected look, not return to 0.
    b.OnPointerClick(data);
    b.OnPointerUp(data);
    EXPECT_TRUE(b.Selected());
    EXPECT_EQ(holder.CurrentState(), 1);
    b.OnPointerDown(data);
    EXPECT_EQ(holder.CurrentState(), 0);
    // A right click must neither toggle nor count, which is why the selection stays and clicks
    // remains at the 1 from the first click.
    data.button = PointerButton::Right;
    b.OnPointerClick(data);
    EXPECT_TRUE(b.Selected());
    EXPECT_EQ(clicks, 1);
}
