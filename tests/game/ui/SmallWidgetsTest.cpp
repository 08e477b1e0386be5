/*
 * Drives small UI widgets through a headless host and checks exact numbers, texts and positions,
 * so each expectation doubles as the widget's contract. A test builds its objects, attaches the
 * widget, then either calls the widget directly or lets the host advance time and inject touches.
 * Tests whose widget needs its references or settings at start-up build it under an inactive
 * object and activate it last. Hosts and widgets are local to each test, while step and press
 * order inside a test matters because later checks build on the state left by earlier ones.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/core/AudioManager.h"
#include "game/ui/AnimationSpeed.h"
#include "game/ui/ButtonEnhance.h"
#include "game/ui/LongPressButton.h"
#include "game/ui/Marquee.h"
#include "game/ui/NumberInput.h"
#include "game/ui/RichString.h"
#include "game/ui/SpriteProgressBar.h"
#include "game/ui/TextAutoLimit.h"
#include "game/ui/TextSize.h"
#include "game/ui/TextSizeFitter.h"
#include "game/ui/TickScroller.h"
#include "game/ui/TimeBar.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using namespace game;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// Number stepper with a text field and two long-press buttons, built once per test. `told` records
// the values the widget announces, which lets tests tell a real change from a repeated one. The
// raw pointers refer to components of objects living in `host`, so they are valid only as long as
// this struct is.
struct Stepper {
    HeadlessHost host;
    UiDriver ui{host};
    NumberInput* input = nullptr;
    InputField* field = nullptr;
    LongPressButton* add = nullptr;
    LongPressButton* sub = nullptr;
    std::vector<int> told;
    Stepper(bool limit, int max) {
        GameObject& canvas = ui.Canvas();
        GameObject& root = ui.Box("stepper", canvas, {0, 0}, {600, 100});
        GameObject& f = ui.Box("field", root, {0, 0}, {200, 100});
        f.AddComponent<Image>();
        GameObject& text = ui.Box("text", f, {0, 0}, {200, 100});
        field = &f.AddComponent<InputField>();
        field->textComponent = Ref<Label>(&text.AddComponent<Label>());
        GameObject& a = ui.Box("add", root, {200, 0}, {100, 100});
        a.AddComponent<Image>();
        add = &a.AddComponent<LongPressButton>();
        GameObject& s = ui.Box("sub", root, {-200, 0}, {100, 100});
        s.AddComponent<Image>();
        sub = &s.AddComponent<LongPressButton>();
        // The root stays inactive while the three references are filled in, so NumberInput first
        // becomes active with its field and buttons already known.
        root.SetActive(false);
        input = &root.AddComponent<NumberInput>();
        input->textInputNum = Ref<InputField>(field);
        input->buttonAdd = Ref<LongPressButton>(add);
        input->buttonSub = Ref<LongPressButton>(sub);
        root.SetActive(true);
        input->InitNumberInput(limit, max);
        // Subscribed after InitNumberInput, so the starting value 1 does not appear in `told`.
        input->onValueChanged.Add([this](int32_t v) { told.push_back(v); });
    }
};
}  // namespace

// Going up adds the place value of the leading digit: 15 becomes 25, 105 becomes 205. Going down
// may use a smaller place: 100 and 105 lose 10, while 150 loses 100. 10 goes to 9 instead of 0,
// and 1 stays 1.
TEST(SmallWidgetsTest, LongPressStepsByTheLeadingDigitPlace) {
    struct Case {
        int n, up, down;
    };
    for (Case c : {Case{1, 2, 1}, Case{2, 3, 1}, Case{9, 10, 8}, Case{10, 20, 9}, Case{15, 25, 5}, Case{100, 200, 90},
                   Case{105, 205, 95}, Case{150, 250, 50}, Case{230, 330, 130}}) {
        EXPECT_EQ(c.n + NumberInput::Step(c.n), c.up) << c.n;
        EXPECT_EQ(NumberInput::LongPressDown(c.n), c.down) << c.n;
    }
}

TEST(SmallWidgetsTest, NumberStepperClampsTypingAndSteps) {
    Stepper s(true, 50);
    EXPECT_EQ(s.field->Text(), "1");
    s.input->SetNumber(45);
    s.input->OnLongPressAdd();  // 45 + 10 capped at 50
    EXPECT_EQ(s.input->Number(), 50);
    EXPECT_EQ(s.field->Text(), "50");
    // Already at the cap of 50, so this click changes nothing and must not add a third entry to
    // `told`.
    s.input->OnClickAdd();
    EXPECT_EQ(s.told, (std::vector<int>{45, 50}));  // unchanged: nothing told
    struct Case {
        const char* typed;
        int number;
    };
    // The order of cases matters, since text that gives no usable number leaves the value of the
    // case before. "abc" stays at the 1 left by "-3", and the eleven-digit number, too large for
    // 32 bits, stays at 12 instead of being capped at 50.
    for (Case c : {Case{"70", 50}, Case{"0", 1}, Case{"-3", 1}, Case{"abc", 1}, Case{" 12 ", 12}, Case{"12a", 12},
                   Case{"99999999999", 12}}) {
        // The typed text is put into the field first, so the last check proves that ending the
        // edit rewrites it with the accepted number, for instance " 12 " to "12".
        s.field->SetText(c.typed);
        s.input->OnEndEdit(c.typed);
        EXPECT_EQ(s.input->Number(), c.number) << c.typed;
        EXPECT_EQ(s.field->Text(), std::to_string(c.number)) << c.typed;
    }
    // Minus from 2 gives 1; from 1 stays and tells nothing.
    s.input->SetNumber(2);
    // Cleared after SetNumber, so that only the presses below are counted.
    s.told.clear();
    s.input->OnLongPressSub();
    s.input->OnLongPressSub();
    s.input->OnClickSub();
    EXPECT_EQ(s.told, std::vector<int>{1});
}

TEST(SmallWidgetsTest, NumberStepperWithoutACapStopsAtItsMaximum) {
    // With the limit off, the cap of 0 is ignored; otherwise nothing above it could be reached.
    Stepper s(false, 0);
    s.input->SetNumber(999999999);
    s.input->OnClickAdd();
    EXPECT_EQ(s.input->Number(), NumberInput::MAX_NUM);
    s.input->OnLongPressAdd();
    s.input->OnClickAdd();
    EXPECT_EQ(s.input->Number(), NumberInput::MAX_NUM);
    // The largest 32-bit value is brought down to the maximum too, so the bound holds for direct
    // setting as well as for stepping.
    s.input->SetNumber(2147483647);
    EXPECT_EQ(s.input->Number(), NumberInput::MAX_NUM);
}

TEST(SmallWidgetsTest, HeldButtonRepeatsItsLongPressAndGivesNoClick) {
    Stepper s(false, 0);
    int clicks = 0;
    std::vector<double> longPresses;
    s.add->onClick.Add([&] { ++clicks; });
    // Unscaled time in microseconds, turned into seconds.
    s.add->onLongPress.Add([&] { longPresses.push_back(s.host.Engine().UnscaledTimeUs() / 1e6); });
    s.host.Step(10);
    double start = s.host.Engine().UnscaledTimeUs() / 1e6;
    s.host.InputInjector().TouchDown(0, UiDriver::Centre(s.add->GetGameObject()));
    s.host.Step(10);
    // With the step above, 150 steps of 10 ms. Long presses come about 1.01, 1.21 and 1.41 s after
    // the touch; the next would be due near 1.61 s, after the release, hence exactly three. The
    // tolerance of 0.015 s allows for one frame of delay.
    for (int i = 0; i < 149; ++i) s.host.Step(10);  // held 1.5 s
    s.host.InputInjector().TouchUp(0);
    s.host.Step(10);
    ASSERT_EQ(longPresses.size(), 3u);
    EXPECT_NEAR(longPresses[0] - start, 1.01, 0.015);
    EXPECT_NEAR(longPresses[1] - longPresses[0], 0.2, 0.015);
    EXPECT_NEAR(longPresses[2] - longPresses[1], 0.2, 0.015);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(s.input->Number(), 4);  // three long presses of one each

    // A short press is a click.
    ASSERT_TRUE(s.ui.Press(s.add->GetGameObject()));
    // One more click, and the number goes from 4 to 5: the earlier hold does not swallow the next
    // press.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.input->Number(), 5);
}

TEST(SmallWidgetsTest, RichStringCutsKeepTheirTags) {
    // Length and Substring count visible characters only, and Substring takes a start and a count.
    // A cut inside a tagged run gets both tags back, so it is complete markup by itself.
    RichString s("ab<color=#ff0000>cd</color>ef");
    EXPECT_EQ(s.Length(), 6);
    EXPECT_EQ(s.Substring(1, 2), "b<color=#ff0000>c</color>");
    EXPECT_EQ(s.Substring(0, 4), "ab<color=#ff0000>cd</color>");
    // Cutting leaves the source string as it was.
    EXPECT_EQ(s.StringValue(), "ab<color=#ff0000>cd</color>ef");

    RichString nested("<b>粗<i>斜体</i></b>尾");
    EXPECT_EQ(nested.Length(), 4);
    EXPECT_EQ(nested.Substring(0, 2), "<b>粗<i>斜</i></b>");

    RichString open("x<b>yz");
    EXPECT_EQ(open.Length(), 3);
    EXPECT_EQ(open.Substring(0, 2), "x<b>y");  // the closing tag stays empty
    EXPECT_EQ(open.subStrings[1].rightTag, u"");

    RichString stray("a</b>c");
    // A closing tag with nothing open is plain text, so all six characters count.
    EXPECT_EQ(stray.Length(), 6);
    RichString lone("1 < 2");
    EXPECT_EQ(lone.Length(), 5);
    EXPECT_EQ(lone.StringValue(), "1 < 2");
    // Parse replaces the former content: the length drops from 5 to 1.
    lone.Parse("<size=40>大</size>");
    EXPECT_EQ(lone.Length(), 1);
    EXPECT_EQ(lone.Substring(0, 1), "<size=40>大</size>");
    EXPECT_EQ(lone.Substring(1, 3), "");  // past the end: nothing
}

TEST(SmallWidgetsTest, AutoLimitCutsOnlyTextsThatDoNotFit) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    // The fixed-advance measurer: a Latin character is half the font size wide (20 at 40).
    GameObject& o = ui.Box("name", canvas, {0, 0}, {200, 50});
    auto& label = o.AddComponent<Label>();
    label.SetText("abcd");
    o.AddComponent<TextAutoLimit>();
    host.Step();
    EXPECT_EQ(label.Text(), "abcd");
    label.SetText("abcdefghijklmnop");  // 320 wide: cut to 7 letters and "..." (200)
    // No frame runs between setting and reading, so the cut happens as the text is set. Seven
    // letters and three dots, ten times 20, exactly fill the 200 wide box.
    EXPECT_EQ(label.Text(), "abcdefg...");
    // Setting the same long text again must be cut again, although the label now holds the
    // shortened one.
    label.SetText("abcdefghijklmnop");
    EXPECT_EQ(label.Text(), "abcdefg...");
    label.SetText("很长很长很长的名字");  // 40 a character: 3 and "..." make 180
    EXPECT_EQ(label.Text(), "很长很...");
}

TEST(SmallWidgetsTest, SizeFitterFollowsTheText) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("tip", canvas, {0, 0}, {100, 30});
    auto& label = o.AddComponent<Label>();
    auto& fitter = o.AddComponent<TextSizeFitter>();
    fitter.maxWidth = 200;
    fitter.minWidth = 60;
    label.SetText("ab");
    host.Step();
    EXPECT_EQ(RectOf(o)->Size().x, 60);  // 40 wide, raised to the minimum
    label.SetText("abcdefghijklmnopqrst");  // 400 unwrapped: 200 wide, two lines
    EXPECT_EQ(RectOf(o)->Size().x, 200);
    EXPECT_EQ(RectOf(o)->Size().y, label.GetPreferredSize(200).y);
    // Wrapping at 200 must give a taller box than the same text on a single line.
    EXPECT_GT(RectOf(o)->Size().y, label.GetPreferredSize(0).y);
}

TEST(SmallWidgetsTest, TextSizeSumsCharacterWidths) {
    HeadlessHost host;
    GameObject& o = host.Scene().CreateObject("value");
    auto& mesh = o.AddComponent<TextMesh>();
    mesh.fontSize = 1;
    mesh.text = "12%";
    TextSize size(&mesh);
    EXPECT_FLOAT_EQ(size.dict[U' '], mesh.fontSize * 0.5f);
    EXPECT_FLOAT_EQ(size.Width(), mesh.MeasuredWidth());
    // Measuring must leave the text of the mesh untouched.
    EXPECT_EQ(mesh.text, "12%");
    mesh.text = "伤害 9";
    // The same TextSize follows a text changed after it was made. The two Chinese characters are a
    // full font size wide, the space and the digit half, 3 in all.
    EXPECT_FLOAT_EQ(size.Width(), 1 + 1 + 0.5f + 0.5f);
}

// A tick comes on landing close to an item or on passing it, once per item. 2.95 is still too far
// from 3, 2.995 is near enough, and reaching 3.0 afterwards must not tick again.
TEST(SmallWidgetsTest, TickScrollerTicksOncePerItemPassingTheMiddle) {
    HeadlessHost host;
    GameObject& o = host.Scene().CreateObject("wheel");
    auto& s = o.AddComponent<TickScroller>();
    s.SetTotalCount(5);
    s.audioTick = std::make_shared<AudioClip>();
    s.SetPosition(2);
    for (float p : {2.2f, 2.4f, 2.6f, 2.8f, 2.95f}) s.SetPosition(p);
    EXPECT_EQ(s.TickCount(), 0);
    s.SetPosition(2.995f);
    EXPECT_EQ(s.TickCount(), 1);
    s.SetPosition(3.0f);
    EXPECT_EQ(s.TickCount(), 1);
    // Crossing without landing near it ticks too; wrapping past the last item as well.
    for (float p : {3.4f, 3.7f, 3.9f, 4.05f}) s.SetPosition(p);
    EXPECT_EQ(s.TickCount(), 2);
    // Five items have indices 0 to 4, so passing 5 comes round to the first one and still ticks.
    for (float p : {4.4f, 4.7f, 4.9f, 5.02f}) s.SetPosition(p);
    EXPECT_EQ(s.TickCount(), 3);
    EXPECT_EQ(host.SoundDevice().Played(SoundChannel::Interface).size(), 3u);
}

TEST(SmallWidgetsTest, BarsKeepTheirLeftEnd) {
    HeadlessHost host;
    GameObject& o = host.Scene().CreateObject("bars");
    GameObject& unit = host.Scene().CreateObject("unit", &o);
    auto& timeBar = o.AddComponent<TimeBar>();
    timeBar.bar = Ref<GameObject>(&unit);
    timeBar.SetProgress(0.25f);
    // Scaling works about the centre, so the bar moves left by half of what it lost: (1 - 0.25) /
    // 2 = 0.375.
    EXPECT_EQ(unit.GetTransform().LocalScale(), (Vec3{0.25f, 1, 1}));
    EXPECT_EQ(unit.GetTransform().LocalPosition(), (Vec3{-0.375f, 0, -1}));

    GameObject& sprite = host.Scene().CreateObject("sprite", &o);
    auto& renderer = sprite.AddComponent<SpriteRenderer>();
    renderer.size = {4, 0.5f};
    auto& bar = o.AddComponent<SpriteProgressBar>();
    bar.maxWidth = 4;
    bar.bar = Ref<SpriteRenderer>(&renderer);
    bar.SetProgress(0.5f);
    EXPECT_EQ(renderer.size, (Vec2{2, 0.5f}));
    // Same rule in sprite width: 2 of 4 remain, so the centre shifts by (4 - 2) / 2 = 1.
    EXPECT_EQ(sprite.GetTransform().LocalPosition(), (Vec3{-1, 0, -1}));
    // An empty bar draws nothing (not its picture's own size) and keeps its height for later;
    // progress beyond full is full.
    bar.SetProgress(0);
    EXPECT_FALSE(renderer.IsEnabled());
    bar.SetProgress(0.25f);
    EXPECT_TRUE(renderer.IsEnabled());
    EXPECT_EQ(renderer.size, (Vec2{1, 0.5f}));
    bar.SetProgress(3);
    EXPECT_EQ(renderer.size, (Vec2{4, 0.5f}));
    EXPECT_EQ(sprite.GetTransform().LocalPosition(), (Vec3{0, 0, -1}));
}

// One cycle is 1 s of waiting, 200 units at 100 a second, then 0.5 s at the end: 3.5 s in all.
TEST(SmallWidgetsTest, MarqueeWaitsMovesPausesAndStartsOver) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& frame = ui.Box("frame", canvas, {0, 0}, {200, 50});
    GameObject& text = ui.Rect("text", frame, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 7}, {100, 50});
    auto& label = text.AddComponent<Label>();
    label.SetText("abcdefghijklmnopqrst");  // 400 wide: 200 to travel
    // Inactive until text, speed and pauses are set; the text is measured by the time activation
    // returns, before any frame runs.
    frame.SetActive(false);
    auto& m = frame.AddComponent<Marquee>();
    m.text = Ref<Label>(&label);
    m.speed = 100;
    m.startPause = 1;
    m.endPause = 0.5f;
    frame.SetActive(true);
    EXPECT_EQ(m.textLength, 400);
    auto x = [&] { return RectOf(text)->AnchoredPosition().x; };
    host.Step(900);
    EXPECT_EQ(x(), 0);
    host.Step(600);  // 1.5 s: 0.5 s of travel
    EXPECT_FLOAT_EQ(x(), -50);
    // Only x travels; the y offset given to the text is kept.
    EXPECT_EQ(RectOf(text)->AnchoredPosition().y, 7);
    host.Step(2000);  // 3.5 s: at the end since 3.0 s
    EXPECT_FLOAT_EQ(x(), -200);
    host.Step(100);  // 3.6 s: past the end pause, over again
    EXPECT_FLOAT_EQ(x(), 0);

    // A text that fits never moves; a new text starts the cycle over.
    label.SetText("short");
    // 4.8 s, longer than a whole cycle of the long text, so a text of 100 in a frame of 200 had
    // time to move if it could.
    host.RunFrames(300, 16);
    EXPECT_EQ(x(), 0);
}

TEST(SmallWidgetsTest, ButtonEnhancePlaysItsSoundAndGreysOut) {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject& canvas = ui.Canvas();
    GameObject& o = ui.Box("button", canvas, {0, 0}, {100, 100});
    o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    auto& holder = o.AddComponent<CompositeStateHolder>();
    // Two states: 0 for the usual look, 1 for the grey one.
    holder.states->resize(2);
    auto clip = std::make_shared<AudioClip>();
    AudioManager::Instance().RegisterAudio(10000, clip);
    auto& enhance = o.AddComponent<ButtonEnhance>();
    enhance.grayState = Ref<CompositeStateHolder>(&holder);
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    ASSERT_TRUE(ui.Press(o));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(host.SoundDevice().Played(SoundChannel::Interface).size(), 1u);
    enhance.SetEnabled(false);
    EXPECT_EQ(holder.CurrentState(), 1);
    // A touch on the disabled button must not reach onClick, so the count stays at 1.
    ui.Touch(o);
    EXPECT_EQ(clicks, 1);
    enhance.SetEnabled(true);
    EXPECT_EQ(holder.CurrentState(), 0);
    ASSERT_TRUE(ui.Press(o));
    EXPECT_EQ(clicks, 2);
}

TEST(SmallWidgetsTest, AnimationSpeedSetsEveryClip) {
    HeadlessHost host;
    GameObject& o = host.Scene().CreateObject("figure");
    // Clips and speed are set before activation, which is when the speed is applied; no frame is
    // needed. Both clips end up at 1.5.
    o.SetActive(false);
    auto& anim = o.AddComponent<SimpleAnimation>();
    anim.Clips().AddClip({"idle", 1});
    anim.Clips().AddClip({"walk", 2});
    o.AddComponent<AnimationSpeed>().speed = 1.5f;
    o.SetActive(true);
    EXPECT_EQ(anim.Clips().Speed("idle"), 1.5f);
    EXPECT_EQ(anim.Clips().Speed("walk"), 1.5f);
}
