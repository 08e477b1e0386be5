// What a character acts out of the server's decisions: speaking, striking (the run to the
// target, the attack animation and its impact), being hit and knocked back, dying and flying
// off, casting a cure and being cured.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tasks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/AttackValues.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/Character.h"
#include "game/battle/DamageText.h"
#include "game/config/ConstGameplay.h"
#include "game/core/EffectUtils.h"
#include "game/core/ObjectPool.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

constexpr float RUN_SPEED = 8.28f;  // four column spacings per second
constexpr float KNOCK_BACK = 0.345f;
// Scales the random arc height in PlayDeath: factors from about 1.47 to 4.25 give peaks of roughly
// 2.54 to 7.33 units.
constexpr float STAND_UNIT = 1.725f;
// How far a cure number floats up in its second: it stays over its own fighter's head.
constexpr float CURE_RISE = 0.5f;

}  // namespace

// The lookup returning 0 means there is nothing to say, and the task then ends without opening a
// bubble. Otherwise it lasts as long as the bubble task, so a caller that must not be held up
// starts it with Forget, as Damaged does.
engine::Task<void> Character::ShowDialog(int32_t dialogType) {
    auto& flow = BattleFlowPort::Get();
    const int32_t pos = StandIndex();
    // The speaker is looked up by stand as well as by id: row 2 of the back column is stand 2 + 5
    // * 1 = 7. Enemies are keyed by monsterId, the other side by heroId.
    const int32_t line = IsEnemy() ? flow.GetMonsterBattleDialog(pos, monsterId, dialogType)
                                   : flow.GetBattleDialog(pos, heroId, dialogType);
    if (line == 0) co_return;
    co_await flow.BubbleDialog(side, pos, line);
}

// Hides the info group for the whole strike. FinishAttack is what shows it again, so each
// StartAttack needs one, even when the steps between are skipped.
engine::Task<void> Character::StartAttack(bool showDialog) {
    SetShown(infoObj, false);
    if (showDialog) co_await ShowDialog(ConstGameplay::BATTLE_DIALOG_ATTACK);
}

// `target` is in the local space of the character's parent, the same space as LocalPosition, and
// not a world point.
engine::Task<void> Character::MoveTargetAni(engine::Vec3 target) {
    engine::Transform& t = GetTransform();
    const engine::Vec3 p = t.LocalPosition();
    // The small margin settles the case of an equal x: a run straight up or down keeps the side's
    // normal facing, -1 for enemies and 1 for the others. Only a target behind the fighter turns
    // it round.
    if (IsEnemy())
        SetFaceSide(p.x + 0.0001f < target.x ? 1 : -1);
    else
        SetFaceSide(p.x - 0.0001f > target.x ? -1 : 1);
    PlayAnimation(CharacterAnimation::RUN, true);
    const float dx = target.x - p.x, dy = target.y - p.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Duration is distance over speed, so the pace is the same for near and far targets: 4.14
    // units take 0.5 seconds. The distance leaves z out, though the tween does carry z to the
    // target's value.
    auto move = engine::TweenLocalMove(t, target, distance / RUN_SPEED);
    co_await move->Completion(GetGameObject().LifetimeToken());
}

engine::Task<void> Character::AttackAni(std::function<void()> hitAction) {
    SetFaceSide(IsEnemy() ? -1 : 1);
    engine::SkeletonAnimation* figure = Figure();
    const bool hasHitEvent = figure && SkeletonAnimUtils::AnimationContainsEvent(*figure, CharacterAnimation::ATTACK, "hit");
    if (!hasHitEvent) engine::LogError("角色攻击动作没有打击事件{}", characterId);

    // Shared between this coroutine and the callbacks, which may be called after a local variable
    // would be gone. `first` tells the fallback below that the hit has already been delivered.
    auto state = std::make_shared<std::pair<bool, bool>>(false, false);  // hit, done
    // Callbacks left from an earlier animation are dropped before the new one starts, so they
    // cannot be taken for this attack's hit or end.
    animationCompleteCallback = nullptr;
    animationEventHitCallback = nullptr;
    PlayAnimation(CharacterAnimation::ATTACK, false);
    OnAnimationComplete([state] { state->second = true; });
    OnAnimationEventHit([state, hitAction] {
        state->first = true;
        if (hitAction) hitAction();
    });
    // Also over when the attack cannot play or is replaced (no figure, a hit taken meanwhile).
    const bool playing = figure && figure->State() && figure->State()->FindAnimation(CharacterAnimation::ATTACK);
    // Without an attack animation no completion would ever arrive, so the wait is skipped and the
    // fallback delivers the hit at once.
    if (playing) {
        engine::Ref<Character> self(this);
        co_await engine::WaitUntil(
            [state, self] {
                // Three things end the wait: the animation completed, the character is gone, or
                // another animation took over, such as the HIT that Damaged plays.
                const Character* live = self.Get();
                return state->second || !live || live->animationStr != std::string(CharacterAnimation::ATTACK);
            },
            GetGameObject().LifetimeToken());
    }
    // Delivers the hit when no event did, because the animation lacks one or was cut short before
    // it. The damage hangs on `hitAction`, so skipping it would lose the impact. The event
    // callback is cleared first so that it cannot follow with a second one.
    if (!state->first) {
        animationEventHitCallback = nullptr;
        state->first = true;
        if (hitAction) hitAction();
    }
    animationCompleteCallback = nullptr;
    PlayAnimation(CharacterAnimation::IDLE);
}

void Character::FinishAttack() {
    SetShown(infoObj, true);
    PlayAnimation(CharacterAnimation::IDLE);
    SetFaceSide(IsEnemy() ? -1 : 1);
}

// Runs in order: removal from the field if the blow is fatal, hit effect, wait for its impact, hp
// and score, number, then either death or recoil. `hp` stays untouched until the impact, so code
// that runs during the wait still sees the old value.
engine::Task<void> Character::Damaged(TargetInfo targetInfo, int32_t step, int32_t maxStep) {
    engine::Ref<Character> self(this);
    // Points away from the opponents: enemies recoil towards positive x, the others towards
    // negative x. The same sign mirrors the hit effect.
    const float sf = IsEnemy() ? 1.0f : -1.0f;
    // The next line reads the last entry, which an empty list does not have.
    if (targetInfo.actionTargets.empty()) co_return;
    // Judged by the server's final hp, since the local hp has not been reduced yet. The field thus
    // drops a dying fighter before the effect is played out.
    if (targetInfo.actionTargets.back().hp() < 1)
        if (BattleField* field = battleField.Get()) field->RemoveCharacterOnDie(*this);

    // The hit effect; its own "hit" event, when it has one, times the impact.
    ObjectPool* pool = targetInfo.attackerHitPool;
    // Falls back to the field's effect for the attacker's element. Elements count from 1 and the
    // array from 0, so element 3 takes sfxHitPool[2]. An element outside the range leaves the pool
    // null, and the impact follows without an effect.
    if (!pool)
        if (BattleField* field = battleField.Get();
            field && targetInfo.attackerElement >= 1 && targetInfo.attackerElement <= static_cast<int32_t>(field->sfxHitPool.size()))
            pool = field->sfxHitPool[static_cast<size_t>(targetInfo.attackerElement - 1)];
    auto impact = std::make_shared<bool>(false);
    bool waitForImpact = false;
    if (pool) {
        engine::GameObject& effect = pool->Spawn(GetGameObject().Parent());
        const engine::Vec3 p = GetTransform().LocalPosition();
        effect.GetTransform().SetLocalPosition({p.x, p.y, p.z - 0.01f});
        effect.GetTransform().SetLocalScale({sf, 1, 1});
        auto* figure = effect.GetComponentInChildren<engine::SkeletonAnimation>(true);
        engine::AnimationState* state = figure ? figure->State() : nullptr;
        if (state && state->FindAnimation("animation")) {
            // Waits only for an effect that has a "hit" event; without one the impact is immediate
            // and the effect simply plays alongside.
            waitForImpact = SkeletonAnimUtils::AnimationContainsEvent(*figure, "animation", "hit");
            // Each handler must know its own id to remove itself, but the id exists only after Add
            // returns. The shared pair is captured first and filled in afterwards.
            auto ids = std::make_shared<std::pair<uint64_t, uint64_t>>(0, 0);
            engine::Ref<engine::GameObject> effectRef(effect);
            ids->first = state->onEvent.Add([state, ids, impact](const engine::TrackEntry&, const engine::SkeletonEvent& e) {
                if (e.name != "hit") return;
                *impact = true;
                state->onEvent.Remove(ids->first);
            });
            // Completion also sets `impact`, so the wait cannot hang if the event never fires.
            // Both handlers are removed before the effect is recycled, or they would fire again on
            // its next use from the pool.
            ids->second = state->onComplete.Add([state, ids, impact, effectRef](const engine::TrackEntry&) {
                state->onEvent.Remove(ids->first);
                state->onComplete.Remove(ids->second);
                *impact = true;
                if (engine::GameObject* live = effectRef.Get()) RecycleOrDestroy(*live);
            });
            effect.SetActive(true);
            state->SetAnimation(0, "animation", false);
        } else {
            // With no animation there is no completion to recycle the effect, so it goes back
            // here.
            RecycleOrDestroy(effect);
        }
    }
    if (waitForImpact) {
        co_await engine::WaitUntil([impact] { return *impact; }, GetGameObject().LifetimeToken());
        // The character may have been destroyed during the wait, and everything below uses its
        // members.
        if (!self) co_return;
    }

    PlayAnimation(CharacterAnimation::HIT, true);
    // Kept from before the entries are applied: the hp bar later slides from this value to the new
    // one.
    const int32_t h0 = hp;
    int64_t sum = 0;
    auto& flow = BattleFlowPort::Get();
    const bool scoring = IsEnemy() && flow.BattleType() == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT;
    for (const auto& entry : targetInfo.actionTargets) {
        const int32_t before = hp;
        // Damage is a negative difhp, added in 64 bits and floored at 0: hp 30 with -50 gives 0.
        // `sum` still takes the full -50, so the number shows the whole blow, beyond the hp that
        // was left.
        const int32_t next = AttackValues::Saturate(std::max<int64_t>(0, static_cast<int64_t>(hp) + entry.difhp()));
        hp = next;
        sum += entry.difhp();
        if (next != entry.hp()) {
            engine::LogError("结果不匹配 服务端hp{} 客户端hp{}", entry.hp(), next);
            // The server's value wins, kept within 0 and maxHp. Later entries and the death check
            // below then build on it.
            hp = std::clamp(entry.hp(), 0, std::max(maxHp, 0));
        }
        // The score counts hp really taken off, so 30 in the example above and not 50. An entry
        // that raises hp takes nothing from the score.
        if (scoring && next < before) {
            flow.SetTotalDamage(flow.TotalDamage() + (static_cast<int64_t>(before) - next));
            flow.UpdateTrainCombatScore(flow.TotalDamage());
        }
    }
    const bool dead = hp < 1;
    ShowDialog(dead ? ConstGameplay::BATTLE_DIALOG_DEAD : ConstGameplay::BATTLE_DIALOG_UNDER_ATTACK).Forget();

    BattleField* field = battleField.Get();
    // A number still held from an earlier step of the attack is reused, and its further impacts go
    // to PlayNewDamage on that same object. A new one is spawned only when none is held.
    if (!damageText && field && field->damagePool) {
        // One number at a time in a fighter's room: an earlier one still up gives way.
        SendOffShownNumbers();
        engine::GameObject& number = field->damagePool->Spawn(GetGameObject().Parent());
        number.SetActive(true);
        damageText = engine::Ref<DamageText>(number.GetComponent<DamageText>());
        if (DamageText* shown = damageText.Get()) shown->ownerId = id;
    }
    // The attack's last impact on this character ends its number, whether or not the attack
    // goes on at others.
    const bool lastDamage = dead || targetInfo.lastHit || step >= maxStep - 1;
    // Steps count from 0, so with maxStep 3 step 2 is the last. Death or `lastHit` ends the number
    // sooner.
    if (DamageText* number = damageText.Get()) number->PlayNewDamage(AttackValues::Saturate(sum), step, lastDamage, HitRoom(), NumberDepth());
    // Lets go of the number so that the next attack spawns its own.
    if (lastDamage) damageText.Reset();

    if (dead) {
        PlayDeath();
        co_return;
    }
    engine::SpriteRenderer* sprite = characterSprite.Get();
    engine::Ref<engine::SpriteRenderer> spriteRef(sprite);
    // The recoil lasts 0.1 seconds, then the bar slides for 0.3 and the figure returns to idle,
    // 0.4 in all. Without a bar the idle comes right after the recoil.
    auto sequence = engine::Tweens::NewSequence();
    sequence->AppendCallback([spriteRef, sf] {
        if (engine::SpriteRenderer* s = spriteRef.Get()) {
            const float z = s->GetTransform().LocalPosition().z;
            // The offset is set and not added, so overlapping hits cannot push the picture further
            // and further from its rest position at 0, 0. Only z is kept.
            s->GetTransform().SetLocalPosition({sf * KNOCK_BACK, 0, z});
        }
    });
    sequence->AppendInterval(0.1f);
    sequence->AppendCallback([spriteRef] {
        if (engine::SpriteRenderer* s = spriteRef.Get()) {
            const float z = s->GetTransform().LocalPosition().z;
            s->GetTransform().SetLocalPosition({0, 0, z});
        }
    });
    if (SpriteProgressBar* bar = hpBar.Get()) {
        engine::Ref<SpriteProgressBar> barRef(bar);
        auto fill = std::make_shared<float>(HpFill(h0, maxHp));
        sequence->Append(engine::Tweens::To([fill] { return *fill; },
                                            [fill, barRef](float v) {
                                                *fill = v;
                                                if (SpriteProgressBar* b = barRef.Get()) b->SetProgress(v);
                                            },
                                            HpFill(hp, maxHp), 0.3f));
    }
    sequence->AppendCallback([self] {
        if (Character* live = self.Get()) live->PlayAnimation(CharacterAnimation::IDLE);
    });
    sequence->LinkTo(GetGameObject().LifetimeToken());
}

// Throws the character 5 units towards its own side's edge in 0.3 seconds and then destroys its
// game object. Callers must hold it by Ref from here on.
void Character::PlayDeath() {
    SetShown(infoObj, false);
    const float r = engine::Random::Global().Range(1.4705882f, 4.25f);
    const float height = r * STAND_UNIT;
    const engine::Vec3 start = GetTransform().Position();
    const engine::Vec3 end = start + engine::Vec3{IsEnemy() ? 5.0f : -5.0f, 0, 0};
    engine::Ref<Character> self(this);
    auto progress = std::make_shared<float>(0.0f);
    engine::Tweens::To([progress] { return *progress; },
                       [progress, self, start, end, height](float t) {
                           *progress = t;
                           // InQuart starts slowly: at half the time t is 0.5 to the fourth power,
                           // 0.0625, so most of the flight falls in the last moments.
                           if (Character* live = self.Get()) live->GetTransform().SetPosition(EffectUtils::Parabola(start, end, height, t));
                       },
                       1.0f, 0.3f)
        ->SetEase(engine::Ease::InQuart)
        ->LinkTo(GetGameObject().LifetimeToken())
        ->OnComplete([self] {
            if (Character* live = self.Get()) engine::Destroy(&live->GetGameObject());
        });
}

engine::Task<void> Character::CureAni() {
    engine::Ref<Character> self(this);
    BattleField* field = battleField.Get();
    if (field && field->sfxCastPool) {
        engine::GameObject& cast = field->sfxCastPool->Spawn(GetGameObject().Parent());
        cast.GetTransform().SetLocalPosition(GetTransform().LocalPosition() + engine::Vec3{0, 2.07f, -0.01f});
        co_await field->PlaySfx(cast, 1000);
    } else {
        // Keeps the casting pause when the field has no cast effect, so the cure's timing does not
        // depend on it.
        co_await engine::Delay(1000, GetGameObject().LifetimeToken());
    }
    if (!self) co_return;
    co_await engine::Delay(500, GetGameObject().LifetimeToken());
}

// The bar and the number can differ: 90 of 100 cured by 30 stops at 100, while the number still
// reads +30. `first` keeps the recovery effect to one when several cures are shown in a row.
void Character::Cured(Character*, int32_t addHp, bool first) {
    hp = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(hp) + addHp, 0, std::max(maxHp, 0)));
    BattleField* field = battleField.Get();
    if (first && field && field->sfxRecoverPool) {
        engine::GameObject& effect = field->sfxRecoverPool->Spawn(GetGameObject().Parent());
        const engine::Vec3 p = GetTransform().LocalPosition();
        effect.GetTransform().SetLocalPosition({p.x, p.y, p.z - 0.01f});
        field->PlaySkeletonSfx(effect);
    }
    UpdateHp();
    ShowCureNumber(addHp);
}

void Character::ShowCureNumber(int32_t addHp) {
    BattleField* field = battleField.Get();
    if (!field || !field->curePool) return;
    SendOffShownNumbers();
    const NumberRoom room = HitRoom();
    engine::GameObject& number = field->curePool->Spawn(GetGameObject().Parent());
    auto* text = number.GetComponentInChildren<engine::TextMesh>(true);
    float fit = 1;
    if (text) {
        // The fade below leaves the text transparent, and a pooled number comes back that way.
        text->color = engine::Color::White();
        text->text = "+" + std::to_string(addHp);
        text->alignment = engine::TextAlignment::Center;
        // Measured only after the text is set, as the width depends on its digits. The centre
        // below uses the width after scaling.
        fit = room.Fit(text->MeasuredWidth(), text->fontSize, 1);
    }
    const engine::Vec2 at = room.Centre(text ? text->MeasuredWidth() * fit : 0);
    number.GetTransform().SetLocalScale({fit, fit, fit});
    // The room is in world coordinates but NumberDepth is a local depth, so x and y are set in the
    // world first and z is then replaced locally.
    number.GetTransform().SetPosition({at.x, at.y, number.GetTransform().Position().z});
    const engine::Vec3 local = number.GetTransform().LocalPosition();
    number.GetTransform().SetLocalPosition({local.x, local.y, NumberDepth()});
    number.SetActive(true);
    cureNumber = engine::Ref<engine::GameObject>(number);
    engine::Ref<engine::GameObject> ref(number);
    engine::Ref<Character> self(this);
    if (text) {
        auto fade = engine::Tweens::NewSequence();
        fade->AppendInterval(0.5f);
        fade->Append(engine::TweenFade(*text, 0, 0.5f));
        fade->LinkTo(number.LifetimeToken());
    }
    // The rise of 0.5 units takes one second, and the fade, 0.5 of waiting and 0.5 of fading, ends
    // with it. The number is recycled when it can no longer be seen.
    engine::TweenLocalMoveY(number.GetTransform(), CURE_RISE, 1.0f)->SetRelative()->OnComplete([ref, self] {
        engine::GameObject* live = ref.Get();
        if (!live) return;
        // The pool hands the number out again: the character lets go of it first.
        if (Character* owner = self.Get(); owner && owner->cureNumber.Get() == live) owner->cureNumber.Reset();
        // The reference above is cleared only if it still names this number, since a newer cure
        // may have taken its place.
        RecycleOrDestroy(*live);
    });
}

}  // namespace game
