#pragma once
// Transparency of whole object trees, and points on a throw arc.
//
// The kinds whose alpha is set, in this order: world sprite renderers, interface images,
// rich-text labels, world text meshes and world skeletal figures (the figure's overall
// colour). Only the alpha changes; interface skeletal graphics are not among them.

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class EffectUtils {
public:
    // The alpha (0 to 1) of every component of those kinds on the object and its descendants
    // that are active in the hierarchy; inactive ones are left as they are.
    static void SetAlpha(engine::GameObject& gameObject, float alpha);
    // The same, except that the whole call stops at the first component it meets whose object
    // is not active in the hierarchy.
    static void SetAlphaVisible(engine::GameObject& gameObject, float alpha);
    // A tween from `fromAlpha` to `toAlpha` over `duration` seconds that sets the alpha at
    // every step, with the tween defaults; it dies with the object.
    static engine::TweenPtr DoFade(engine::GameObject& gameObject, float fromAlpha, float toAlpha, float duration);
    // The point at `t` of an arc from `start` to `end` rising `height` above the higher end:
    // x and z follow t clamped to 0..1, the arc term takes t as it is.
    static engine::Vec3 Parabola(engine::Vec3 start, engine::Vec3 end, float height, float t);
};

}  // namespace game
