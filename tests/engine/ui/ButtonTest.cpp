/*
 * Drives one button through touches and direct calls, and checks its click count, selection state
 * and the tint of the Image on the same object. The count runs on through the whole test, so each
 * expected value depends on the steps before it. Input queued on the injector, and changes to the
 * canvas group, are followed by a host step before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(ButtonTest, ClicksOnlyWhileItReactsAndLooksGreyWhenItDoesNot) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("button", canvas, {0, 0}, {200, 100});
    Image& image = o.AddComponent<Image>();
    Button& button = o.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });

    ASSERT_TRUE(ui.Press(o));
    button.Press();
    // One click comes from the simulated press and one from the direct call to Press.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(image.Tint(), Color::White());

    // Held down: the pressed look.
    host.InputInjector().TouchDown(0, UiDriver::Centre(o));
    host.Step();
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    // Letting go over the button completes a click, which makes the third.
    host.InputInjector().TouchUp(0);
    host.Step();

    button.SetInteractable(false);
    ui.Touch(o);
    // A direct call must respect the disabled state just as a touch does, so the count stays at 3.
    button.Press();
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(button.CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);  // the grey look

    // A canvas group that is not interactable greys and stops every button below it.
    button.SetInteractable(true);
    auto& group = canvas.AddComponent<CanvasGroup>();
    group.interactable = false;
    // The group's flag is a plain field, so the button's tint is read after a frame has run.
    host.Step();
    EXPECT_EQ(image.Tint(), button.colors.disabledColor);
    ui.Touch(o);
    EXPECT_EQ(clicks, 3);
    group.interactable = true;
    host.Step();
    EXPECT_EQ(image.Tint(), Color::White());

    // A listener that throws does not stop the others.
    button.onClick.Add([] { throw std::runtime_error("listener fault"); });
    button.onClick.Add([&] { clicks += 10; });
    ASSERT_TRUE(ui.Press(o));
    // From 3, the first listener adds 1, the second throws and the third still adds 10, giving 14.
    EXPECT_EQ(clicks, 14);
}
