/*
 * Builds tweens that read and write a property of a scene component through a pair of small
 * lambdas. Tweens makes the tween from the getter, the setter and its settings, and Linked ties it
 * to the lifetime token of the component's object before the caller gets it. The lambdas hold the
 * component by reference, so a new factory here needs that link as well.
 */
#include "engine/anim/SceneTweens.h"

namespace engine {
namespace {
// Hands back what LinkTo returns, so a factory can wrap its tween in one expression.
TweenPtr Linked(TweenPtr tween, const Component& c) { return tween->LinkTo(c.GetGameObject().LifetimeToken()); }
}  // namespace

TweenPtr TweenMove(Transform& t, Vec3 end, float duration) {
    return Linked(Tweens::To([&t] { return t.Position(); }, [&t](Vec3 p) { t.SetPosition(p); }, end, duration), t);
}

TweenPtr TweenLocalMove(Transform& t, Vec3 end, float duration) {
    return Linked(
        Tweens::To([&t] { return t.LocalPosition(); }, [&t](Vec3 p) { t.SetLocalPosition(p); }, end, duration), t);
}

TweenPtr TweenLocalMoveX(Transform& t, float endX, float duration) {
    return Linked(Tweens::To([&t] { return t.LocalPosition().x; },
                             [&t](float x) {
                                 // Reads the whole position afresh at each step and replaces x
                                 // alone, so a tween on y can run at the same time without either
                                 // undoing the other.
                                 auto p = t.LocalPosition();
                                 p.x = x;
                                 t.SetLocalPosition(p);
                             },
                             endX, duration),
                  t);
}

TweenPtr TweenLocalMoveY(Transform& t, float endY, float duration) {
    return Linked(Tweens::To([&t] { return t.LocalPosition().y; },
                             [&t](float y) {
                                 auto p = t.LocalPosition();
                                 p.y = y;
                                 t.SetLocalPosition(p);
                             },
                             endY, duration),
                  t);
}

TweenPtr TweenScale(Transform& t, Vec3 end, float duration) {
    return Linked(Tweens::To([&t] { return t.LocalScale(); }, [&t](Vec3 s) { t.SetLocalScale(s); }, end, duration), t);
}

// One factor for all three axes, z included.
TweenPtr TweenScale(Transform& t, float end, float duration) { return TweenScale(t, Vec3{end, end, end}, duration); }

TweenPtr TweenRotateZ(Transform& t, float degrees, float duration, bool relative) {
    auto tween = Tweens::To([&t] { return t.LocalRotation(); }, [&t](float d) { t.SetLocalRotation(d); }, degrees,
                            duration);
    // From a rotation of 30, degrees = 90 ends at 120 with this set and at 90 without it.
    if (relative) tween->SetRelative(true);
    return Linked(std::move(tween), t);
}

TweenPtr TweenPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Linked(Tweens::Punch([&t] { return t.LocalPosition(); }, [&t](Vec3 p) { t.SetLocalPosition(p); }, punch,
                                duration, vibrato, elasticity),
                  t);
}

TweenPtr TweenShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return Linked(Tweens::Shake([&t] { return t.LocalPosition(); }, [&t](Vec3 p) { t.SetLocalPosition(p); }, duration,
                                strength, vibrato, randomness, fadeOut),
                  t);
}

TweenPtr TweenColor(SpriteRenderer& r, Color end, float duration) {
    return Linked(Tweens::To([&r] { return r.color; }, [&r](Color c) { r.color = c; }, end, duration), r);
}

// Drives alpha alone, so red, green and blue can change meanwhile. TweenColor writes alpha too:
// run both on one renderer and they overwrite each other's alpha.
TweenPtr TweenFade(SpriteRenderer& r, float endAlpha, float duration) {
    return Linked(Tweens::To([&r] { return r.color.a; }, [&r](float a) { r.color.a = a; }, endAlpha, duration), r);
}

TweenPtr TweenFade(TextMesh& r, float endAlpha, float duration) {
    return Linked(Tweens::To([&r] { return r.color.a; }, [&r](float a) { r.color.a = a; }, endAlpha, duration), r);
}

// Color() returns a copy, so the new alpha has to go back through SetAlpha instead of being
// written in place.
TweenPtr TweenFade(SkeletonAnimation& s, float endAlpha, float duration) {
    return Linked(Tweens::To([&s] { return s.Color().a; }, [&s](float a) { s.SetAlpha(a); }, endAlpha, duration), s);
}

}  // namespace engine
