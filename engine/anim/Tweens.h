#pragma once
// Making tweens. A tween drives any target through a getter and a setter, so the shortcuts of
// scene objects are one line each, e.g. a move:
//
//   Tweens::To([t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
//              end, seconds)->LinkTo(object.LifetimeToken());
//
// Value types: float, and any default-constructible struct with float members x, y (a 2D
// vector), x, y, z (a 3D vector) or r, g, b, a (a colour). Every tween is registered with the
// live engine's tween manager and plays from the next frame.

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenManager.h"
#include "engine/anim/ValueTween.h"

namespace engine {

template <class T>
concept Vector2Value = std::default_initializable<T> && requires(T v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
} && !requires(T v) { v.z; };

template <class T>
concept Vector3Value = std::default_initializable<T> && requires(T v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
    { v.z } -> std::convertible_to<float>;
} && !requires(T v) { v.w; };

template <class T>
concept ColorValue = std::default_initializable<T> && requires(T v) {
    { v.r } -> std::convertible_to<float>;
    { v.g } -> std::convertible_to<float>;
    { v.b } -> std::convertible_to<float>;
    { v.a } -> std::convertible_to<float>;
};

// How a value type maps to float components.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr int kSize = 1;
    static Components Write(float v) { return {v, 0, 0, 0}; }
    static float Read(const Components& c) { return c[0]; }
};

template <Vector2Value T>
struct TweenTraits<T> {
    static constexpr int kSize = 2;
    static Components Write(const T& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), 0, 0}; }
    static T Read(const Components& c) {
        T v{};
        v.x = c[0];
        v.y = c[1];
        return v;
    }
};

template <Vector3Value T>
struct TweenTraits<T> {
    static constexpr int kSize = 3;
    static Components Write(const T& v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z), 0};
    }
    static T Read(const Components& c) {
        T v{};
        v.x = c[0];
        v.y = c[1];
        v.z = c[2];
        return v;
    }
};

template <ColorValue T>
struct TweenTraits<T> {
    static constexpr int kSize = 4;
    static Components Write(const T& v) {
        return {static_cast<float>(v.r), static_cast<float>(v.g), static_cast<float>(v.b), static_cast<float>(v.a)};
    }
    static T Read(const Components& c) {
        T v{};
        v.r = c[0];
        v.g = c[1];
        v.b = c[2];
        v.a = c[3];
        return v;
    }
};

template <class T>
concept TweenValue = requires { TweenTraits<T>::kSize; };
template <class T>
concept TweenVector = TweenValue<T> && (TweenTraits<T>::kSize == 2 || TweenTraits<T>::kSize == 3);

template <class Getter>
using GetterValue = std::decay_t<std::invoke_result_t<Getter&>>;

class Tweens {
public:
    // From the value at start to `end` over `duration` seconds.
    template <class Getter, class Setter, class T = GetterValue<Getter>>
        requires TweenValue<T> && std::invocable<Setter&, T>
    static TweenPtr To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration) {
        return Register(std::make_shared<ValueTween>(TweenTraits<T>::kSize, Read<T>(std::move(getter)),
                                                     WriteBack<T>(std::move(setter)), TweenTraits<T>::Write(end),
                                                     duration),
                        true);
    }

    // Swings the value towards start + `punch` and back, `vibrato` swings in all, shrinking to
    // the start value by the end; `elasticity` (0 to 1) scales the swings back past the start.
    template <class Getter, class Setter, class T = GetterValue<Getter>>
        requires TweenVector<T> && std::invocable<Setter&, T>
    static TweenPtr Punch(Getter getter, Setter setter, std::type_identity_t<T> punch, float duration,
                          int vibrato = 10, float elasticity = 1.0f) {
        return Register(std::make_shared<PunchTween>(TweenTraits<T>::kSize, Read<T>(std::move(getter)),
                                                     WriteBack<T>(std::move(setter)), TweenTraits<T>::Write(punch),
                                                     duration, vibrato, elasticity));
    }

    // Shakes the value around its start by up to `strength` on each axis, `vibrato` shakes a
    // second, each turning back by half a turn give or take `randomness` degrees; ends at the
    // start value.
    template <class Getter, class Setter, class T = GetterValue<Getter>>
        requires TweenVector<T> && std::invocable<Setter&, T>
    static TweenPtr Shake(Getter getter, Setter setter, float duration, std::type_identity_t<T> strength,
                          int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        return Register(std::make_shared<ShakeTween>(TweenTraits<T>::kSize, Read<T>(std::move(getter)),
                                                     WriteBack<T>(std::move(setter)), TweenTraits<T>::Write(strength),
                                                     duration, vibrato, randomness, fadeOut));
    }
    // The same strength on every axis.
    template <class Getter, class Setter, class T = GetterValue<Getter>>
        requires TweenVector<T> && std::invocable<Setter&, T>
    static TweenPtr Shake(Getter getter, Setter setter, float duration, float strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true) {
        return Register(std::make_shared<ShakeTween>(TweenTraits<T>::kSize, Read<T>(std::move(getter)),
                                                     WriteBack<T>(std::move(setter)),
                                                     Components{strength, strength, strength, 0}, duration, vibrato,
                                                     randomness, fadeOut));
    }

    static SequencePtr NewSequence();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
    static void KillAll(bool complete = false);

private:
    template <class T, class Getter>
    static ComponentGetter Read(Getter getter) {
        return [getter = std::move(getter)]() mutable { return TweenTraits<T>::Write(getter()); };
    }
    template <class T, class Setter>
    static ComponentSetter WriteBack(Setter setter) {
        return [setter = std::move(setter)](const Components& c) mutable { setter(TweenTraits<T>::Read(c)); };
    }
    // Value tweens take the default ease; punches and shakes keep the linear time their shape
    // is made for.
    static TweenPtr Register(std::shared_ptr<ComponentTween> tween, bool defaultEase = false);
};

}  // namespace engine
