/*
 * Plays battle turns: a drag settles the board, the cleared groups become a set of rates per hero,
 * the heroes act, then the enemies, and the turn closes with a result or the next wave. PlayTurn
 * and PlayAutoTurn fill the rates in different ways, then both run PlayActions and EndTurn in that
 * order. The Battle is changed in place, while the TurnReply gathers what happened. Heroes' attack
 * and recovery go through Buffed, which reads the hero sets TriggerLeaders last built.
 * UseFrontSkill works between turns: it changes the board at once and leaves a flag that the next
 * PlayActions takes up.
 */
#include "tools/localserver/rules/BattleTurn.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/AttackValues.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstSkill.h"
#include "game/config/PropSkillLevel.h"

namespace localserver::battle {

namespace {

using game::AttackValues;
using game::ConstSkill;

constexpr int32_t kFrontColumn = 5;     // stands 0 to 4 are the front column
// Bounds the strike loops in FrontSkillOf, whatever number the skill's row holds.
constexpr int32_t kMaxSkillStrikes = 10;
constexpr int32_t kTrainerShare = 8;    // per cent of a hero's maximum, times the round

// The turn's rates of one hero.
struct Rates {
    // A rate of 0 means no such action this turn. The two rates are tested separately, so one hero
    // can both heal and strike.
    double attack = 0;
    double recovery = 0;
    // Stays at 1 when ComboRate gives no value, and in turns without a board.
    double combo = 1;
};

// Clamps where a plain cast would change the number: 3,000,000,000 becomes 2,147,483,647.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An index from 0 to count - 1, clamped so that a draw outside its range still indexes the list. A
// count of 0 or 1 gives 0 without using a draw; for 0 that is no valid index, so callers pass a
// list that is not empty.
int64_t Pick(const Draw& draw, int64_t count) {
    if (count <= 1) return 0;
    return std::clamp<int64_t>(draw(0, count - 1), 0, count - 1);
}

// Null for a fallen fighter just as for an unknown id. The pointer leads into the vector and lasts
// only until that side is replaced, as EndTurn does with the enemies.
Fighter* Standing(std::vector<Fighter>& side, int32_t id) {
    for (Fighter& f : side)
        if (f.Id() == id && f.Alive()) return &f;
    return nullptr;
}

// The aimed enemy while it stands, else the first standing one, the front column first.
Fighter* EnemyTarget(Battle& battle) {
    if (Fighter* aimed = Standing(battle.enemies, battle.aimEnemy)) return aimed;
    // Two passes: stands below 5 first, then the rest. Within a pass the vector's order decides,
    // not the stand: of enemies at stands 6, 3 and 1, in that order, the one at 3 is taken.
    for (bool front : {true, false})
        for (Fighter& f : battle.enemies)
            if (f.Alive() && (f.data.pos() < kFrontColumn) == front) return &f;
    return nullptr;
}

// A fallen hero does not count as wounded, so no heal that asks this can raise one.
bool Wounded(const Fighter& f) { return f.Alive() && f.hp < f.data.maxhp(); }

// The aimed friend while it stands wounded, else the most wounded standing one (by the share of
// its maximum it lacks; the first of equals); none when nobody is wounded.
Fighter* HealTarget(Battle& battle) {
    if (Fighter* aimed = Standing(battle.friends, battle.aimFriend); aimed && Wounded(*aimed)) return aimed;
    Fighter* best = nullptr;
    // Above every possible share, since a wounded hero's is below 1; the first wounded one is
    // therefore taken.
    double bestShare = 2;
    for (Fighter& f : battle.friends) {
        if (!Wounded(f)) continue;
        // Compares shares, not points: 300 of 1000 (0.3) is healed before 200 of 500 (0.4).
        const double share = static_cast<double>(f.hp) / static_cast<double>(std::max(1, f.data.maxhp()));
        if (share < bestShare) {
            best = &f;
            bestShare = share;
        }
    }
    return best;
}

// A blow on `target`: hit points never below 0, the entry's hp the result.
Proto::BattleActionTarget Hit(Fighter& target, int64_t damage, TurnReply& reply, bool byFriend) {
    // Cut to what the target has left, so the damage sums hold no excess: a blow of 500 on 120 hit
    // points deals and counts 120. The target's hp must not be negative here, or the clamp's
    // bounds would cross.
    const int32_t dealt = static_cast<int32_t>(std::clamp<int64_t>(damage, 0, target.hp));
    target.hp -= dealt;
    Proto::BattleActionTarget entry;
    entry.set_target(target.Id());
    // The sign tells the kinds of entry apart: negative for a blow, positive for a heal.
    entry.set_difhp(-dealt);
    entry.set_hp(target.hp);
    if (byFriend) {
        reply.damage += dealt;
        // Counts a kill once only because callers pass standing targets; a blow on a fallen one
        // would count it again.
        if (!target.Alive()) ++reply.killed;
    }
    return entry;
}

// A heal of `target`: hit points never above the maximum; nothing when nothing is missing.
std::optional<Proto::BattleActionTarget> Heal(Fighter& target, int64_t amount) {
    const int64_t missing = static_cast<int64_t>(target.data.maxhp()) - target.hp;
    // The inner max keeps the clamp's range valid when hp is already above the maximum; such a
    // hero is simply not healed.
    const int32_t healed = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, std::max<int64_t>(0, missing)));
    if (healed <= 0) return std::nullopt;
    target.hp += healed;
    Proto::BattleActionTarget entry;
    entry.set_target(target.Id());
    entry.set_difhp(healed);
    entry.set_hp(target.hp);
    return entry;
}

// False for an empty side too, so EndTurn treats a side without fighters as beaten.
bool AnyStanding(const std::vector<Fighter>& side) {
    return std::any_of(side.begin(), side.end(), [](const Fighter& f) { return f.Alive(); });
}

// The front skill's action: its strikes or heals by the owner's attack or recovery.
std::optional<Proto::FrontSkillAction> FrontSkillOf(Battle& battle, Fighter& owner, TurnReply& reply) {
    const FrontEffect& e = owner.skill;
    Proto::FrontSkillAction action;
    // The count is the fifth parameter, held between 1 and 10: a 0 still strikes once, and 25
    // strikes ten times.
    const int32_t strikes = std::clamp(e.params[4], 1, kMaxSkillStrikes);
    // The strikes go round the first four parameters, so the fifth strike (k = 4) uses the first
    // rate again.
    auto rate = [&e](int32_t k) { return static_cast<int64_t>(e.params[static_cast<size_t>(k % 4)]); };
    const int64_t attack = Buffed(battle, owner, game::ConstAttr::ATTR_ATTACK, owner.data.attack());
    auto strike = [&](Fighter& target, int32_t k) {
        // The rate in 1/10000 is applied rounding up: attack 1001 at 2500 gives 2512499 / 10000 =
        // 251. A negative rate counts as 0, and BlowDamage then deals 0.
        const int64_t blow = (attack * std::max<int64_t>(0, rate(k)) + 9999) / 10000;
        return Hit(target, BlowDamage(blow, target.data.defense()), reply, true);
    };
    switch (e.frontEffect) {
        case ConstSkill::SKILL_FRONT_EFFECT_ALL_ATTACK_A:
        case ConstSkill::SKILL_FRONT_EFFECT_ALL_ATTACK_B:
        case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_A:
        case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_B: {
            const bool repeat = e.frontEffect == ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_A ||
                                e.frontEffect == ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ALL_ATTACK_B;
            action.set_multitarget(true);
            for (int32_t k = 0; k < (repeat ? strikes : 1); ++k) {
                Proto::BattleActionStep step;
                for (Fighter& f : battle.enemies)
                    if (f.Alive()) *step.add_targets() = strike(f, k);
                // An earlier strike may have felled the last enemy; the remaining ones are dropped
                // so that no empty step is sent.
                if (step.targets().empty()) break;
                *action.add_steps() = std::move(step);
            }
            break;
        }
        case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ATTACK_C:
        case ConstSkill::SKILL_FRONT_EFFECT_REPEAT_ATTACK_D:
            for (int32_t k = 0; k < strikes; ++k) {
                // Chosen anew for each strike, so when one enemy falls the remaining strikes go on
                // to the next.
                Fighter* target = EnemyTarget(battle);
                if (!target) break;
                Proto::BattleActionStep step;
                *step.add_targets() = strike(*target, k);
                *action.add_steps() = std::move(step);
            }
            break;
        case ConstSkill::SKILL_FRONT_EFFECT_ALL_RECOVERY: {
            action.set_recovery(true);
            action.set_multitarget(true);
            const int64_t recovery = Buffed(battle, owner, game::ConstAttr::ATTR_RECOVERY, owner.data.recovery());
            Proto::BattleActionStep step;
            for (Fighter& f : battle.friends)
                if (auto healed = Heal(f, (recovery * std::max<int64_t>(0, rate(0)) + 9999) / 10000)) *step.add_targets() = *healed;
            if (!step.targets().empty()) *action.add_steps() = std::move(step);
            break;
        }
        default: break;
    }
    // Covers an unhandled effect, no enemy left and nobody to heal alike: the caller then leaves
    // the skill's part of the action unset.
    if (action.steps().empty()) return std::nullopt;
    return action;
}

// The heroes' actions with the turn's rates, in the friends' order, then the enemies'.
void PlayActions(Battle& battle, const std::vector<Rates>& rates, const Draw& draw, TurnReply& reply) {
    // rates[i] belongs to friends[i], so the friends must keep their order between filling the
    // rates and this loop.
    for (size_t i = 0; i < battle.friends.size(); ++i) {
        Fighter& hero = battle.friends[i];
        if (!hero.Alive()) continue;
        const Rates& r = rates[i];
        Proto::BattleAction action;
        action.set_actor(hero.Id());
        // The heal comes before the blow, and both before the skill. Each picks its target from
        // the hit points the earlier ones left.
        if (r.recovery > 0) {
            const int32_t shown = AttackValues::Shown(Buffed(battle, hero, game::ConstAttr::ATTR_RECOVERY, hero.data.recovery()),
                                                      r.recovery, r.combo);
            if (Fighter* target = HealTarget(battle))
                if (auto healed = Heal(*target, shown)) *action.add_recoverysteps()->add_targets() = *healed;
        }
        if (r.attack > 0) {
            const int32_t shown =
                AttackValues::Shown(Buffed(battle, hero, game::ConstAttr::ATTR_ATTACK, hero.data.attack()), r.attack, r.combo);
            if (Fighter* target = EnemyTarget(battle); target && shown > 0)
                *action.add_attacksteps()->add_targets() = Hit(*target, BlowDamage(shown, target->data.defense()), reply, true);
        }
        if (hero.skillUsed) {
            // Lowered whether or not the skill finds something to do, so one use never acts in two
            // turns.
            hero.skillUsed = false;
            if (auto skill = FrontSkillOf(battle, hero, reply)) *action.mutable_frontskillaction() = std::move(*skill);
        }
        // A hero who neither healed, struck nor used a skill with effect leaves no entry in the
        // reply.
        if (!action.recoverysteps().empty() || !action.attacksteps().empty() || action.has_frontskillaction())
            reply.battleActions.push_back(std::move(action));
    }

    for (Fighter& enemy : battle.enemies) {
        // Asked again for each enemy, because an earlier one may have felled the last hero. It
        // also guarantees that the list of standing heroes below is not empty.
        if (!enemy.Alive() || !AnyStanding(battle.friends)) continue;
        Proto::BattleAction action;
        action.set_actor(enemy.Id());
        Proto::BattleActionStep step;
        if (enemy.trainer) {
            step.set_multitarget(true);
            // Rounded up from the maximum, not the current hit points: 1000 in round 3 gives
            // (24000 + 99) / 100 = 240. From round 13 on the share is 104 per cent or more, which
            // fells any hero.
            for (Fighter& hero : battle.friends)
                if (hero.Alive())
                    *step.add_targets() = Hit(hero, (static_cast<int64_t>(hero.data.maxhp()) * battle.round * kTrainerShare + 99) / 100,
                                              reply, false);
        } else {
            // With `every` 3, an enemy that has just struck counts 2, 1, 0 and strikes again on
            // the third turn. While the count runs, nothing is added to the reply.
            if (--enemy.wait > 0) continue;
            // An `every` of 0 or less is read as 1, a strike each turn.
            enemy.wait = std::max(1, enemy.every);
            std::vector<Fighter*> standing;
            for (Fighter& hero : battle.friends)
                if (hero.Alive()) standing.push_back(&hero);
            Fighter& target = *standing[static_cast<size_t>(Pick(draw, static_cast<int64_t>(standing.size())))];
            *step.add_targets() = Hit(target, BlowDamage(enemy.data.attack(), target.data.defense()), reply, false);
        }
        bool death = false;
        // The targets all stood before this action, so hit points of 0 in an entry mean that this
        // very action felled the hero.
        for (const auto& entry : step.targets()) death |= entry.hp() <= 0;
        *action.add_attacksteps() = std::move(step);
        reply.battleActions.push_back(std::move(action));
        if (death) {
            // The step and the action have been moved from by now, so the fallen are counted from
            // the stored reply, whose step 0 is the one just added.
            for (const auto& entry : reply.battleActions.back().attacksteps(0).targets())
                if (entry.hp() <= 0) ++battle.heroesLost;
            // A fallen hero may have been a leader or the last of an element. The sets are rebuilt
            // so that the next Buffed call sees the heroes who remain.
            TriggerLeaders(battle);
        }
    }
}

// After the actions: the next wave, the end, the next round.
void EndTurn(Battle& battle, TurnReply& reply) {
    // The friends are looked at first: a turn that leaves neither side standing is lost, not won.
    if (!AnyStanding(battle.friends)) {
        reply.result = kLost;
    } else if (!AnyStanding(battle.enemies)) {
        if (battle.waves.empty()) {
            reply.result = kWon;
        } else {
            battle.enemies = std::move(battle.waves.front());
            battle.waves.erase(battle.waves.begin());
            // The aim named a fighter of the wave that is gone; at 0 it is cleared for the new
            // one.
            battle.aimEnemy = 0;
            for (const Fighter& f : battle.enemies) reply.arrivals.push_back(f.data);
        }
    }
    battle.damage += reply.damage;
    battle.bestCombo = std::max(battle.bestCombo, reply.combo);
    // Goes up last, after the trainer's blow has used the old number, so the first turn strikes at
    // round 1.
    ++battle.round;
}

}  // namespace

// Unlike Standing it also finds the fallen, and it searches the friends before the enemies. Null
// when neither side has the id.
Fighter* Battle::Find(int32_t id) {
    for (auto* side : {&friends, &enemies})
        for (Fighter& f : *side)
            if (f.Id() == id) return &f;
    return nullptr;
}

void TriggerLeaders(Battle& battle) {
    std::set<int32_t> elements;
    // Counts distinct elements among standing heroes: elements 1, 1, 3 and 4 make 3. The count is
    // passed to every trigger test below.
    for (const Fighter& f : battle.friends)
        if (f.Alive()) elements.insert(f.data.element());
    for (LeaderSkill& skill : battle.leaders) {
        // Emptied before the owner is looked up, so a fallen leader's skill affects nobody instead
        // of keeping its old heroes.
        skill.triggered.clear();
        if (!Standing(battle.friends, skill.ownerId)) continue;
        for (const Fighter& f : battle.friends)
            if (f.Alive() && game::PropSkillLevel::LeaderTriggerMatches(skill.triggerType, skill.triggerParam, f.data.element(),
                                                                        f.usage, static_cast<int32_t>(elements.size())))
                skill.triggered.insert(f.Id());
    }
}

int32_t Buffed(const Battle& battle, const Fighter& hero, int32_t attr, int32_t base) {
    int64_t add = 0, mul = 0;
    for (const LeaderSkill& skill : battle.leaders) {
        if (!skill.triggered.contains(hero.Id())) continue;
        // An effectAttr of 0 applies to whichever attribute is asked for.
        if (skill.effectAttr != 0 && skill.effectAttr != attr) continue;
        if (skill.effectType == ConstSkill::SKILL_LEAD_EFFECT_MUL_ATTR) {
            // The shares of several leaders are summed and handed over once: 2000 and 3000 count
            // as 5000, they do not multiply each other.
            mul += skill.effectValue;
        } else if (skill.effectType == ConstSkill::SKILL_LEAD_EFFECT_ADD_SELF_ATTR) {
            const int32_t from = attr == game::ConstAttr::ATTR_RECOVERY ? skill.leaderRecovery
                                 : attr == game::ConstAttr::ATTR_ATTACK ? skill.leaderAttack
                                                                        : 0;
            add += AttackValues::LeaderAdd(from, skill.effectValue);
        }
    }
    return AttackValues::Buffed(base, add, mul);
}

// Adding the divisor less one makes the division round up: attack 1000 against defence 100 gives
// (200000 + 299) / 300 = 667. Defence 200 halves a blow, and a negative defence counts as 0. An
// attack of 0 or less deals nothing, not the minimum of 1.
int32_t BlowDamage(int64_t attack, int32_t defence) {
    if (attack <= 0) return 0;
    const int64_t d = std::max(0, defence);
    return Saturate(std::max<int64_t>(1, (attack * 200 + 200 + d - 1) / (200 + d)));
}

std::optional<Cascade> PlayMove(Board& board, const Route& route, const Draw& draw, bool refill) {
    // The drag is tried on a copy, so a refused route leaves the caller's board as it was.
    Board moved = board;
    if (!Drag(moved, route.start, route.path)) return std::nullopt;
    Cascade cascade = Settle(moved, draw, refill);
    board = moved;
    return cascade;
}

std::optional<TurnReply> PlayTurn(Battle& battle, const Route& route, const Draw& draw) {
    // Comes before anything else in the battle is touched, which is what keeps a refused turn
    // without effect.
    auto cascade = PlayMove(battle.board, route, draw, true);
    if (!cascade) return std::nullopt;
    TurnReply reply;
    std::vector<Rates> rates(battle.friends.size());
    // Runs through the cascade's groups alongside the wire groups of its actions. Both must hold
    // the same groups in the same order, or the rates and charges would go to the wrong ones.
    size_t next = 0;
    for (Proto::BoardAction& action : cascade->actions)
        for (Proto::BeadGroup& wire : *action.mutable_elibeadgroups()) {
            const Cleared& group = cascade->groups[next++];
            for (size_t i = 0; i < battle.friends.size(); ++i) {
                Fighter& hero = battle.friends[i];
                if (!hero.Alive()) continue;
                const double rate =
                    AttackValues::BeadPower(hero.data.mulstrengthen(), group.count, group.strengthened).rate;
                // Tested before the hero's own element, so a life group gives recovery even to a
                // hero of that element and never attack.
                if (group.element == kLife)
                    rates[i].recovery += rate;
                else if (hero.data.element() == group.element)
                    rates[i].attack += rate;
                if (!hero.data.has_frontskill()) continue;
                auto* skill = hero.data.mutable_frontskill();
                if (skill->triggerelement() != group.element || skill->energy() >= skill->triggernum()) continue;
                // Added in 64 bits and capped: charge 8 of 10 with a group of five beads becomes
                // 10. A skill already full was skipped above and gets no energy entry.
                skill->set_energy(static_cast<int32_t>(
                    std::min<int64_t>(skill->triggernum(), static_cast<int64_t>(skill->energy()) + group.count)));
                Proto::EnergyInfo* info = wire.add_energyinfos();
                info->set_id(hero.Id());
                info->set_energy(skill->energy());
            }
        }
    // Taken while the cascade is whole; its actions are moved into the reply further down.
    reply.combo = cascade->Combo();
    reply.beads = cascade->Beads();
    // Step 0 is the drag's own clearing, so only groups of later steps count as made by drops.
    for (const Cleared& group : cascade->groups) reply.dropGroups += group.step > 0 ? 1 : 0;
    for (size_t i = 0; i < battle.friends.size(); ++i) {
        const Fighter& hero = battle.friends[i];
        // Needs the final combo count, hence a second loop after all groups have been read.
        if (auto rate = AttackValues::ComboRate(hero.data.combostrengthen(), hero.data.combobonus(), reply.combo))
            rates[i].combo = *rate;
    }
    reply.boardActions = std::move(cascade->actions);
    PlayActions(battle, rates, draw, reply);
    EndTurn(battle, reply);
    return reply;
}

// The combo stays 0 in the reply and 1 in the rates, so the battle's best combo is not raised.
// Fallen heroes get a rate as well, but PlayActions passes over them.
TurnReply PlayAutoTurn(Battle& battle, const Draw& draw) {
    TurnReply reply;
    std::vector<Rates> rates(battle.friends.size());
    for (size_t i = 0; i < battle.friends.size(); ++i) {
        const Fighter& hero = battle.friends[i];
        if (hero.data.element() == kLife)
            rates[i].recovery = 1;
        else
            rates[i].attack = 1;
    }
    PlayActions(battle, rates, draw, reply);
    EndTurn(battle, reply);
    return reply;
}

bool UseFrontSkill(Battle& battle, int32_t id, const Draw& draw) {
    Fighter* owner = Standing(battle.friends, id);
    // Every refusal comes before the first change. A skill used but not yet played out cannot be
    // used again, even if its charge were full.
    if (!owner || !owner->data.has_frontskill() || owner->skillUsed) return false;
    auto* skill = owner->data.mutable_frontskill();
    // Without the first test, a trigger count of 0 would make an uncharged skill ready.
    if (skill->triggernum() < 1 || skill->energy() < skill->triggernum()) return false;
    const FrontEffect& e = owner->skill;
    // A chance of 0 or less stands for certainty, as draws from 0 to 9999 all lie below 10000. A
    // chance of 2500 takes the draws 0 to 2499, one in four.
    const int64_t chance = e.boardChance > 0 ? e.boardChance : 10000;
    auto lucky = [&] { return std::clamp<int64_t>(draw(0, 9999), 0, 9999) < chance; };
    // A bead changes only where it makes no line: the board had none, so a line would hold it.
    auto change = [&](Bead& bead, Bead to) {
        const Bead was = bead;
        bead = to;
        // The whole board is tested with the bead in place and the bead put back if a line
        // appears. Beads are handled one by one, so later ones are judged against the changes
        // already made.
        if (HasLine(battle.board)) bead = was;
    };
    for (Bead& bead : battle.board.cells) {
        if (!Board::Clears(bead.element)) continue;
        switch (e.boardEffect) {
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_ANOTHER:
                // The draw stands last in the condition, so only beads that qualify use one;
                // moving it would shift the generator's later results.
                if (bead.element == e.boardElement1 && Board::Clears(e.boardElement2) && lucky())
                    change(bead, {e.boardElement2, bead.strengthen});
                break;
            case ConstSkill::SKILL_BOARD_EFFECT_STRENTHEN:
                if (bead.element == e.boardElement1 && lucky()) bead.strengthen = true;
                break;
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_BEAD_TO_RANDOM:
                if (bead.element == e.boardElement1 && lucky()) {
                    // The bead's own element can come up too, which leaves it as it was.
                    const int32_t to = static_cast<int32_t>(std::clamp<int64_t>(draw(1, kLife), 1, kLife));
                    change(bead, {to, bead.strengthen});
                }
                break;
            case ConstSkill::SKILL_BOARD_EFFECT_CHANGE_RANDOM_BEAD:
                // The reverse of the first case: beads of the other elements turn into
                // boardElement1.
                if (bead.element != e.boardElement1 && Board::Clears(e.boardElement1) && lucky())
                    change(bead, {e.boardElement1, bead.strengthen});
                break;
            case ConstSkill::SKILL_BOARD_EFFECT_STRENTHEN_ALL: bead.strengthen = true; break;
            default: break;
        }
    }
    // The charge is spent even when chance or the line test left every bead unchanged.
    skill->set_energy(0);
    owner->skillUsed = true;
    return true;
}

}  // namespace localserver::battle
