/*
 * Turns account state and table rows into the Fighter records a battle is played with, and turns a
 * battle into JSON and back. AddTeam gathers a saved team's heroes, sums each one's attributes
 * through HeroAttributes and resolves leader skills; Formation and Monster do the same job for the
 * enemy side from the monster tables alone. StoreBattle writes the result under one key of the
 * state's extra part, LoadBattle rebuilds it for the next request, and EndBattle removes it. The
 * JSON writers and readers are pairs that share key names, so a field added to one side needs its
 * counterpart on the other.
 */
#include "tools/localserver/rules/BattleRoster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <google/protobuf/util/json_util.h>

#include "CmdEquip.pb.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstError.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstSkill.h"
#include "game/config/PropSkill.h"
#include "game/config/RuleHelpers.h"
#include "tools/localserver/SandboxGrants.h"

namespace localserver {

namespace {

using battle::Fighter;
using game::ConstAttr;
using game::ConstSkill;

// Slots are walked from index 0 to 6 both for passive skills and for the search of a leader or
// front skill.
constexpr int32_t kSkillSlots = 7;
// A monster strikes every ceil(kStrikePace / speed) turns: every second turn at the table's
// speeds.
constexpr double kStrikePace = 170;
// LoadBattle, StoreBattle and EndBattle must agree on this key; changing it makes battles already
// saved under the old one unreachable.
constexpr const char* kBattleKey = "battle";

// The base value and the multiplier (1/10000) of each attribute, summed from the sources.
struct AttributeSums {
    // Indexed by attribute id. The sums are 64-bit so that many int32 contributions can be added
    // before HeroAttributes clamps the total.
    std::array<int64_t, 10> base{};
    std::array<int64_t, 10> mul{};
    // An id outside 0 to 9 is dropped, so a table row naming another attribute adds nothing
    // instead of writing past the arrays.
    void Add(int32_t attr, int64_t value, bool multiplier) {
        if (attr < 0 || attr >= 10) return;
        (multiplier ? mul : base)[static_cast<size_t>(attr)] += value;
    }
};

// A hero attribute at `level` and `rankLv`: ceil((L - 1) × lvGrow × ceil(L / 10) + base +
// (L - 1) × rankGrow × rankLv × (star - 1)), as the hero window computes it.
int32_t LevelledValue(Turn& turn, const TableRow& hero, const std::string& name, int32_t level, int32_t rankLv) {
    // A rank without a row counts as star 1, which makes the rank term zero.
    const TableRow* rank = turn.tables["PropHeroRank"].Find(rankLv);
    const double star = rank ? static_cast<double>(rank->Int("star", 1)) : 1.0;
    const double above = static_cast<double>(level) - 1.0;
    // With level 21, rankLv 2, star 3, base 100, LvGrow 2 and RankGrow 0.5: t1 is 20 × 2 × 3 =
    // 120, t2 is 20 × 0.5 × 2 × 2 = 40, and the result is 260. At level 1 both terms vanish and
    // the base remains. Rounding up happens once, on the sum.
    const double t1 = above * hero.Double(name + "LvGrow") * std::ceil(static_cast<double>(level) / 10.0);
    const double t2 = above * hero.Double(name + "RankGrow") * static_cast<double>(rankLv) * (star - 1.0);
    return game::CeilToInt32(t1 + hero.Double(name) + t2);
}

// The skill of slot `index` of a hero (a slot the table does not name holds skill 1).
int32_t SlotSkill(Turn& turn, int32_t heroId, int32_t index) {
    const TableRow* row = turn.tables["PropHeroConstellation"].Find2(heroId, "index", index);
    return row ? row->Int("skillId", 1) : 1;
}

// A slot beyond the stored list reads as level 0, which SkillOfType rejects outright.
int32_t SlotLevel(const Proto::HeroData& hero, int32_t index) {
    return index < hero.skilllevels_size() ? hero.skilllevels(index) : 0;
}

// The result can be null, and callers test it before reading a column.
const TableRow* SkillLevelRow(Turn& turn, int32_t skillId, int32_t level) {
    return turn.tables["PropSkillLevel"].Find2(skillId, "level", level);
}

// The first skill of `type` among the hero's slots that has a level, as (skill, level).
std::optional<std::pair<int32_t, int32_t>> SkillOfType(Turn& turn, const Proto::HeroData& hero, int32_t type) {
    // The lowest slot index wins when several slots hold a skill of the type.
    for (int32_t index = 0; index < kSkillSlots; ++index) {
        const int32_t skillId = SlotSkill(turn, hero.heroid(), index);
        const TableRow* skill = turn.tables["PropSkill"].Find(skillId);
        const int32_t level = SlotLevel(hero, index);
        if (skill && skill->Int("type") == type && level >= 1 && SkillLevelRow(turn, skillId, level))
            return std::pair{skillId, level};
    }
    return std::nullopt;
}

// Attack and recovery are the owner's values at the start of the battle, handed in by the caller
// rather than looked up here.
battle::LeaderSkill LeaderOf(Turn& turn, int32_t ownerId, int32_t skillId, int32_t level, int32_t attack, int32_t recovery) {
    battle::LeaderSkill skill;
    skill.ownerId = ownerId;
    skill.skillId = skillId;
    skill.skillLevel = level;
    skill.leaderAttack = attack;
    skill.leaderRecovery = recovery;
    // Without a row for this level the trigger and effect fields keep their defaults. The values
    // copied here are saved with the battle, so a later load does not consult the table again.
    if (const TableRow* row = SkillLevelRow(turn, skillId, level)) {
        skill.triggerType = row->Int("leadTriggerType");
        skill.triggerParam = row->Int("leadTriggerParam");
        skill.effectType = row->Int("leadEffectType");
        skill.effectAttr = row->Int("leadEffectAttr");
        skill.effectValue = row->Int("param1");
    }
    return skill;
}

// Carries a leader skill's identity and its owner's stats through AddTeam until LeaderOf adds the
// table's trigger and effect.
Proto::LeaderSkillData LeaderData(int32_t ownerId, int32_t skillId, int32_t level, int32_t attack, int32_t recovery) {
    Proto::LeaderSkillData data;
    data.set_ownerid(ownerId);
    data.set_skillid(skillId);
    data.set_skilllevel(level);
    data.set_leaderattackvalue(attack);
    data.set_leaderrecoveryvalue(recovery);
    return data;
}

// A hero on stand `pos` with the stats of a roster record (the combo bonus of every hero added).
Fighter HeroOnStand(Turn& turn, int32_t heroId, int32_t level, int32_t rankLv, int32_t pos, int32_t id,
                    const Proto::AssistHeroData& stats) {
    // The row supplies only element and usage; a hero missing from the table still gets a fighter,
    // with element 1 and usage 0.
    const TableRow* row = turn.tables["PropHero"].Find(heroId);
    Fighter f;
    auto& d = f.data;
    d.set_pos(pos);
    d.set_id(id);
    d.set_type(game::ConstGameplay::OT_HERO);
    d.set_heroid(heroId);
    d.set_level(level);
    d.set_ranklv(rankLv);
    d.set_element(row ? std::clamp(row->Int("element"), 1, battle::kLife) : 1);
    // At least 1, so a record without hit points does not put a hero on the field with none; f.hp
    // below starts from this same value.
    d.set_maxhp(std::max(1, stats.maxhp()));
    d.set_attack(stats.attack());
    d.set_defense(stats.defense());
    d.set_recovery(stats.recovery());
    d.set_speed(stats.speed());
    // A record's combo bonus of 300 gives 2500 + 300 = 2800. The base is added here alone, so the
    // stats passed in must not contain it already.
    d.set_combobonus(kBaseComboBonus + stats.combobonus());
    d.set_combostrengthen(stats.combostrengthen());
    d.set_accustrengthen(stats.accustrengthen());
    d.set_mulstrengthen(stats.mulstrengthen());
    f.hp = d.maxhp();
    f.usage = row ? row->Int("usage") : 0;
    return f;
}

// The hero's computed attributes are put into an assist record so that own heroes and assists are
// built by the same HeroOnStand. The front skill is added only here, so an assist comes without
// one.
Fighter HeroFighter(Turn& turn, const Proto::HeroData& hero, int32_t pos, int32_t id) {
    const Attributes a = HeroAttributes(turn, hero);
    Proto::AssistHeroData stats;
    stats.set_maxhp(a[ConstAttr::ATTR_MAX_HP]);
    stats.set_attack(a[ConstAttr::ATTR_ATTACK]);
    stats.set_defense(a[ConstAttr::ATTR_DEFENSE]);
    stats.set_recovery(a[ConstAttr::ATTR_RECOVERY]);
    stats.set_speed(a[ConstAttr::ATTR_SPEED]);
    stats.set_combobonus(a[ConstAttr::ATTR_COMBO_BONUS]);
    stats.set_combostrengthen(a[ConstAttr::ATTR_COMBO_STRENGTHEN]);
    stats.set_accustrengthen(a[ConstAttr::ATTR_ACCU_STRENGTHEN]);
    stats.set_mulstrengthen(a[ConstAttr::ATTR_MUL_STRENGTHEN]);
    Fighter f = HeroOnStand(turn, hero.heroid(), hero.level(), hero.ranklv(), pos, id, stats);
    if (auto front = SkillOfType(turn, hero, ConstSkill::SKILL_TYPE_ORLISK_FRONTSIDE)) {
        const TableRow* level = SkillLevelRow(turn, front->first, front->second);
        // A front skill whose row asks for fewer than one trigger bead is left off the fighter
        // entirely.
        if (level && level->Int("triggerNum") >= 1) {
            auto* skill = f.data.mutable_frontskill();
            skill->set_skillid(front->first);
            skill->set_skilllevel(front->second);
            skill->set_triggerelement(level->Int("triggerElement"));
            skill->set_triggernum(level->Int("triggerNum"));
            f.skill.frontEffect = level->Int("frontEffectType");
            // Columns param1 to param5 land in params[0] to params[4].
            for (int i = 0; i < 5; ++i) f.skill.params[static_cast<size_t>(i)] = level->Int("param" + std::to_string(i + 1));
            f.skill.boardEffect = level->Int("boardEffectType");
            f.skill.boardElement1 = level->Int("boardElement1");
            f.skill.boardElement2 = level->Int("boardElement2");
            f.skill.boardChance = level->Int("boardChangeProbability");
        }
    }
    return f;
}

// The assist hero offered under `heroUid` (in the team's offer or the list of assist players).
std::optional<Proto::AssistHeroData> OfferedAssist(Turn& turn, int32_t teamId, int64_t heroUid) {
    // Uid 0 marks the empty assist stand in a saved team, so it must not match an offer whose uid
    // was left at its default.
    if (heroUid == 0) return std::nullopt;
    const auto& info = turn.state.Get<Proto::CmdGetAssistInfoRspMsg>();
    // The offer made for this very team is preferred; the general list after it is searched
    // without regard to the team.
    for (const auto& team : info.teamassists())
        if (team.teamid() == teamId && team.assisthero().herouid() == heroUid) return team.assisthero();
    for (const auto& player : info.assistplayers())
        if (player.assisthero().herouid() == heroUid) return player.assisthero();
    return std::nullopt;
}

nlohmann::json MessageJson(const google::protobuf::Message& message) {
    std::string text;
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    (void)google::protobuf::util::MessageToJsonString(message, &text, options);
    // With exceptions turned off, text that does not parse gives a discarded value, not a throw.
    return nlohmann::json::parse(text, nullptr, false);
}

bool MessageFromJson(const nlohmann::json& json, google::protobuf::Message& message) {
    // The library's default options reject unknown fields, so a record holding a field the message
    // no longer has does not read back.
    return json.is_object() && google::protobuf::util::JsonStringToMessage(json.dump(), &message).ok();
}

nlohmann::json FighterJson(const Fighter& f) {
    // clang-format off
    return {{"data", MessageJson(f.data)}, {"hp", f.hp},         {"usage", f.usage},
            {"every", f.every},           {"wait", f.wait},      {"trainer", f.trainer},
            {"skillUsed", f.skillUsed},   {"frontEffect", f.skill.frontEffect},
            {"params", f.skill.params},   {"boardEffect", f.skill.boardEffect},
            {"boardElements", {f.skill.boardElement1, f.skill.boardElement2}},
            {"boardChance", f.skill.boardChance}};
    // clang-format on
}

// Returns none when the fighter's message is missing or unreadable. Other absent keys take the
// defaults below, while a value of the wrong type throws a JSON exception that LoadBattle catches.
std::optional<Fighter> FighterFromJson(const nlohmann::json& j) {
    Fighter f;
    if (!j.is_object() || !MessageFromJson(j.value("data", nlohmann::json()), f.data)) return std::nullopt;
    f.hp = j.value("hp", 0);
    f.usage = j.value("usage", 0);
    f.every = j.value("every", 1);
    f.wait = j.value("wait", 1);
    f.trainer = j.value("trainer", false);
    f.skillUsed = j.value("skillUsed", false);
    f.skill.frontEffect = j.value("frontEffect", 0);
    f.skill.params = j.value("params", std::array<int32_t, 5>{});
    f.skill.boardEffect = j.value("boardEffect", 0);
    const auto elements = j.value("boardElements", std::array<int32_t, 2>{});
    f.skill.boardElement1 = elements[0];
    f.skill.boardElement2 = elements[1];
    f.skill.boardChance = j.value("boardChance", 0);
    return f;
}

nlohmann::json SideJson(const std::vector<Fighter>& side) {
    nlohmann::json out = nlohmann::json::array();
    for (const Fighter& f : side) out.push_back(FighterJson(f));
    return out;
}

std::optional<std::vector<Fighter>> SideFromJson(const nlohmann::json& j) {
    if (!j.is_array()) return std::nullopt;
    std::vector<Fighter> side;
    for (const auto& entry : j) {
        auto f = FighterFromJson(entry);
        // One unreadable fighter rejects the whole side, so a battle is not resumed with somebody
        // missing from it.
        if (!f) return std::nullopt;
        side.push_back(std::move(*f));
    }
    return side;
}

}  // namespace

Attributes HeroAttributes(Turn& turn, const Proto::HeroData& hero) {
    AttributeSums sums;
    // A hero without a table row gets neither levelled values nor equipment; the skill slots are
    // still summed below.
    if (const TableRow* row = turn.tables["PropHero"].Find(hero.heroid())) {
        // Each name is a column prefix: "attack" makes LevelledValue read attack, attackLvGrow and
        // attackRankGrow.
        const std::pair<int32_t, const char*> levelled[] = {{ConstAttr::ATTR_ATTACK, "attack"},
                                                            {ConstAttr::ATTR_DEFENSE, "defense"},
                                                            {ConstAttr::ATTR_MAX_HP, "hp"},
                                                            {ConstAttr::ATTR_RECOVERY, "recovery"},
                                                            {ConstAttr::ATTR_SPEED, "speed"}};
        for (const auto& [attr, name] : levelled)
            sums.Add(attr, LevelledValue(turn, *row, name, hero.level(), hero.ranklv()), false);
        const int32_t element = row->Int("element");
        for (const auto& slot : hero.equips()) {
            const Proto::EquipData* piece = FindEquip(turn.state, slot.equipuid());
            const TableRow* equip = piece ? turn.tables["PropEquip"].Find(piece->equipid()) : nullptr;
            // Covers an empty slot, a piece the account does not hold and a piece the table does
            // not know.
            if (!equip) continue;
            const int32_t attr = equip->Int("attr");
            // A piece at level 11 and star 3 with attrLvGrow 3, attrValue 50 and attrStarGrow 10
            // gives 30 + 50 + 20 = 100.
            const int32_t main = game::CeilToInt32((static_cast<double>(piece->level()) - 1.0) * equip->Double("attrLvGrow") +
                                                   equip->Double("attrValue") +
                                                   (static_cast<double>(piece->star()) - 1.0) * equip->Double("attrStarGrow"));
            sums.Add(attr, main, false);
            // A piece bound to another element or hero still gives its main value; it only misses
            // the addition.
            const bool bound = (piece->formtype() == game::ConstEquip::EQUIP_FORM_ELEMENT && piece->formparam() == element) ||
                               (piece->formtype() == game::ConstEquip::EQUIP_FORM_PERSONAL && piece->formparam() == hero.heroid());
            if (bound) {
                const TableRow* quality = turn.tables["PropEquipQuality"].Find(equip->Int("quality"));
                const int32_t addition = !quality                                                    ? 0
                                         : piece->formtype() == game::ConstEquip::EQUIP_FORM_ELEMENT ? quality->Int("elementAddition")
                                                                                                     : quality->Int("personalAddition");
                // Computed in single precision and rounded up: main 105 with addition 1500 gives
                // 15.75, so 16. Near whole numbers, double precision could round to a different
                // result.
                const float bonus = static_cast<float>(main) * 0.0001f * static_cast<float>(addition);
                sums.Add(attr, game::CeilToInt32(static_cast<double>(std::ceil(bonus))), false);
            }
            for (const auto& stat : piece->stats()) {
                if (!stat.active()) continue;
                const TableRow* statRow = turn.tables["PropEquipStat"].Find(stat.statid());
                // The table row names the attribute and the piece holds the amount. Addition type
                // 1 adds to the base; any other type adds to the multiplier.
                if (statRow) sums.Add(statRow->Int("attr"), stat.value(), statRow->Int("additionType") != 1);
            }
        }
    }
    for (int32_t index = 0; index < kSkillSlots; ++index) {
        const int32_t skillId = SlotSkill(turn, hero.heroid(), index);
        const TableRow* skill = turn.tables["PropSkill"].Find(skillId);
        const TableRow* level = SkillLevelRow(turn, skillId, SlotLevel(hero, index));
        // A slot whose level has no row, as is usual for an unlearned skill, contributes nothing.
        if (!skill || !level) continue;
        if (auto effect = game::PropSkill::PassiveEffectOf(skill->Int("type")))
            sums.Add(effect->attr, level->Int("param1"), effect->multiplier);
    }
    Attributes out{};
    for (size_t attr = 0; attr < out.size(); ++attr) {
        // The base is brought into 0 to the int32 maximum before the cast, so a negative sum
        // becomes 0 and a huge one does not wrap. Multipliers apply only now, to the full base, so
        // the order in which sources were added does not matter.
        const auto base = static_cast<int32_t>(std::clamp<int64_t>(sums.base[attr], 0, std::numeric_limits<int32_t>::max()));
        out[attr] = game::PropSkill::AttributeValue(static_cast<double>(base), static_cast<double>(sums.mul[attr]));
    }
    return out;
}

// Expects a battle whose friends are still empty: ids start at 1 and the choice of the team leader
// depends on it.
void AddTeam(Turn& turn, battle::Battle& battle, int32_t teamId, int64_t assistHeroUid) {
    const auto& heroes = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>();
    const Proto::HeroTeamData* team = nullptr;
    for (const auto& t : heroes.heroteams())
        if (t.teamid() == teamId) team = &t;
    // The code below dereferences team, so it relies on Refuse not returning.
    if (!team) Refuse(SandboxError::kWrongParam, "no team " + std::to_string(teamId));
    // The team keeps two lists: heroes() says who stands where, heroorder() says in which order
    // they count. This map joins them by uid.
    std::map<int64_t, int32_t> standOf;
    int32_t assistStand = -1;
    for (const auto& member : team->heroes()) {
        // A hero saved on a stand outside 0 to 9 gets no entry in the map and so does not fight.
        if (member.pos() < 0 || member.pos() > 9) continue;
        if (member.herouid() == 0)
            assistStand = member.pos();
        else
            standOf[member.herouid()] = member.pos();
    }
    int32_t nextId = 1;
    std::vector<Proto::LeaderSkillData> leaders;
    for (int64_t uid : team->heroorder()) {
        auto stand = standOf.find(uid);
        const Proto::HeroData* hero = FindHero(turn.state, uid);
        // Skipped heroes use up no id: if the first of three has no stand, the other two become 1
        // and 2.
        if (stand == standOf.end() || !hero) continue;
        Fighter f = HeroFighter(turn, *hero, stand->second, nextId++);
        // Tested before the push, so it holds only for the first hero who really takes the field.
        // If that hero has no leader skill, the next one does not step in.
        if (battle.friends.empty())
            if (auto leader = SkillOfType(turn, *hero, ConstSkill::SKILL_TYPE_LEADER))
                leaders.push_back(LeaderData(f.Id(), leader->first, leader->second, f.data.attack(), f.data.recovery()));
        battle.friends.push_back(std::move(f));
    }
    // The assist joins after the own heroes, so it takes the last id and its leader skill follows
    // the team leader's.
    if (assistStand >= 0)
        if (auto assist = OfferedAssist(turn, teamId, assistHeroUid)) {
            Fighter f = HeroOnStand(turn, assist->heroid(), assist->level(), assist->ranklv(), assistStand, nextId++, *assist);
            if (assist->leaderskillid() != 0 && assist->leaderskilllevel() >= 1)
                leaders.push_back(LeaderData(f.Id(), assist->leaderskillid(), assist->leaderskilllevel(), f.data.attack(),
                                             f.data.recovery()));
            battle.friends.push_back(std::move(f));
        }
    // An assist alone is enough to pass this check.
    if (battle.friends.empty()) Refuse(game::ConstError::ERROR_GAMEPLAY_TEAM_EMPTY, "team " + std::to_string(teamId) + " is empty");
    for (const auto& data : leaders) {
        battle.leaders.push_back(LeaderOf(turn, data.ownerid(), data.skillid(), data.skilllevel(), data.leaderattackvalue(),
                                          data.leaderrecoveryvalue()));
    }
    // Needs friends and leaders both in place. The battle starts add their enemies only after
    // AddTeam, so none are present at this call.
    battle::TriggerLeaders(battle);
}

std::optional<Fighter> Monster(Turn& turn, int32_t monsterId, int32_t level, int32_t pos, int32_t id) {
    const TableRow* row = turn.tables["PropMonster"].Find(monsterId);
    if (!row || pos < 0 || pos > 9) return std::nullopt;
    // Keeps the growth term below from turning negative when a row or bonus gives a level under 1.
    level = std::max(1, level);
    // At level 6, hp 200 with hpLvGrow 30 gives 5 × 30 + 200 = 350.
    auto value = [&](const char* name) {
        return game::CeilToInt32((level - 1) * row->Double(std::string(name) + "LvGrow") + row->Double(name));
    };
    Fighter f;
    auto& d = f.data;
    d.set_pos(pos);
    d.set_id(id);
    d.set_type(game::ConstGameplay::OT_MONSTER);
    d.set_monsterid(monsterId);
    d.set_level(level);
    d.set_element(std::clamp(row->Int("element"), 1, battle::kLife));
    d.set_maxhp(std::max(1, value("hp")));
    d.set_attack(value("attack"));
    d.set_defense(value("defense"));
    d.set_speed(value("speed"));
    f.hp = d.maxhp();
    // Speed 100 gives ceil(1.7) = 2 turns, speed 50 gives ceil(3.4) = 4, and 170 or more gives 1.
    // A speed below 1 counts as 1, which avoids dividing by zero.
    f.every = std::max(1, static_cast<int32_t>(std::ceil(kStrikePace / std::max(1, d.speed()))));
    // The countdown starts full, so a monster waits one whole interval from the start.
    f.wait = f.every;
    return f;
}

std::vector<Fighter> Formation(Turn& turn, int32_t formation, int32_t levelBonus, int32_t& nextId) {
    std::vector<Fighter> out;
    const TableRow* row = turn.tables["PropBattleForm"].Find(formation);
    if (!row) return out;
    // Stands are read in ascending order, which fixes both the ids and the order in which callers
    // cut waves.
    for (int32_t pos = 0; pos < 10; ++pos) {
        const std::string k = std::to_string(pos);
        const int32_t monster = row->Int("monster_" + k);
        if (monster == 0) continue;
        if (auto f = Monster(turn, monster, row->Int("monsterLevel_" + k) + levelBonus, pos, nextId)) {
            // The id advances only for a monster that was built. From 101, with an unknown monster
            // between two known ones, the two get 101 and 102 without a gap.
            ++nextId;
            out.push_back(std::move(*f));
        }
    }
    return out;
}

nlohmann::json BattleJson(const battle::Battle& b) {
    // Each cell becomes a pair of element and strengthen flag in the order of the cells;
    // BattleFromJson relies on that order.
    nlohmann::json board = nlohmann::json::array();
    for (const battle::Bead& bead : b.board.cells) board.push_back({bead.element, bead.strengthen});
    nlohmann::json waves = nlohmann::json::array();
    for (const auto& wave : b.waves) waves.push_back(SideJson(wave));
    // The trigger and effect values are written as resolved, not just the skill's id and level.
    nlohmann::json leaders = nlohmann::json::array();
    for (const auto& l : b.leaders)
        // clang-format off
        leaders.push_back({{"owner", l.ownerId},        {"skill", {l.skillId, l.skillLevel}}, {"triggerType", l.triggerType}, {"triggerParam", l.triggerParam},
                           {"effectType", l.effectType}, {"effectAttr", l.effectAttr},   {"effectValue", l.effectValue},
                           {"attack", l.leaderAttack},   {"recovery", l.leaderRecovery}});
    // A key renamed here but not in BattleFromJson raises no error for most fields: the reader
    // silently takes its default.
    return {{"mode", b.mode},           {"param", b.param},         {"round", b.round},
            {"board", board},           {"friends", SideJson(b.friends)}, {"enemies", SideJson(b.enemies)},
            {"waves", waves},           {"leaders", leaders},       {"aimEnemy", b.aimEnemy},
            {"aimFriend", b.aimFriend}, {"heroesLost", b.heroesLost}, {"damage", b.damage},
            {"bestCombo", b.bestCombo}};
        // clang-format on
}

// Returns none for a wrong shape, but a value of the wrong type throws, so a caller other than
// LoadBattle has to expect JSON exceptions.
std::optional<battle::Battle> BattleFromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    battle::Battle b;
    b.mode = j.value("mode", 0);
    b.param = j.value("param", 0);
    // Rounds count from 1, and the battle rules take round - 1 as the number of turns played.
    b.round = j.value("round", 1);
    const auto& board = j.value("board", nlohmann::json::array());
    // An absent or empty board leaves the cells at their defaults; any other size than kCells
    // rejects the record before the loop can index past the cells.
    if (!board.is_array() || (board.size() != battle::kCells && !board.empty())) return std::nullopt;
    for (size_t i = 0; i < board.size(); ++i) {
        if (!board[i].is_array() || board[i].size() != 2) return std::nullopt;
        b.board.cells[i] = {board[i][0].get<int32_t>(), board[i][1].get<bool>()};
    }
    auto friends = SideFromJson(j.value("friends", nlohmann::json::array()));
    auto enemies = SideFromJson(j.value("enemies", nlohmann::json::array()));
    if (!friends || !enemies) return std::nullopt;
    b.friends = std::move(*friends);
    b.enemies = std::move(*enemies);
    for (const auto& wave : j.value("waves", nlohmann::json::array())) {
        auto side = SideFromJson(wave);
        if (!side) return std::nullopt;
        b.waves.push_back(std::move(*side));
    }
    for (const auto& l : j.value("leaders", nlohmann::json::array())) {
        battle::LeaderSkill skill;
        skill.ownerId = l.value("owner", 0);
        const auto id = l.value("skill", std::array<int32_t, 2>{});
        skill.skillId = id[0];
        skill.skillLevel = id[1];
        skill.triggerType = l.value("triggerType", 0);
        skill.triggerParam = l.value("triggerParam", 0);
        skill.effectType = l.value("effectType", 0);
        skill.effectAttr = l.value("effectAttr", 0);
        skill.effectValue = l.value("effectValue", 0);
        skill.leaderAttack = l.value("attack", 0);
        skill.leaderRecovery = l.value("recovery", 0);
        b.leaders.push_back(skill);
    }
    b.aimEnemy = j.value("aimEnemy", 0);
    b.aimFriend = j.value("aimFriend", 0);
    b.heroesLost = j.value("heroesLost", 0);
    // The type of the default decides the type read, so a plain 0 would narrow a large damage
    // total to int.
    b.damage = j.value("damage", int64_t{0});
    b.bestCombo = j.value("bestCombo", 0);
    // Repeats the call AddTeam makes at the start, now that friends and leaders are restored.
    battle::TriggerLeaders(b);
    return b;
}

std::optional<battle::Battle> LoadBattle(Turn& turn) {
    if (!turn.state.extra.contains(kBattleKey)) return std::nullopt;
    try {
        return BattleFromJson(turn.state.extra[kBattleKey]);
    } catch (const nlohmann::json::exception&) {
        // An unreadable record counts as no battle. It stays in the state until a new battle
        // overwrites it or EndBattle erases it.
        return std::nullopt;
    }
}

// Replaces the whole record. LoadBattle hands out a separate copy, so changes to a battle are lost
// to the next request unless this is called.
void StoreBattle(Turn& turn, const battle::Battle& battle) { turn.state.extra[kBattleKey] = BattleJson(battle); }

void EndBattle(Turn& turn) { turn.state.extra.erase(kBattleKey); }

battle::Draw DrawOf(Turn& turn) {
    // The function holds a reference to the turn, so it must not be kept beyond the request that
    // the turn belongs to.
    return [&turn](int64_t lo, int64_t hi) { return turn.Range(lo, hi); };
}

}  // namespace localserver
