// The battle field's playback of a turn's battle actions, the front-skill heads and their use,
// and aiming.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <fmt/format.h>

#include "CmdGameplay.pb.h"
#include "engine/anim/SceneTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Tasks.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleFlowPort.h"
#include "game/battle/BattleObjects.h"
#include "game/battle/BattleRecords.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/ElementText.h"
#include "game/battle/Gameplay.h"
#include "game/battle/SkillHead.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstHero.h"
#include "game/config/PropCharacter.h"
#include "game/config/PropSkill.h"
#include "game/core/EffectUtils.h"
#include "game/core/InteractionUtils.h"
#include "game/core/MessageService.h"
#include "game/core/ObjectPool.h"
#include "game/core/RandomUtils.h"
#include "game/net/NetManager.h"
#include "game/net/TrafficLog.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/SpriteProgressBar.h"

namespace game {

namespace {

// Waited once at the end of an action that had recovery or attack steps; an action with nothing
// but a front skill goes straight on to the next one.
constexpr int64_t ACTION_PAUSE_MS = 300;
constexpr float SPELL_PAUSE_S = 0.5f;
// Place of the waiting heads in the field's local space: head n rests at y = n × 1.9 - 4.77, so
// the first three stand at -4.77, -2.87 and -0.97. A triggered head starts at HEAD_ENTRY_X and
// slides left to HEAD_X.
constexpr float HEAD_X = -5.2f;
constexpr float HEAD_ENTRY_X = 6.0f;
constexpr float HEAD_STEP_Y = 1.9f;
constexpr float HEAD_BASE_Y = -4.77f;
constexpr float HEAD_Z = -7.0f;
// Half the side of the square that takes a press. It stays below half of HEAD_STEP_Y (0.95), so
// the squares of two resting neighbours do not overlap.
constexpr float HEAD_REACH = 0.9f;
// A used head (half size, about 0.9 across) rides beside its owner's head, clear of the
// glyphs of its owner and of the neighbour above.
constexpr float HEAD_BESIDE_OWNER = 0.95f;
constexpr float HEAD_ABOVE_BAR = 0.2f;

// A character's own wait, which ends with a cancellation when that character is destroyed
// (it died meanwhile): the playback goes on without it, unless the battle itself ended.
engine::Task<void> Own(engine::Task<void> task, engine::CancelToken battle) {
    try {
        co_await task;
    } catch (const engine::OperationCanceled&) {
    }
    // The catch above cannot tell whose cancellation it swallowed, so the battle's token decides
    // here. It is also asked after a normal end, so a battle that ended during the wait stops the
    // playback either way.
    battle.ThrowIfCancellationRequested();
}

// Goes on only while the battle field is there: a battle closed during a wait ends its
// playback as a cancelled wait does (a character's own wait swallows its cancellation).
void StillThere(const engine::Ref<BattleField>& owner) {
    // Throwing, rather than returning, unwinds the nested coroutines together: PlayAttackSteps,
    // PlayBattleAction and PlayBattle all stop without each having to pass on a result. The Ref
    // has to be made before the wait it guards.
    if (!owner) throw engine::OperationCanceled();
}


// Returns 0 when neither flag is set, which callers use as "no line to show". The pair is tested
// first, since either single test would also match it.
int32_t DialogOf(bool dragon, bool phoenix) {
    if (dragon && phoenix) return ConstGameplay::BATTLE_DIALOG_SKILL_DRAGON_PHOENIX;
    if (dragon) return ConstGameplay::BATTLE_DIALOG_SKILL_DRAGON;
    if (phoenix) return ConstGameplay::BATTLE_DIALOG_SKILL_PHOENIX;
    return 0;
}

PropCharacter NoCharacterRow() { return PropCharacter{}; }

}  // namespace

// The actions are taken by value because the coroutine hands references into them to
// PlayBattleAction, and they must outlive its waits. They play strictly one after another, and a
// cancellation leaves the loop with the rest unplayed.
engine::Task<void> BattleField::PlayBattle(std::vector<Proto::BattleAction> battleActions) {
    for (const auto& action : battleActions) co_await PlayBattleAction(action);
}

engine::Task<void> BattleField::PlayBattleAction(const Proto::BattleAction& battleAction) {
    // The battle may be closed during any wait below, taking this field and its characters.
    engine::Ref<BattleField> owner(this);
    // Held as a Ref and tested again after each wait: the actor can be destroyed while its own
    // dialog or animation runs, and its remaining phases are then skipped.
    engine::Ref<Character> actor(GetCharacterById(battleAction.actor()));
    if (!actor) {
        engine::LogError("Dict no key Actor");
        co_return;
    }
    const engine::CancelToken life = GetGameObject().LifetimeToken();
    // Read now because the actor may be gone by the end, where the side is still needed to decide
    // on the leader skills.
    const bool enemyActor = actor->side == BattleSide::SIDE_ENEMY;
    // The recovery label goes as the recovery begins, while the attack label stays until the
    // recovery steps are over. Either label may be absent.
    if (engine::GameObject* label = actor->recoveryObj.Get()) label->SetActive(false);

    const bool hasRecovery = !battleAction.recoverysteps().empty();
    const bool hasAttack = !battleAction.attacksteps().empty();
    if (hasRecovery)
        if (int32_t line = DialogOf(battleAction.skilldragonrecovery(), battleAction.skillphoenixrecovery()))
            co_await Own(actor->ShowDialog(line), battleRun.Token());
    // Called without testing hasRecovery, as an empty step list plays nothing.
    if (actor) co_await PlayRecoverySteps(*actor, battleAction.recoverysteps());
    StillThere(owner);

    if (Character* live = actor.Get())
        if (engine::GameObject* label = live->attackObj.Get()) label->SetActive(false);
    bool died = false;
    if (hasAttack && actor) {
        const bool dragon = battleAction.skilldragonattack(), phoenix = battleAction.skillphoenixattack();
        if (int32_t line = DialogOf(dragon, phoenix)) co_await Own(actor->ShowDialog(line), battleRun.Token());
        // A phoenix attack is placed as a multi-target one. StartAttack is asked for its own
        // dialog just when neither special line was shown above, so the attacker does not speak
        // twice.
        if (actor) died = co_await PlayAttackSteps(*actor, phoenix, !dragon && !phoenix, battleAction.attacksteps());
        StillThere(owner);
    }
    if (battleAction.has_frontskillaction() && actor) {
        const auto& skill = battleAction.frontskillaction();
        co_await Own(actor->ShowDialog(ConstGameplay::BATTLE_DIALOG_SKILL_FRONTSIDE), battleRun.Token());
        if (actor) {
            // A front skill either heals or attacks. In the attack case the steps are awaited
            // before the "or", so an earlier death neither skips them nor gets lost.
            if (skill.recovery())
                co_await PlayRecoverySteps(*actor, skill.steps());
            else
                died = co_await PlayAttackSteps(*actor, skill.multitarget(), false, skill.steps()) || died;
        }
        StillThere(owner);
    }
    // The actor's front skill, if it used one, is done with its action.
    if (Character* live = actor.Get()) live->DropSkillHead();

    // A friend fell to an enemy: the leader skills and the shown values follow the new side.
    if (enemyActor && died) {
        TriggerLeaderSkill();
        for (Character* c : GetSideCharacter(BattleSide::SIDE_FRIEND)) c->RefreshValues();
    }
    if (hasRecovery || hasAttack) co_await engine::Delay(ACTION_PAUSE_MS, life);
}

// Each step plays one cure animation and then heals all its targets. The steps are taken by
// reference, so the action that holds them must stay alive until this coroutine ends.
engine::Task<void> BattleField::PlayRecoverySteps(Character& character,
                                                  const google::protobuf::RepeatedPtrField<Proto::BattleActionStep>& steps) {
    engine::Ref<Character> healer(character);
    engine::Ref<BattleField> owner(this);
    for (const auto& step : steps) {
        // A healer that is gone ends the recovery quietly, and its later steps are not played.
        if (!healer) co_return;
        co_await Own(healer->CureAni(), battleRun.Token());
        StillThere(owner);
        std::set<int32_t> healed;
        for (const auto& entry : step.targets()) {
            Character* target = GetCharacterById(entry.target());
            if (!target) {
                engine::LogError("Dict no key recovery target");
                continue;
            }
            // True for a target's first entry within this step. Targets 7, 7, 9 give true, false,
            // true, and the next step starts over with an empty set.
            const bool first = healed.insert(entry.target()).second;
            // The healer can have been destroyed during CureAni, in which case null is passed
            // here.
            target->Cured(healer.Get(), entry.difhp(), first);
        }
    }
}

// For a friend at x = -2.07, baseX is -1.035. Against an enemy stand at 2.07 with a melee distance
// of 2.07 the place is x = 0; a distance of 4 would give -1.93 and is held at -1.035. Enemies
// mirror this with min. Row and depth come from the stand, so the attacker changes rows to reach
// its target.
engine::Vec3 BattleField::PlaceBefore(const Character& attacker, engine::Vec3 stand, float melee, float baseX) {
    const float sd = attacker.side == BattleSide::SIDE_FRIEND ? 1.0f : -1.0f;
    float x = stand.x - sd * melee;
    x = attacker.side == BattleSide::SIDE_FRIEND ? std::max(x, baseX) : std::min(x, baseX);
    return {x, stand.y, stand.z};
}

// Returns 0 without a character row or a positive speed. Offsets and speeds are in hundredths:
// from x = -2.07 with flyStartX 50 the start is -1.57, the way to 2.07 is 3.64, and flySpeed 1000
// (10 units a second) takes 0.364 s. FlyObjTo works out its duration the same way and must stay in
// step, since PlayAttackSteps waits by this value.
float BattleField::FlightDuration(const Character& attacker, const Character& target) {
    const PropCharacter* prop = PropCharacter::Get(attacker.characterId);
    if (!prop || prop->flySpeed <= 0) return 0;
    const float s = attacker.side == BattleSide::SIDE_FRIEND ? 1.0f : -1.0f;
    const engine::Vec3 a = attacker.GetTransform().LocalPosition();
    const float startX = a.x + s * static_cast<float>(prop->flyStartX) * 0.01f;
    const float endX = target.GetTransform().LocalPosition().x;
    const float hSpeed = static_cast<float>(prop->flySpeed) / 100;
    return std::abs(startX - endX) / hSpeed;
}

// Plays the whole attack: choose a place, speak, walk there if melee, strike step by step, walk
// back, then wait for what is still in the air. The result is true when an entry of a played step
// leaves its target below 1 hp. Use `character` only before the first wait; after that it may be
// gone and `attacker` has to be tested.
engine::Task<bool> BattleField::PlayAttackSteps(Character& character, bool multiAttack, bool showAttackDialog,
                                                const google::protobuf::RepeatedPtrField<Proto::BattleActionStep>& steps) {
    engine::Ref<Character> attacker(character);
    engine::Ref<BattleField> owner(this);
    if (TrafficLog::On()) {
        // Gives one bracket per step with id:hp pairs, for example "(12:340 13:0 ) (12:100 ) ".
        std::string line;
        for (const auto& step : steps) {
            line += "(";
            for (const auto& entry : step.targets()) line += fmt::format("{}:{} ", entry.target(), entry.hp());
            line += ") ";
        }
        engine::LogInfo("{}", line);
    }
    const PropCharacter* found = PropCharacter::Get(character.characterId);
    // A copy kept in the coroutine, so the values stay usable after the attacker is gone; an
    // unknown character plays with a default row.
    const PropCharacter prop = found ? *found : NoCharacterRow();
    const int32_t side = character.side;
    const int32_t other = 1 - side;
    // Table distances are in hundredths of a unit; zero or less falls back to one column.
    const float melee = prop.meleeDistance > 0 ? static_cast<float>(prop.meleeDistance) * 0.01f : COLUMN_SPACING;
    const bool isMelee = prop.attackType == ConstHero::ATTACK_TYPE_MELEE;
    const bool isRange = prop.attackType == ConstHero::ATTACK_TYPE_RANGE;
    bool died = false;
    if (steps.empty()) co_return false;

    // Taken before anything moves: a melee attacker walks back to this point at the end.
    const engine::Vec3 old = character.GetTransform().LocalPosition();
    // Half a column in front of the stand the attack starts from; a later place, after a death,
    // is held to the same line, not to wherever the attacker stands by then.
    const float baseX = old.x + (side == BattleSide::SIDE_FRIEND ? 1.0f : -1.0f) * 0.5f * COLUMN_SPACING;
    engine::Vec3 stand;
    // An attack on many aims at the middle row of the column where the first character of the
    // other side's front stands. With enemies fronted in column 1 that is x = 4.14, y = -1.8975;
    // an empty side counts as column 0.
    if (multiAttack) {
        const auto front = GetSideCharacter(other).empty() ? std::vector<Character*>{} : Side(other)->GetFront();
        const int32_t column = front.empty() ? 0 : front.front()->standY;
        stand = GetCharacterPosition(other, 2, column);
    } else {
        Character* first = steps[0].targets().empty() ? nullptr : GetCharacterById(steps[0].targets(0).target());
        if (!first) {
            engine::LogError("Dict no key attack target A");
            // Leaves before StartAttack, so there is no attack state to finish.
            co_return false;
        }
        stand = GetCharacterPosition(first->side, first->standX, first->standY);
    }
    engine::Vec3 place = PlaceBefore(character, stand, melee, baseX);

    co_await Own(character.StartAttack(showAttackDialog), battleRun.Token());
    StillThere(owner);
    if (!attacker) co_return died;
    // The place has the depth of its row; this small shift keeps the attacker from sharing the
    // exact depth of a character standing there.
    place.z -= 0.001f;
    if (isMelee) co_await Own(attacker->MoveTargetAni(place), battleRun.Token());

    const int32_t maxStep = steps.size();
    // Set by a death in one step and used at the start of the next, where a melee attacker walks
    // over to that step's first target. Without a death it keeps its place.
    bool targetChanged = false;
    float flightWait = 0;
    // An attacker destroyed during a wait ends the loop, and its remaining steps are not played.
    for (int32_t i = 0; i < maxStep && attacker; ++i) {
        StillThere(owner);
        const auto& step = steps[i];
        if (targetChanged) {
            targetChanged = false;
            Character* first = step.targets().empty() ? nullptr : GetCharacterById(step.targets(0).target());
            if (!first) {
                // An unknown first target does not end the attack: the attacker strikes from where
                // it stands, and the other entries of the step still count.
                engine::LogError("Dict no key attack target B");
            } else {
                engine::Vec3 again =
                    PlaceBefore(*attacker, GetCharacterPosition(first->side, first->standX, first->standY), melee, baseX);
                again.z -= 0.001f;
                if (isMelee) co_await Own(attacker->MoveTargetAni(again), battleRun.Token());
                StillThere(owner);
                if (!attacker) break;
            }
        }

        // A character no later step hits takes the last impact of its number now.
        const auto hitLater = [&](int32_t id) {
            for (int32_t j = i + 1; j < maxStep; ++j)
                for (const auto& later : steps[j].targets())
                    if (later.target() == id) return true;
            return false;
        };
        std::vector<TargetInfo> infos;
        for (const auto& entry : step.targets()) {
            Character* target = GetCharacterById(entry.target());
            if (!target) {
                engine::LogError("Dict no key attack target C");
                continue;
            }
            // Entries for the same character are gathered, so it gets one projectile or one damage
            // call per step. Targets 7, 9, 7 make two infos, the one for 7 holding both its
            // entries in order.
            auto it = std::find_if(infos.begin(), infos.end(), [&](const TargetInfo& t) { return t.target.Target() == target; });
            if (it == infos.end()) {
                TargetInfo info;
                info.attacker = attacker;
                info.target = engine::Ref<Character>(target);
                // Element and hit pool are stored beside the Ref because a projectile can land
                // after its attacker is gone.
                info.attackerElement = attacker->element;
                info.attackerHitPool = attacker->hitPool;
                // With steps {7, 8} and {7}, character 8 has its last hit in the first step and 7
                // in the second.
                info.lastHit = !hitLater(entry.target());
                infos.push_back(std::move(info));
                // Taken afresh, as push_back may have moved the vector's elements and made the old
                // iterator invalid.
                it = infos.end() - 1;
            }
            it->actionTargets.push_back(entry);
            if (entry.hp() < 1) {
                died = true;
                // This is the field's scene flag, not the multiAttack parameter, which does no
                // more than choose the stand. With the flag set the attacker keeps its place even
                // after a death.
                if (!multiAtk) targetChanged = true;
            }
        }

        // Starts over at each step, so what is left after the loop is the longest flight of the
        // last step played. Flights of 0.3 s and 0.45 s leave 0.45.
        flightWait = 0;
        if (isRange && prop.flySpeed > 0) {
            for (const auto& info : infos)
                if (const Character* target = info.target.Get()) flightWait = std::max(flightWait, FlightDuration(*attacker, *target));
        } else if (isRange && prop.flySpeed < 1) {
            engine::LogError("飞行速度不能为0");
        }

        const bool flies = isRange && prop.flySpeed > 0 && attacker->flyPool;
        engine::Ref<BattleField> self(this);
        // The callback owns copies of the infos and reaches the field through a Ref, so it depends
        // neither on this turn of the loop nor on the field still being there. Without a speed or
        // a pool for projectiles the damage lands directly.
        co_await Own(attacker->AttackAni([self, infos, i, maxStep, flies] {
            BattleField* field = self.Get();
            if (!field) return;
            for (const auto& info : infos) {
                if (flies)
                    field->FlyObjTo(info, i, maxStep);
                else
                    field->ApplyDamage(info, i, maxStep);
            }
        }),
                     battleRun.Token());
    }

    StillThere(owner);
    if (attacker && isMelee) co_await Own(attacker->MoveTargetAni(old), battleRun.Token());
    StillThere(owner);
    if (attacker) attacker->FinishAttack();
    const engine::CancelToken life = GetGameObject().LifetimeToken();
    // The last projectiles may still be flying when the attacker is done, so the next action waits
    // for them. Rounding up keeps the wait from being shorter than the flight: 0.3641 s becomes
    // 365 ms.
    if (flightWait > 0)
        co_await engine::Delay(static_cast<int64_t>(std::ceil(flightWait * 1000)), life);
    else if (prop.attackType == ConstHero::ATTACK_TYPE_SPELL)
        co_await engine::Delay(static_cast<int64_t>(SPELL_PAUSE_S * 1000), life);
    co_return died;
}

// Sends one projectile and applies the damage when it lands. Where a flight is impossible the
// damage is applied at once, so a missing pool or speed does not cost a hit.
void BattleField::FlyObjTo(TargetInfo targetInfo, int32_t step, int32_t maxStep) {
    Character* attacker = targetInfo.attacker.Get();
    Character* target = targetInfo.target.Get();
    const PropCharacter* prop = attacker ? PropCharacter::Get(attacker->characterId) : nullptr;
    if (!attacker || !target || !prop || !attacker->flyPool || prop->flySpeed <= 0) {
        ApplyDamage(std::move(targetInfo), step, maxStep);
        return;
    }
    const float s = attacker->side == BattleSide::SIDE_FRIEND ? 1.0f : -1.0f;
    const engine::Vec3 a = attacker->GetTransform().LocalPosition();
    const engine::Vec3 t = target->GetTransform().LocalPosition();
    const float startX = a.x + s * static_cast<float>(prop->flyStartX) * 0.01f;
    const float startBaseY = a.y + static_cast<float>(prop->flyStartY) * 0.01f;
    const float endX = t.x;
    // An end height of 0 means the start height is used again, measured from the target's own y.
    const int32_t e = prop->flyEndY != 0 ? prop->flyEndY : prop->flyStartY;
    const float endBaseY = t.y + static_cast<float>(e) * 0.01f;
    const float hSpeed = static_cast<float>(prop->flySpeed) / 100;
    const float duration = std::abs(startX - endX) / hSpeed;
    // A flight that goes nowhere arrives at once.
    if (!(duration > 0)) {
        ApplyDamage(std::move(targetInfo), step, maxStep);
        return;
    }
    // The arc is added to the straight line between start and end, and vAcc is chosen to bring it
    // back to zero on arrival. At 10 units a second, 45 degrees and 0.4 s, vSpeed is 10 and vAcc
    // -50: the arc is 1 unit high at 0.2 s and 0 at 0.4 s. An angle of 0 or less flies straight.
    float vSpeed = 0, vAcc = 0;
    if (prop->maxFlyAngle > 0) {
        const int32_t angle = RandomUtils::RandomBetween(prop->minFlyAngle, prop->maxFlyAngle);
        if (angle > 0) {
            vSpeed = hSpeed * std::tan(static_cast<float>(angle) * 0.017453292f);
            vAcc = vSpeed * -2 / duration;
        }
    }
    // Steady climb or fall of the straight line. It serves the rotation alone; the position is
    // interpolated directly.
    const float vBaseSpeed = (endBaseY - startBaseY) / duration;
    engine::GameObject* parent = attacker->GetGameObject().Parent();
    engine::GameObject& projectile = attacker->flyPool->Spawn(parent);
    engine::Transform& pt = projectile.GetTransform();
    pt.SetLocalPosition({startX, startBaseY, a.y * 0.01f - 2.5f - 0.01f});
    pt.SetLocalScale({s, 1, 1});
    const bool rotate = prop->flyRotation;
    // The tilt follows the slope of the flight in degrees. Enemy projectiles are mirrored by the x
    // scale, so the sign turns with `s`.
    pt.SetLocalRotation(rotate ? std::atan((vSpeed + vBaseSpeed) / hSpeed) * 57.29578f * s : 0.0f);
    if (auto* figure = projectile.GetComponentInChildren<engine::SkeletonAnimation>(); figure && figure->State())
        figure->State()->SetAnimation(0, "animation", true);
    projectile.SetActive(true);

    engine::Ref<engine::GameObject> flying(projectile);
    // Shared by the tween's getter and setter, both of which outlive this call.
    auto progress = std::make_shared<float>(0.0f);
    engine::Ref<BattleField> self(this);
    engine::Tweens::To([progress] { return *progress; },
                       [=](float p) {
                           *progress = p;
                           engine::GameObject* obj = flying.Get();
                           if (!obj) return;
                           // Seconds flown so far, while p runs from 0 to 1.
                           const float u = duration * p;
                           float y = startBaseY + (endBaseY - startBaseY) * p;
                           if (vAcc != 0) y += 0.5f * vAcc * u * u + vSpeed * u;
                           const float x = startX + (endX - startX) * p;
                           // Depth follows the way from the attacker's y to the target's and
                           // leaves the arc out, so a high shot keeps its order among the rows.
                           // The extra 0.01 sets it apart from the characters' own depth.
                           const float z = (a.y + (t.y - a.y) * p) * 0.01f - 2.5f - 0.01f;
                           obj->GetTransform().SetLocalPosition({x, y, z});
                           if (rotate) {
                               // The arc's vertical speed runs evenly from vSpeed to -vSpeed.
                               // Halfway it is 0 and the projectile points along the straight
                               // line.
                               const float v = vSpeed + (-vSpeed - vSpeed) * p;
                               obj->GetTransform().SetLocalRotation(std::atan((v + vBaseSpeed) / hSpeed) * 57.29578f * s);
                           }
                       },
                       1.0f, duration)
        ->LinkTo(GetGameObject().LifetimeToken())
        ->OnComplete([flying, self, targetInfo, step, maxStep] {
            // The damage below does not depend on the projectile: it is applied even if that
            // object is already gone.
            if (engine::GameObject* obj = flying.Get()) RecycleOrDestroy(*obj);
            if (BattleField* field = self.Get()) field->ApplyDamage(targetInfo, step, maxStep);
        });
}

void BattleField::ApplyDamage(TargetInfo targetInfo, int32_t step, int32_t maxStep) {
    // The pointer is taken out first because the info is moved into the call below. A target
    // destroyed while the projectile flew takes no damage, and Damaged runs on its own without
    // holding up the caller.
    Character* target = targetInfo.target.Get();
    if (!target) return;
    target->Damaged(std::move(targetInfo), step, maxStep).Forget();
}

// ---- front skills -------------------------------------------------------------------------------

void BattleField::ClearTurn() {
    // Covers friends whose used head was not dropped by PlayBattleAction, for instance because
    // they had no action this turn. The numbers are ended on both sides.
    for (Character* c : GetSideCharacter(BattleSide::SIDE_FRIEND)) c->DropSkillHead();
    for (int32_t side : {BattleSide::SIDE_FRIEND, BattleSide::SIDE_ENEMY})
        for (Character* c : GetSideCharacter(side)) c->EndTurnNumbers();
}

namespace {
bool HasHead(const std::vector<engine::Ref<SkillHead>>& list, int32_t id) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Ref<SkillHead>& h) { return h && h->id == id; });
}
}  // namespace

void BattleField::ShowFrontSkill(Character& character) {
    // Dead entries go first because the list's size sets the height of the new head; a leftover
    // would leave a gap. A character that already has a head gets no second one.
    std::erase_if(skillHeadList, [](const engine::Ref<SkillHead>& h) { return !h; });
    if (!skillHeadPool || HasHead(skillHeadList, character.id)) return;
    engine::GameObject& object = skillHeadPool->Spawn(&GetGameObject());
    auto* head = object.GetComponent<SkillHead>();
    if (!head) return;
    head->SetHero(character.heroId, character.id, 0);
    const float n = static_cast<float>(skillHeadList.size());
    object.GetTransform().SetLocalScale({1, 1, 1});
    object.GetTransform().SetLocalPosition({HEAD_X, n * HEAD_STEP_Y + HEAD_BASE_Y, HEAD_Z});
    object.SetActive(true);
    skillHeadList.emplace_back(head);
}

void BattleField::TriggerFrontSkill(Character& character) {
    std::erase_if(skillHeadList, [](const engine::Ref<SkillHead>& h) { return !h; });
    if (!skillHeadPool || HasHead(skillHeadList, character.id)) return;
    // The new head takes over the effect time of the topmost head, or 0 when it is the first.
    const float t = skillHeadList.empty() ? 0 : skillHeadList.back()->GetEffectTime();
    engine::GameObject& object = skillHeadPool->Spawn(&GetGameObject());
    auto* head = object.GetComponent<SkillHead>();
    if (!head) return;
    head->SetHero(character.heroId, character.id, t);
    const float n = static_cast<float>(skillHeadList.size());
    object.GetTransform().SetLocalPosition({HEAD_ENTRY_X, n * HEAD_STEP_Y + HEAD_BASE_Y, HEAD_Z});
    object.GetTransform().SetLocalScale({1, 1, 1});
    object.SetActive(true);
    skillHeadList.emplace_back(head);
    // Moves x alone, so the head can sink a step in y at the same time when one below it is
    // removed.
    engine::TweenLocalMoveX(object.GetTransform(), HEAD_X, 1.0f);
}

void BattleField::RemoveFrontSkill(int32_t id) {
    auto it = std::find_if(skillHeadList.begin(), skillHeadList.end(),
                           [&](const engine::Ref<SkillHead>& h) { return h && h->id == id; });
    if (it == skillHeadList.end()) return;
    if (SkillHead* head = it->Get()) RecycleOrDestroy(head->GetGameObject());
    // The heads above sink by one step, for example from -0.97 to -2.87. The entry leaves the list
    // at once, so a head added during the movement already gets its final height.
    for (auto later = it + 1; later != skillHeadList.end(); ++later)
        if (SkillHead* head = later->Get()) engine::TweenLocalMoveY(head->GetTransform(), -HEAD_STEP_Y, 0.2f)->SetRelative();
    skillHeadList.erase(it);
}

// Returns the head that was hit even while its confirmation is still open or its use is turned
// down, so that the press counts as taken.
SkillHead* BattleField::ClickSkillHead(engine::Vec3 loc) {
    for (auto& ref : skillHeadList) {
        SkillHead* head = ref.Get();
        if (!head) continue;
        const engine::Vec3 p = head->GetTransform().LocalPosition();
        if (std::abs(p.x - loc.x) >= HEAD_REACH || std::abs(p.y - loc.y) >= HEAD_REACH) continue;
        engine::Ref<SkillHead> chosen(head);
        engine::Ref<BattleField> self(this);
        Character* owner = GetCharacterById(head->id);
        auto* messages = MessageService::Instance();
        // Asks first when confirmation is switched on and there is an owner, a front skill and a
        // message service to ask with; otherwise the skill is used directly. The dialog's callback
        // holds Refs because it may be answered after the battle has closed.
        if (BattleWorldPort::Get().ConfirmSkill() && owner && owner->frontSkill && messages) {
            const auto& skill = *owner->frontSkill;
            const PropSkill* row = PropSkill::Get(skill.skillId);
            messages->ShowConfirm(
                BattleWorldPort::Get().FrontSkillEffectText(skill.skillId, skill.skillLevel),
                row ? row->name : std::string(),
                [self, chosen] {
                    if (BattleField* field = self.Get()) field->ActivateFrontSkill(chosen).Forget();
                },
                nullptr);
        } else {
            ActivateFrontSkill(chosen).Forget();
        }
        return head;
    }
    return nullptr;
}

engine::Task<void> BattleField::ActivateFrontSkill(engine::Ref<SkillHead> skillHead) {
    Gameplay* scene = GetGameplay();
    // A second use (a confirmation answered late, a double tap) while one is in flight or the
    // board is busy spends nothing.
    if (!scene || !skillHead || !scene->CanOperate()) co_return;
    // Read before the request, as the head may be gone when the reply comes.
    const int32_t ownerId = skillHead->id;
    engine::Ref<Gameplay> gameplay(scene);
    engine::Ref<BattleField> self(this);
    // Blocks the board while the request is on its way. Exits below that leave the scene running
    // have to resume it, or the player stays locked out.
    scene->BlockOperate();

    Proto::CmdUseFrontSkillReqMsg request;
    request.set_id(ownerId);
    auto reply = co_await NetManager::Instance().SendNetMessage<Proto::CmdUseFrontSkillRspMsg>(CmdCode::UseFrontSkill, request);
    if (!self || !gameplay) co_return;
    // A refused or malformed reply changes nothing: the head stays in the list, the energy is
    // kept, and the skill can be tried again.
    if (reply.resultCode != RESULT_OK || !reply.data || !BattleRecords::Check(*reply.data)) {
        gameplay->ResumeOperate();
        co_return;
    }
    gameplay->ClearHint();
    gameplay->ChangeBoard(reply.data->beads());

    // Looked up after the reply, since the owner may have died or been replaced in the meantime.
    // No wait follows until the pointer's last use.
    Character* owner = GetCharacterById(ownerId);
    if (owner && owner->frontSkill) {
        owner->frontSkill->energy = 0;
        if (SpriteProgressBar* bar = owner->energyBar.Get()) bar->SetProgress(0);
    }
    // The head may have left the list during the wait. It is taken out here without being
    // recycled, because it still has to fly to its owner.
    auto it = std::find_if(skillHeadList.begin(), skillHeadList.end(),
                           [&](const engine::Ref<SkillHead>& h) { return h.Target() == skillHead.Target(); });
    if (it != skillHeadList.end()) {
        for (auto later = it + 1; later != skillHeadList.end(); ++later)
            if (SkillHead* head = later->Get()) engine::TweenLocalMoveY(head->GetTransform(), -HEAD_STEP_Y, 0.2f)->SetRelative();
        skillHeadList.erase(it);
    }
    if (SkillHead* head = skillHead.Get()) {
        engine::Transform& ht = head->GetTransform();
        engine::TweenScale(ht, 0.5f, 0.5f)->SetEase(engine::Ease::InQuart);
        if (owner) {
            // The flight is in world space and one unit nearer than the waiting heads; the end
            // gets the same z, so the depth stays constant on the way.
            engine::Vec3 from = ht.Position();
            from.z -= 1;
            // Beside its owner's head, on the side no neighbour of its row stands.
            engine::Vec3 to = owner->BesideHead(HEAD_BESIDE_OWNER, HEAD_ABOVE_BAR);
            to.z = from.z;
            auto progress = std::make_shared<float>(0.0f);
            engine::Ref<SkillHead> flying(head);
            engine::Tweens::To([progress] { return *progress; },
                               [progress, flying, from, to](float p) {
                                   *progress = p;
                                   if (SkillHead* live = flying.Get())
                                       live->GetTransform().SetPosition(EffectUtils::Parabola(from, to, 0.5175f, p));
                               },
                               1.0f, 0.5f)
                ->SetEase(engine::Ease::InQuart)
                ->LinkTo(head->GetGameObject().LifetimeToken());
            // From here the owner keeps the head until DropSkillHead, at the end of its action or
            // in ClearTurn. With no owner nobody would drop it, so it is recycled at once.
            owner->skillHead = engine::Ref<SkillHead>(head);
        } else {
            RecycleOrDestroy(head->GetGameObject());
        }
    }

    // A little longer than the half second of flight and shrinking, so the board opens again after
    // the head has arrived.
    co_await engine::Delay(600, GetGameObject().LifetimeToken());
    if (!gameplay) co_return;
    gameplay->DisableHintThisTurn();
    gameplay->ResumeOperate();
}

// ---- aiming -------------------------------------------------------------------------------------

void BattleField::AimCharacter(Character& character) {
    Gameplay* scene = GetGameplay();
    if (!scene || !scene->CanOperate()) return;
    if (character.side == BattleSide::SIDE_ENEMY) {
        // An enemy can be aimed at when it stands in the front, or anywhere if the friend side has
        // a sniper. A tap on another enemy leaves the present mark alone.
        const auto front = Side(BattleSide::SIDE_ENEMY)->GetFront();
        const bool inFront = std::find(front.begin(), front.end(), &character) != front.end();
        if (!inFront && !Side(BattleSide::SIDE_FRIEND)->HasSnipe()) return;
        // The old mark is hidden before the new one is shown; in this order a tap on the character
        // already aimed at leaves its mark on.
        if (Character* before = GetCharacterById(aimEnemy)) before->ShowAim(false);
        aimEnemy = character.id;
    } else {
        if (Character* before = GetCharacterById(aimSelf)) before->ShowAim(false);
        aimSelf = character.id;
    }
    character.ShowAim(true);
    character.PlayAimAnimation();
    const bool enemy = character.side == BattleSide::SIDE_ENEMY;
    // The mark is shown before the server agrees. The counter is raised first, so the request
    // carries its own tap number, starting at 1 on each side.
    SendAim(character.id, enemy, ++(enemy ? aimEnemyTaps : aimSelfTaps)).Forget();
}

engine::Task<void> BattleField::SendAim(int32_t id, bool enemy, uint32_t tap) {
    engine::Ref<BattleField> self(this);
    Proto::CmdAimTargetReqMsg request;
    request.set_targetid(id);
    // Nothing waits for the reply: the battle goes on while it is on its way.
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdAimTargetRspMsg>(CmdCode::AimTarget, request);
    if (!self) co_return;
    // Recorded for older taps too. If tap 1 on character 5 succeeds and tap 2 on 6 then fails,
    // TakeBackAim can return to 5.
    if (result.resultCode == RESULT_OK) {
        (enemy ? aimEnemyAgreed : aimSelfAgreed) = id;
        co_return;
    }
    // A later tap on that side (even on the same character) is told by a request of its own,
    // which decides.
    if (tap == (enemy ? aimEnemyTaps : aimSelfTaps)) TakeBackAim(id, enemy);
}

void BattleField::TakeBackAim(int32_t refusedId, bool enemy) {
    int32_t& aim = enemy ? aimEnemy : aimSelf;
    // The aim has been cleared or moved since, so there is no mark of the refused tap left to take
    // back.
    if (aim != refusedId) return;
    if (Character* refused = GetCharacterById(refusedId)) refused->ShowAim(false);
    // Cleared before the agreed aim is looked up, so the side ends without an aim when that
    // character is no longer on the field. If the agreed character is the refused one, its mark
    // comes back on below.
    aim = 0;
    Character* agreed = GetCharacterById(enemy ? aimEnemyAgreed : aimSelfAgreed);
    if (!agreed) return;
    aim = agreed->id;
    agreed->ShowAim(true);
    agreed->PlayAimAnimation();
    // The enemy the server last took may have left the front since.
    if (enemy) RecheckEnemyAim();
}

void BattleField::OnBattlePress(engine::Vec3 loc) {
    if (InteractionUtils::IsPointerOverObject()) return;
    Gameplay* scene = GetGameplay();
    if (!scene || !scene->CanOperate()) return;
    // Heads reach over part of the friend side's back column, so a press that hits one must not
    // also aim at a character behind it.
    if (ClickSkillHead(loc)) return;
    EnsureSides();
    for (int32_t x = 0; x < 5; ++x)
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t s = 0; s < 2; ++s) {
                if (!InAimRange(GetCharacterPosition(s, x, y), loc)) continue;
                // An empty stand in range is passed over and the search goes on. The first
                // occupied one ends the press, even if AimCharacter turns the target down.
                if (Character* c = GetCharacter(s, x, y)) {
                    AimCharacter(*c);
                    return;
                }
            }
}

}  // namespace game
