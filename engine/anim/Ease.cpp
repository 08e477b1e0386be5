/*
 * Turns a normalised time into the progress of a chosen curve, and a curve into a printable name.
 * EaseValue clamps the time, then one switch picks the formula: the power curves share three
 * helpers built on Pow, the others are written out in place. Nothing is stored between calls, so
 * the result depends on the arguments alone.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= x;
    return r;
}

// The power curves share one shape: in = t^n, out mirrors it, in-out joins both halves.
float PowerIn(float t, int n) { return Pow(t, n); }
float PowerOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// Both halves meet at 0.5. With n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 1
// - 0.125 / 2 = 0.9375, its mirror image.
float PowerInOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
    // Negated because a comparison with NaN is false: a plain t < 0 would let NaN through to the
    // formulas.
    if (!(t > 0.0f)) t = 0.0f;  // also NaN
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return PowerIn(t, 2);
        case Ease::OutQuad: return PowerOut(t, 2);
        case Ease::InOutQuad: return PowerInOut(t, 2);
        case Ease::InCubic: return PowerIn(t, 3);
        case Ease::OutCubic: return PowerOut(t, 3);
        case Ease::InOutCubic: return PowerInOut(t, 3);
        case Ease::InQuart: return PowerIn(t, 4);
        case Ease::OutQuart: return PowerOut(t, 4);
        case Ease::InOutQuart: return PowerInOut(t, 4);
        case Ease::InQuint: return PowerIn(t, 5);
        case Ease::OutQuint: return PowerOut(t, 5);
        case Ease::InOutQuint: return PowerInOut(t, 5);
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        // The exponential curves never reach their ends by themselves.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            // The ends are returned exactly; at t = 0 the formula alone would give 2^-10 / 2,
            // about 0.0005.
            if (t == 0.0f || t == 1.0f) return t;
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
        // s sets the depth of the dip below 0: with 1.70158, t = 0.5 gives about 0.338 - 0.425 =
        // -0.088. At t = 1 the terms leave (s + 1) - s = 1.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // c cancels out at the join: u = 1 in the first formula and u = -1 in the second both
            // give 0.5, whatever s is.
            float c = s * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return u * u * ((c + 1.0f) * u - c) / 2.0f;
            }
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
        }
    }
    // Reached only by a value outside the enum, which then runs as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
    }
    return "?";
}

}  // namespace engine
