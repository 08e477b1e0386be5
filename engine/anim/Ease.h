#pragma once
// Easing curves: the progress (0 at the start, 1 at the end) of a tween at a normalised time.
// The back curves overshoot: they leave the 0..1 range on the way.

#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

// A custom curve: progress from the elapsed time and the duration, both in seconds.
using EaseFunction = std::function<float(float elapsed, float duration)>;

// How far the back curves overshoot by default.
inline constexpr float kBackOvershoot = 1.70158f;

// Progress of `ease` at `t`, which is clamped to 0..1 first.
float EaseValue(Ease ease, float t, float overshoot = kBackOvershoot);

const char* EaseName(Ease ease);

}  // namespace engine
