/*
 * Drives a slider with range 10 to 20, first through its setters and then by touch, and checks the
 * value, the fill's anchor and the list of notifications. The 400 wide box is centred on a 1242
 * wide screen, which is what turns pointer places into expected values.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

TEST(SliderTest, ValuesAreClampedAndToldOnlyWhenAsked) {
    HeadlessHost host;
    UiDriver ui(host);
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("slider", canvas, {0, 0}, {400, 40});  // screen x 421..821
    o.AddComponent<Image>();
    GameObject& area = ui.Rect("fillArea", o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject& fill = ui.Rect("fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Slider& s = o.AddComponent<Slider>();
    s.fillRect = Ref<RectTransform>(RectOf(fill));
    s.minValue = 10;
    s.maxValue = 20;
    std::vector<float> told;
    s.onValueChanged.Add([&](float v) { told.push_back(v); });

    s.SetValue(15);
    s.SetValueWithoutNotify(12);
    s.SetValue(99);     // clamped
    s.SetValue(20);     // no change: not told
    // NaN fails every comparison, so an ordinary clamp could let it through.
    s.SetValue(std::numeric_limits<float>::quiet_NaN());  // nonsense becomes the minimum
    EXPECT_EQ(told, (std::vector<float>{15, 20, 10}));
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 0);

    s.wholeNumbers = true;
    s.SetValue(13.6f);
    EXPECT_FLOAT_EQ(s.Value(), 14);
    // (14 − 10) / 10 = 0.4 of the fill area's width.
    EXPECT_FLOAT_EQ(RectOf(fill)->AnchorMax().x, 0.4f);  // the fill reaches the value

    // A press and a drag set the value from the pointer's place along the slider.
    ui.Touch({421 + 300, 1104});
    // 300 of 400 pixels is 0.75, or 17.5, which rounds to 18 in whole numbers.
    EXPECT_FLOAT_EQ(s.Value(), 18);
    ui.Drag({421 + 300, 1104}, {421 - 100, 1104}, 3);
    // The drag ends 100 pixels left of the slider, so the value is held at the minimum.
    EXPECT_FLOAT_EQ(s.Value(), 10);
    s.SetInteractable(false);
    ui.Touch({821, 1104});
    EXPECT_FLOAT_EQ(s.Value(), 10);
}
