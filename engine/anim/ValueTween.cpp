/*
 * Turns a play position into a float value and hands it to the target's setter. Startup reads the
 * start value through the getter, and ApplyAt then works from that start and the position alone,
 * never from the target's present value, so skipped frames cause no drift. The shake also draws
 * its random keys in Startup, so replaying a position gives the same offset.
 */
#include "engine/anim/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A shake has at least one swing out and back, and never so many keys that a long shake
// costs memory.
constexpr int kMinShakeSegments = 2;
constexpr int kMaxShakeSegments = 1000;
}  // namespace

// The clamp keeps loops over size within the four floats of Components.
ComponentTween::ComponentTween(int size, ComponentGetter getter, ComponentSetter setter)
    : size(std::clamp(size, 1, 4)), getter(std::move(getter)), setter(std::move(setter)) {}

void ComponentTween::Startup() {
    if (getter) start = getter();
}

// Dropping both closures frees what they captured; a later Write then finds no setter and does
// nothing.
void ComponentTween::ReleaseTarget() {
    Tween::ReleaseTarget();
    getter = nullptr;
    setter = nullptr;
}

void ComponentTween::Write(const Components& value) {
    // The link is tested before the call because the setter may hold a bare pointer to the linked
    // object.
    if (LinkLost() || !setter) return;
    setter(value);
}

ValueTween::ValueTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& end, float duration)
    : ComponentTween(size, std::move(getter), std::move(setter)), end(end) {
    durationUs = SecondsToUs(duration);
}

void ValueTween::Startup() {
    ComponentTween::Startup();
    if (relative) {
        // A relative end is an offset until here: start 3 and end 2 become end 5. Running this
        // twice would add the start twice.
        for (int i = 0; i < size; ++i) end[i] += start[i];
    }
}

void ValueTween::ApplyAt(int64_t loop, int64_t posUs) {
    // A backward loop mirrors the time: 0.5 s into a 2 s loop reads as 1.5 s.
    const int64_t raw = Backward(loop) ? durationUs - posUs : posUs;
    const float p = Progress(raw);
    // The ends are exact: start + (end - start) * 1 may round away from end.
    if (p == 1.0f) {
        Write(end);
        return;
    }
    Components value = start;
    // Here p is not clamped, so a value above 1 passes the end: from 0 to 10, p = 1.1 gives 11.
    for (int i = 0; i < size; ++i) value[i] = start[i] + (end[i] - start[i]) * p;
    Write(value);
}

PunchTween::PunchTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& punch,
                       float duration, int vibrato, float elasticity)
    : ComponentTween(size, std::move(getter), std::move(setter)),
      punch(punch),
      vibrato(std::max(1, vibrato)),
      elasticity(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f) {
    durationUs = SecondsToUs(duration);
}

void PunchTween::ApplyAt(int64_t loop, int64_t posUs) {
    const int64_t raw = Backward(loop) ? durationUs - posUs : posUs;
    const float u = std::clamp(Progress(raw), 0.0f, 1.0f);
    // Each swing is half a sine wave. With vibrato 2 and elasticity 0.5, u = 0.25 gives an amount
    // of 0.75, and u = 0.75 gives -0.125.
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * u);
    if (swing < 0.0f) swing *= elasticity;
    const float amount = u >= 1.0f ? 0.0f : (1.0f - u) * swing;
    Components value = start;
    for (int i = 0; i < size; ++i) value[i] += punch[i] * amount;
    Write(value);
}

ShakeTween::ShakeTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& strength,
                       float duration, int vibrato, float randomness, bool fadeOut)
    : ComponentTween(size, std::move(getter), std::move(setter)),
      strength(strength),
      vibrato(std::max(1, vibrato)),
      randomness(std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f),
      fadeOut(fadeOut) {
    durationUs = SecondsToUs(duration);
}

void ShakeTween::Startup() {
    ComponentTween::Startup();
    const double seconds = static_cast<double>(durationUs) / 1e6;
    // Half a second at vibrato 10 makes 5 segments and so 6 keys. Clamping as a double keeps a
    // huge product from overflowing the int.
    const int segments = static_cast<int>(
        std::clamp<double>(std::round(seconds * vibrato), kMinShakeSegments, kMaxShakeSegments));
    Random& random = Random::Global();
    // Each axis pair swings about one angle, which turns by half a turn, give or take the
    // randomness, from one shake to the next; z follows an angle of its own.
    float angle = random.Range(0.0f, 360.0f);
    float depthAngle = random.Range(0.0f, 360.0f);
    keys.assign(static_cast<size_t>(segments) + 1, Components{});
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the inner keys fade through 0.8, 0.6, 0.4 and 0.2.
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        Components& key = keys[static_cast<size_t>(i)];
        key[0] = strength[0] * amplitude * std::cos(angle * kDegToRad);
        key[1] = strength[1] * amplitude * std::sin(angle * kDegToRad);
        key[2] = strength[2] * amplitude * std::cos(depthAngle * kDegToRad);
        angle += 180.0f + random.Range(-randomness, randomness);
        depthAngle += 180.0f + random.Range(-randomness, randomness);
    }
}

void ShakeTween::ApplyAt(int64_t loop, int64_t posUs) {
    const int64_t raw = Backward(loop) ? durationUs - posUs : posUs;
    const float u = std::clamp(Progress(raw), 0.0f, 1.0f);
    Components value = start;
    if (u < 1.0f && keys.size() >= 2) {
        const float at = u * static_cast<float>(keys.size() - 1);
        // The cap keeps index + 1 a valid key even if rounding lifts the position to the last one.
        // With 6 keys, u = 0.5 falls halfway between keys 2 and 3.
        const size_t index = std::min(static_cast<size_t>(at), keys.size() - 2);
        const float f = at - static_cast<float>(index);
        for (int i = 0; i < size && i < 3; ++i) {
            value[i] += keys[index][i] + (keys[index + 1][i] - keys[index][i]) * f;
        }
    }
    Write(value);
}

}  // namespace engine
