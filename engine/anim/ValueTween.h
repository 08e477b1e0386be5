#pragma once
// The tweens that drive a value of one to four float components through a getter and a
// setter: a plain tween from the start value to an end value, a punch (a decaying swing
// towards a direction and back) and a shake (a decaying random jitter). Tweens.h builds them
// from typed getters and setters; the start value is read when the tween starts.

#include <array>
#include <functional>
#include <vector>

#include "engine/anim/Tween.h"

namespace engine {

using Components = std::array<float, 4>;
using ComponentGetter = std::function<Components()>;
using ComponentSetter = std::function<void(const Components&)>;

// Shared by the three: the target and its start value.
class ComponentTween : public Tween {
protected:
    ComponentTween(int size, ComponentGetter getter, ComponentSetter setter);
    void Startup() override;
    void ReleaseTarget() override;
    // Sets the target unless its link has gone.
    void Write(const Components& value);

    int size;
    Components start{};

private:
    ComponentGetter getter;
    ComponentSetter setter;
};

class ValueTween final : public ComponentTween {
public:
    ValueTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& end, float duration);

private:
    void Startup() override;
    void ApplyAt(int64_t cycle, int64_t posUs) override;
    Components end;
};

class PunchTween final : public ComponentTween {
public:
    // `vibrato`: swings over the whole duration; `elasticity` (0 to 1): how far the swings
    // back past the start go, relative to those towards `punch`.
    PunchTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& punch, float duration,
               int vibrato, float elasticity);

private:
    void ApplyAt(int64_t cycle, int64_t posUs) override;
    Components punch;
    int vibrato;
    float elasticity;
};

class ShakeTween final : public ComponentTween {
public:
    // `vibrato`: shakes per second; `randomness` (0 to 180 degrees): how far each shake's
    // direction strays from the exact opposite of the one before; `fadeOut`: the shakes
    // shrink to nothing by the end. Directions come from the engine's random source.
    ShakeTween(int size, ComponentGetter getter, ComponentSetter setter, const Components& strength, float duration,
               int vibrato, float randomness, bool fadeOut);

private:
    void Startup() override;
    void ApplyAt(int64_t cycle, int64_t posUs) override;
    Components strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    std::vector<Components> keys;  // offsets at evenly spaced times; the first and last are 0
};

}  // namespace engine
