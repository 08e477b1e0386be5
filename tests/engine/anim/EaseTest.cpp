/*
 * Checks the easing curves by their values: at the start, middle and end of each curve listed, by
 * the symmetry that ties the three forms of a family together, and for times outside 0 to 1.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

using namespace engine;

TEST(EaseTest, EveryCurveRunsFromZeroToOneThroughItsMidpoint) {
    struct Case {
        Ease ease;
        float half;
    };
    // At the middle a power curve gives 0.5 to that power, so InCubic is 0.125 and OutCubic 1 -
    // 0.125 = 0.875. The Back curves leave the range on purpose, below 0 on the way in and above 1
    // on the way out.
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},
        {Ease::InQuint, 0.03125f},
        {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},
        {Ease::InSine, 0.29289322f},
        {Ease::OutSine, 0.70710678f},
        {Ease::InOutSine, 0.5f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},
        {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-6f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesArePointSymmetric) {
    const Ease families[][3] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(EaseName(f[0]));
        for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
            // For example InQuad at 0.7 is 0.49, so OutQuad at 0.3 must be 0.51.
            EXPECT_NEAR(EaseValue(f[1], t), 1.0f - EaseValue(f[0], 1.0f - t), 1e-5f) << t;
            // Turning the curve half round its middle gives the same curve: InOutQuad is 0.18 at
            // 0.3 and 0.82 at 0.7.
            EXPECT_NEAR(EaseValue(f[2], t), 1.0f - EaseValue(f[2], 1.0f - t), 1e-5f) << t;
        }
    }
}

TEST(EaseTest, TimeOutsideTheRangeIsClamped) {
    EXPECT_EQ(EaseValue(Ease::OutBack, -2.0f), EaseValue(Ease::OutBack, 0.0f));
    EXPECT_EQ(EaseValue(Ease::InQuad, 7.0f), 1.0f);
    // NaN fails every comparison, so a clamp by comparisons alone could let it through; it has to
    // count as the start.
    EXPECT_EQ(EaseValue(Ease::OutCubic, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
