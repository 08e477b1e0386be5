/*
 * Keeps one fighter's running total and plays each impact as a grow-and-settle tween, scaled so
 * that the number fits its room. PlayNewDamage adds to the total, rewrites the text, places the
 * object and starts a sequence; for the last impact that sequence ends by calling SendOff. SendOff
 * fades and lifts the number, and the lift's completion clears the total and gives the object
 * back. The callbacks hold a Ref instead of `this`, because the number may be gone when they run.
 */
#include "game/battle/DamageText.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"

namespace game {

void DamageText::Awake() {
    if (!textNum)
        if (auto* t = GetGameObject().GetComponentInChildren<engine::TextMesh>(true)) textNum = engine::Ref<engine::TextMesh>(t);
}

namespace {
// How far a number floats up as it fades: it stays over its own fighter's head.
constexpr float RISE = 0.5f;
constexpr float FADE_S = 0.5f;
// The pop: to 1.2 times the step's size and back.
constexpr float POP = 1.2f;
}  // namespace

void DamageText::PlayNewDamage(int32_t damage, int32_t step, bool lastDamage, const NumberRoom& room, float z) {
    // The server's hp changes can be anything: the running total stops at the ends of its range.
    totalDamage = static_cast<int32_t>(std::clamp<int64_t>(int64_t{totalDamage} + damage, INT32_MIN, INT32_MAX));
    // The count before this number sets its depth: the third since the reset has n = 2 and lies
    // 0.00002 below `z`.
    const int32_t n = count;
    count = n + 1;
    leaving = false;
    engine::TextMesh* t = textNum.Get();
    if (t) {
        t->text = std::to_string(totalDamage);
        t->alignment = engine::TextAlignment::Center;
    }

    // Each step starts at the size the step before settled at: step 2 goes from 1.1 up to 1.1 ×
    // 1.2 = 1.32, then down to 1.2.
    const float s0 = step >= 2 ? 1 + 0.1f * static_cast<float>(step - 1) : 1.0f;
    const float s1 = step >= 1 ? 1 + 0.1f * static_cast<float>(step) : 1.0f;
    // Its largest size, at the pop or settled, is what must fit the room.
    const float largest = std::max(s0 * POP, s1);
    // Measured only after the new text is set, since the width depends on the digits.
    const float width = t ? t->MeasuredWidth() : 0, height = t ? t->fontSize : 0;
    const float fit = room.Fit(width, height, largest);

    engine::Transform& transform = GetTransform();
    const engine::Vec2 at = room.Centre(width * largest * fit);
    transform.SetPosition({at.x, at.y, transform.Position().z});
    // Read again after the world move, so that x and y stay and only the local depth is replaced.
    const engine::Vec3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y, z - static_cast<float>(n) * 0.00001f});
    EffectUtils::SetAlpha(GetGameObject(), 1);
    GetGameObject().SetActive(true);
    transform.SetLocalScale({s0 * fit, s0 * fit, s0 * fit});

    auto sequence = engine::Tweens::NewSequence();
    sequence->Append(engine::TweenScale(transform, s0 * POP * fit, 0.4f)->SetEase(engine::Ease::OutCubic));
    sequence->Append(engine::TweenScale(transform, s1 * fit, 0.4f)->SetEase(engine::Ease::InCubic));
    if (lastDamage) {
        engine::Ref<DamageText> self(this);
        sequence->AppendCallback([self] {
            if (DamageText* live = self.Get()) live->SendOff();
        });
    }
    sequence->LinkTo(GetGameObject().LifetimeToken());
}

void DamageText::SendOff() {
    // The last impact and the end of the turn may both ask for this; a second pair of tweens would
    // lift the number twice.
    if (leaving) return;
    leaving = true;
    engine::Ref<DamageText> self(this);
    engine::Transform& transform = GetTransform();
    EffectUtils::DoFade(GetGameObject(), 1, 0, FADE_S)->LinkTo(GetGameObject().LifetimeToken());
    engine::TweenLocalMoveY(transform, RISE, FADE_S)
        ->SetRelative()
        ->SetEase(engine::Ease::OutCubic)
        ->LinkTo(GetGameObject().LifetimeToken())
        ->OnComplete([self] {
            DamageText* live = self.Get();
            if (!live) return;
            live->totalDamage = 0;
            live->leaving = false;
            if (auto* pooled = live->GetComponent<PooledObject>())
                pooled->Recycle();
            else
                live->GetGameObject().SetActive(false);
        });
}

}  // namespace game
