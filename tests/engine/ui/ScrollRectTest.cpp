#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;
using testsupport::HeadlessHost;
using testsupport::UiDriver;

namespace {
// A vertical list: a 600 × 800 view over content 600 × 3000 hung from the view's top.
struct List {
    HeadlessHost host;
    UiDriver ui{host};
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vec2> changes;

    explicit List(MovementType movement = MovementType::Elastic) {
        GameObject& canvas = ui.Canvas();
        view = &ui.Box("view", canvas, {0, 0}, {600, 800});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject& c = ui.Rect("content", *view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000});
        content = RectOf(c);
        scroll = &view->AddComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(content);
        scroll->horizontal = false;
        scroll->movementType = movement;
        scroll->onValueChanged.Add([this](Vec2 p) { changes.push_back(p); });
        host.Step();
    }
    // A flick upwards from the view's centre: 300 pixels in 5 frames of 16 ms.
    void Flick(float pixels = 300, int steps = 5) {
        Vec2 c = UiDriver::Centre(*view);
        ui.Drag(c, c + Vec2{0, pixels}, steps, 16);
    }
    // Steps until the content rests (no velocity, no movement in a frame): where it rests, or
    // none (and the test fails) when it is still moving after `maxFrames`.
    [[nodiscard]] std::optional<float> Settle(int maxFrames = 600) {
        float last = content->AnchoredPosition().y + 1;
        const bool rests = host.RunUntil(
            [&] {
                float now = content->AnchoredPosition().y;
                bool still = now == last && scroll->Velocity() == Vec2{};
                last = now;
                return still;
            },
            maxFrames);
        if (!rests) return std::nullopt;
        return content->AnchoredPosition().y;
    }
};
}  // namespace

TEST(ScrollRectTest, InertiaCarriesTheContentOnAndSettlesAtTheSamePlaceForTheSameInput) {
    float first = 0, released = 0;
    {
        List list;
        list.Flick();
        released = list.content->AnchoredPosition().y;
        EXPECT_GT(list.scroll->Velocity().y, 0);
        const auto rest = list.Settle();
        ASSERT_TRUE(rest);
        first = *rest;
        EXPECT_GT(first, released + 100);  // carried well past where the finger let go
        EXPECT_LE(first, 2200 + 0.01f);    // and never past the end (3000 − 800)
    }
    {
        List again;
        again.Flick();
        EXPECT_EQ(again.content->AnchoredPosition().y, released);
        EXPECT_EQ(again.Settle(), std::optional(first));  // bit for bit: the motion depends only on input and frame times
    }
    // The same flick followed at another frame rate settles near the same place.
    List slower;
    slower.Flick();
    for (int i = 0; i < 300 && slower.scroll->Velocity() != Vec2{}; ++i) slower.host.Step(33);
    EXPECT_NEAR(slower.content->AnchoredPosition().y, first, 30);
}

TEST(ScrollRectTest, ElasticContentSpringsBackAndClampedContentNeverPassesTheEdge) {
    {
        List elastic;
        elastic.Flick(-400);  // pulled down past the top
        float pulled = elastic.content->AnchoredPosition().y;
        EXPECT_LT(pulled, 0);
        EXPECT_GT(pulled, -200);  // the rubber band gives much less than the finger moved
        const auto rest = elastic.Settle();
        ASSERT_TRUE(rest);
        EXPECT_NEAR(*rest, 0, 0.01f);
    }
    {
        List clamped(MovementType::Clamped);
        clamped.Flick(-400);
        EXPECT_EQ(clamped.content->AnchoredPosition().y, 0);
        clamped.Flick(3000, 10);  // far past the bottom
        EXPECT_LE(clamped.content->AnchoredPosition().y, 2200.01f);
        const auto rest = clamped.Settle();
        ASSERT_TRUE(rest);
        EXPECT_NEAR(*rest, 2200, 0.01f);
    }
    List free(MovementType::Unrestricted);
    free.Flick(-400);
    const auto rest = free.Settle();
    ASSERT_TRUE(rest);
    EXPECT_LT(*rest, -300);  // no edge pulls it back
}

TEST(ScrollRectTest, NormalisedPositionReadsAndMovesTheContent) {
    List list;
    EXPECT_FLOAT_EQ(list.scroll->VerticalNormalizedPosition(), 1);  // the top shows
    list.scroll->SetVerticalNormalizedPosition(0);                     // the bottom (the newest chat line)
    EXPECT_NEAR(list.content->AnchoredPosition().y, 2200, 0.01f);
    list.scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(list.content->AnchoredPosition().y, 1100, 0.01f);
    list.host.Step();
    ASSERT_FALSE(list.changes.empty());
    EXPECT_NEAR(list.changes.back().y, 0.5f, 1e-4f);

    // Content shorter than the view rests by its pivot at the top and reads as position 1 or 0.
    list.content->SetSizeDelta({0, 500});
    const auto rest = list.Settle();
    ASSERT_TRUE(rest);
    EXPECT_NEAR(*rest, 0, 0.01f);
    list.scroll->SetVerticalNormalizedPosition(0.3f);
    const auto restAgain = list.Settle();
    ASSERT_TRUE(restAgain);
    EXPECT_NEAR(*restAgain, 0, 0.01f);
}

TEST(ScrollRectTest, DragEventsAndTheWheel) {
    List list;
    int begins = 0, ends = 0;
    list.scroll->onBeginDrag.Add([&] { ++begins; });
    list.scroll->onEndDrag.Add([&] { ++ends; });
    list.Flick(100, 4);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(list.Settle());
    list.scroll->SetVerticalNormalizedPosition(0.5f);

    float before = list.content->AnchoredPosition().y;
    list.host.InputInjector().MouseMove(UiDriver::Centre(*list.view));
    list.host.InputInjector().Wheel(1);  // wheel up shows what lies above
    list.host.Step();
    EXPECT_NEAR(list.content->AnchoredPosition().y, before - ScrollRect::kWheelStep, 0.01f);
}

TEST(ScrollRectTest, AListScrollsOnlyAlongItsAxes) {
    List sideways;
    sideways.scroll->horizontal = true;
    sideways.scroll->vertical = false;
    sideways.Flick(300);
    EXPECT_EQ(sideways.content->AnchoredPosition(), (Vec2{0, 0}));
}
