/*
 * Sets the transparency of an object tree and computes points on a throw arc. SetAlpha and
 * SetAlphaVisible both run ApplyAlpha, which makes one pass over the tree for each component kind,
 * and differ only in the stop flag. DoFade calls SetAlpha from a tween.
 */
#include "game/core/EffectUtils.h"

#include <algorithm>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace game {

namespace {

// Sets the alpha of every T under `root`. With `stopAtInactive`, false is returned at the
// first T whose object is not active in the hierarchy (that one and the rest untouched).
template <class T, class SetFn>
bool SetAlphaOf(engine::GameObject& root, bool stopAtInactive, SetFn set) {
    for (T* component : root.GetComponentsInChildren<T>(stopAtInactive)) {
        if (!component->GetGameObject().ActiveInHierarchy()) {
            if (stopAtInactive) return false;
            continue;
        }
        set(*component);
    }
    return true;
}

void ApplyAlpha(engine::GameObject& root, float alpha, bool stopAtInactive) {
    const auto colour = [alpha](auto& c) { c.color.a = alpha; };
    // A false result ends the whole call: an inactive image, for example, leaves the labels, text
    // meshes and skeletons untouched, while the sprite renderers already have the new alpha.
    if (!SetAlphaOf<engine::SpriteRenderer>(root, stopAtInactive, colour)) return;
    if (!SetAlphaOf<engine::Image>(root, stopAtInactive, colour)) return;
    if (!SetAlphaOf<engine::Label>(root, stopAtInactive, colour)) return;
    if (!SetAlphaOf<engine::TextMesh>(root, stopAtInactive, colour)) return;
    SetAlphaOf<engine::SkeletonAnimation>(root, stopAtInactive, [alpha](engine::SkeletonAnimation& s) { s.SetAlpha(alpha); });
}

}  // namespace

void EffectUtils::SetAlpha(engine::GameObject& gameObject, float alpha) { ApplyAlpha(gameObject, alpha, false); }

void EffectUtils::SetAlphaVisible(engine::GameObject& gameObject, float alpha) { ApplyAlpha(gameObject, alpha, true); }

engine::TweenPtr EffectUtils::DoFade(engine::GameObject& gameObject, float fromAlpha, float toAlpha, float duration) {
    // Shared by the tween's getter and setter, which run after this function has returned. It
    // starts at fromAlpha, whatever alpha the object has now.
    auto value = std::make_shared<float>(fromAlpha);
    engine::Ref<engine::GameObject> target(gameObject);
    return engine::Tweens::To([value] { return *value; },
                              [value, target](float alpha) {
                                  *value = alpha;
                                  // The object is looked up at each step, so a step that finds it
                                  // gone only records the value.
                                  if (engine::GameObject* live = target.Get()) SetAlpha(*live, alpha);
                              },
                              toAlpha, duration)
        ->LinkTo(gameObject.LifetimeToken());
}

engine::Vec3 EffectUtils::Parabola(engine::Vec3 start, engine::Vec3 end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float x = start.x + (end.x - start.x) * c;
    const float z = start.z + (end.z - start.z) * c;
    // The peak's height over the middle of the straight line from start to end. With start.y 0,
    // end.y 2 and height 3, h is 2 + 3 - 1 = 4; at t 0.5 the line gives 1 and the arc term 4 * (2
    // - 1) = 4, so y is 5, which is 3 above the higher end.
    const float h = std::max(start.y, end.y) + height - (start.y + end.y) / 2;
    const float y = (start.y + (end.y - start.y) * c) + 4 * (h * t - h * t * t);
    return {x, y, z};
}

}  // namespace game
