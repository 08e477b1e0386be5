#pragma once
// Tweens of scene objects: each drives one property of a transform, renderer or figure and is
// linked to its object's lifetime, so it stops (and never touches the object again) once the
// object is destroyed. Durations are in seconds.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Tweens.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"

namespace engine {

// World position.
TweenPtr TweenMove(Transform& t, Vec3 end, float duration);
TweenPtr TweenLocalMove(Transform& t, Vec3 end, float duration);
TweenPtr TweenLocalMoveX(Transform& t, float endX, float duration);
TweenPtr TweenLocalMoveY(Transform& t, float endY, float duration);
TweenPtr TweenScale(Transform& t, Vec3 end, float duration);
TweenPtr TweenScale(Transform& t, float end, float duration);
// Local rotation about z, in degrees; `relative`: by `degrees` from where it is.
TweenPtr TweenRotateZ(Transform& t, float degrees, float duration, bool relative = false);
TweenPtr TweenPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenPtr TweenShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                            bool fadeOut = true);

TweenPtr TweenColor(SpriteRenderer& r, Color end, float duration);
TweenPtr TweenFade(SpriteRenderer& r, float endAlpha, float duration);
TweenPtr TweenFade(TextMesh& r, float endAlpha, float duration);
TweenPtr TweenFade(SkeletonAnimation& s, float endAlpha, float duration);

}  // namespace engine
