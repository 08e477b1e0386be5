/*
 * Moves goods in and out of the records of one account, working on the Turn's state and reading
 * limits from its tables. A feature's rule hands rewards to Grant, which sends each kind to the
 * currency, item, equipment, hero or experience helper and returns what was really given; costs go
 * through Pay, which compares the holding before it takes anything. Energy is worked out from a
 * stored moment whenever it is asked for, so no timer runs. Refuse must not return: the lines
 * after it use the pointers and amounts it was guarding.
 */
#include "tools/localserver/SandboxGrants.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "CmdCurrency.pb.h"
#include "CmdItem.pb.h"
#include "CmdPay.pb.h"
#include "CmdPlayer.pb.h"
#include "CmdStage.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstTaskCond.h"

namespace localserver {

namespace Proto = game::Proto;

Proto::RewardData Reward(int32_t type, int32_t param, int32_t num, int64_t extra) {
    Proto::RewardData reward;
    reward.set_rewardtype(type);
    reward.set_rewardparam(param);
    reward.set_rewardnum(num);
    reward.set_extradata(extra);
    return reward;
}

namespace {

// The fourth entry of the currency fields below, singled out because PayCurrency reports its
// spending to the tasks.
constexpr int32_t kGold = 4;

// The field of a currency id in the currency record, as getter and setter.
struct CurrencyField {
    // Pointers to the record's generated accessors, so one lookup by id serves both reading and
    // writing without a switch in each caller.
    int32_t (Proto::CmdLoadCurrencyDataRspMsg::*get)() const;
    void (Proto::CmdLoadCurrencyDataRspMsg::*set)(int32_t);
};

const CurrencyField* FieldOf(int32_t currency) {
    using M = Proto::CmdLoadCurrencyDataRspMsg;
    // The order is the mapping: the entry at index 0 is currency 1, and the last, paycoin, is
    // currency 7. An entry put in the middle would shift the ids after it.
    static const CurrencyField fields[] = {
        {&M::coin, &M::set_coin},
        {&M::friendpoint, &M::set_friendpoint},
        {&M::dust, &M::set_dust},
        {&M::gold, &M::set_gold},
        {&M::information, &M::set_information},
        {&M::starlight, &M::set_starlight},
        {&M::paycoin, &M::set_paycoin},
    };
    // The upper bound has to match the array's length. Ids outside it give null, which CurrencyOf
    // reads as nothing held and SetCurrency refuses.
    if (currency < 1 || currency > 7) return nullptr;
    return &fields[currency - 1];
}

// Sums are made in 64 bits and narrowed here, so they stop at the ends of the range and do not
// wrap: 2147483647 + 1 stays 2147483647, and -5 becomes 0.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int64_t CurrencyOf(SandboxState& state, int32_t currency) {
    const CurrencyField* field = FieldOf(currency);
    return field ? (state.Get<Proto::CmdLoadCurrencyDataRspMsg>().*(field->get))() : 0;
}

void SetCurrency(Turn& turn, int32_t currency, int64_t value) {
    const CurrencyField* field = FieldOf(currency);
    if (!field) Refuse(SandboxError::kWrongParam, "no currency " + std::to_string(currency));
    // A currency without a row, or with a maximum of 0 or less, is held back only by the 32-bit
    // limit. With a maximum of 1000, setting 1200 stores 1000 and the surplus is lost.
    if (const TableRow* row = turn.tables["PropCurrency"].Find(currency)) {
        const int64_t most = row->Long("maxValue", 0);
        if (most > 0) value = std::min(value, most);
    }
    (turn.state.Get<Proto::CmdLoadCurrencyDataRspMsg>().*(field->set))(Clamp32(value));
}

int64_t ItemCount(SandboxState& state, int32_t itemId) {
    int64_t count = 0;
    // Sums over all entries with the id, and gives 0 when there is none.
    for (const auto& item : state.Get<Proto::CmdLoadItemDataRspMsg>().items())
        if (item.itemid() == itemId) count += item.itemnum();
    return count;
}

void AddItem(Turn& turn, int32_t itemId, int64_t delta) {
    if (delta == 0) return;
    auto& items = *turn.state.Get<Proto::CmdLoadItemDataRspMsg>().mutable_items();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].itemid() != itemId) continue;
        const int64_t left = items[i].itemnum() + delta;
        // A stack is dropped when it reaches 0, so an item used up leaves no empty entry. Taking
        // more than the stack holds also ends here without a refusal; PayItem therefore compares
        // the count before it calls.
        if (left <= 0) {
            items.DeleteSubrange(i, 1);
        } else {
            items[i].set_itemnum(Clamp32(left));
        }
        // Leaving right after the first match means the index is not used again once the deletion
        // has shifted the later entries, and that a held item never gains a second stack.
        return;
    }
    // Reached only when no stack has the id, so there is nothing to take from.
    if (delta < 0) Refuse(601, "no item " + std::to_string(itemId));
    Proto::ItemData* item = items.Add();
    item->set_itemuid(turn.state.NewUid());
    item->set_itemid(itemId);
    item->set_itemnum(Clamp32(delta));
}

// Looks up by the uid of the single hero, where FindHeroById goes by the table id. The pointer
// leads into the state, so writing through it changes the account; null when not held.
Proto::HeroData* FindHero(SandboxState& state, int64_t heroUid) {
    for (auto& hero : *state.Get<Proto::CmdLoadHeroDataRspMsg>().mutable_heroes())
        if (hero.herouid() == heroUid) return &hero;
    return nullptr;
}

Proto::HeroData* FindHeroById(SandboxState& state, int32_t heroId) {
    for (auto& hero : *state.Get<Proto::CmdLoadHeroDataRspMsg>().mutable_heroes())
        if (hero.heroid() == heroId) return &hero;
    return nullptr;
}

Proto::EquipData* FindEquip(SandboxState& state, int64_t equipUid) {
    for (auto& equip : *state.Get<Proto::CmdLoadEquipDataRspMsg>().mutable_equips())
        if (equip.equipuid() == equipUid) return &equip;
    return nullptr;
}

// A hero owned at constellation 2 with 4 tokens in the items counts as 4 + 2 + 1 = 7; one not
// owned counts as its tokens alone.
int64_t HeroHeldCount(SandboxState& state, int32_t heroId) {
    int64_t held = ItemCount(state, heroId);
    if (const Proto::HeroData* hero = FindHeroById(state, heroId)) held += int64_t{hero->constellation()} + 1;
    return held;
}

Proto::EquipData& NewEquip(Turn& turn, int32_t equipId) {
    // The row is checked before the record is touched, so an unknown id adds no half-filled piece.
    const TableRow* row = turn.tables["PropEquip"].Find(equipId);
    if (!row) Refuse(SandboxError::kWrongParam, "no equipment " + std::to_string(equipId));
    Proto::EquipData* equip = turn.state.Get<Proto::CmdLoadEquipDataRspMsg>().add_equips();
    equip->set_equipuid(turn.state.NewUid());
    equip->set_equipid(equipId);
    equip->set_level(1);
    // A quality outside 1 to 5 is brought to the nearer end, so a new piece has at least one star.
    equip->set_star(std::clamp(row->Int("quality", 1), 1, 5));
    return *equip;
}

// Does not look for a hero of the same id already held; Grant makes that check and turns a repeat
// into tokens.
Proto::HeroData& NewHero(Turn& turn, int32_t heroId) {
    if (!turn.tables["PropHero"].Find(heroId)) Refuse(SandboxError::kWrongParam, "no hero " + std::to_string(heroId));
    Proto::HeroData* hero = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>().add_heroes();
    hero->set_herouid(turn.state.NewUid());
    hero->set_heroid(heroId);
    hero->set_level(1);
    hero->set_ranklv(1);
    // One skill level for each row of the slot table, each starting at 1, and at least one entry
    // even if that table is empty.
    const size_t slots = std::max<size_t>(turn.tables["PropSkillSlot"].Rows().size(), 1);
    for (size_t i = 0; i < slots; ++i) hero->add_skilllevels(1);
    return *hero;
}

// Experience is what is held towards the next level, not a lifetime total. If level 1 needs 100
// and level 2 needs 120, a new player given 250 passes both and stands at level 3 with 30 left.
void AddPlayerExp(Turn& turn, int64_t exp) {
    auto* player = turn.state.Get<Proto::CmdLoadPlayerDataRspMsg>().mutable_player();
    int64_t held = static_cast<int64_t>(player->exp()) + exp;
    int32_t level = std::max(player->level(), 1);
    const SandboxTable& levels = turn.tables["PropPlayerLevel"];
    while (true) {
        const TableRow* row = levels.Find(level);
        if (!row || !levels.Find(level + 1)) break;  // the top level keeps what it gets
        const int64_t need = row->Long("exp");
        // A need of 0 or less stops the climb, so a row without a price cannot be passed for free.
        if (need <= 0 || held < need) break;
        held -= need;
        ++level;
        // The coin is the row of the level reached, as the level-up popup sums it.
        if (const int32_t coin = levels.Find(level)->Int("rewardCoin"); coin > 0)
            SetCurrency(turn, 1, CurrencyOf(turn.state, 1) + coin);
    }
    // Read before the new level is stored, and without the floor of 1 used above, so a record at
    // level 0 counts as changed. Several levels gained at once are reported in one call with the
    // final level.
    const int32_t before = player->level();
    player->set_level(level);
    player->set_exp(Clamp32(held));
    if (level != before) turn.Count(game::ConstTaskCond::TASK_COND_PLAYER_LEVEL, 0, level);
}

namespace {

// The common settings are the table's first row; null for an empty table, which the callers turn
// into a maximum or an interval of 0.
const TableRow* CommonConfig(const SandboxTables& tables) {
    const auto& rows = tables["ConfigCommon"].Rows();
    return rows.empty() ? nullptr : &rows.front();
}

// The card no longer runs at the exact millisecond it expires.
bool MonthCardRuns(SandboxState& state, int64_t nowMs) {
    return state.Get<Proto::CmdLoadPayDataRspMsg>().monthcardexpiretime() > nowMs;
}

int64_t RecoverIntervalMs(SandboxState& state, const SandboxTables& tables, int64_t nowMs) {
    const TableRow* config = CommonConfig(tables);
    if (!config) return 0;
    const bool card = MonthCardRuns(state, nowMs);
    // The table gives seconds. Widening before the multiplication keeps the product in 64 bits. An
    // interval of 0 tells EnergyAt that nothing recovers.
    return int64_t{config->Int(card ? "ENERGY_RECOVER_INTERVAL_MONTH_CARD" : "ENERGY_RECOVER_INTERVAL")} * 1000;
}

// Writes the same moment in two forms: as a span before the turn's time for the client, and as an
// absolute time for EnergyAt. Both must change together, or the next reading would start from
// another moment than the client was told. A moment later than the turn is sent as a span of 0.
void StoreEnergy(Turn& turn, const EnergyNow& now) {
    auto& stage = turn.state.Get<Proto::CmdLoadStageDataRspMsg>();
    stage.set_energy(now.energy);
    stage.set_energydiftime(std::max<int64_t>(0, turn.now - now.since));
    turn.state.extra["energyAt"] = now.since;
}

}  // namespace

int32_t MaxEnergy(SandboxState& state, const SandboxTables& tables, int64_t nowMs) {
    const TableRow* config = CommonConfig(tables);
    if (!config) return 0;
    return config->Int(MonthCardRuns(state, nowMs) ? "MAX_ENERGY_MONTH_CARD" : "MAX_ENERGY");
}

EnergyNow EnergyAt(SandboxState& state, const SandboxTables& tables, int64_t nowMs) {
    const auto& stage = state.Get<Proto::CmdLoadStageDataRspMsg>();
    EnergyNow at;
    at.energy = stage.energy();
    // The account file's record was true when it was read: its interval ran from then less
    // the written time since.
    const auto kept = state.extra.find("energyAt");
    // The kept moment wins because the span in the record was right only when written and does not
    // grow by itself. Without a whole number under the key, the start is reckoned back from now.
    at.since = kept != state.extra.end() && kept->is_number_integer() ? kept->get<int64_t>() : nowMs - stage.energydiftime();
    const int32_t most = MaxEnergy(state, tables, nowMs);
    const int64_t interval = RecoverIntervalMs(state, tables, nowMs);
    // At or above the maximum no time builds up, so the start moves along with now. A surplus is
    // returned as it is, not cut to the maximum.
    if (at.energy >= most || interval <= 0) {
        at.since = nowMs;
        return at;
    }
    // Only whole intervals count. With an interval of 300 s and 700 s passed, 2 points are gained
    // and the start moves on by 600 s, so the remaining 100 s still count towards the next point.
    // A clock behind the start gains nothing.
    const int64_t intervals = nowMs > at.since ? (nowMs - at.since) / interval : 0;
    // The sum is compared in 64 bits, so after a very long absence it stops here, and the
    // narrowing below deals only with a number under the maximum.
    if (at.energy + intervals >= most) return EnergyNow{most, nowMs};
    at.energy += static_cast<int32_t>(intervals);
    at.since += intervals * interval;
    return at;
}

// Besides refreshing the record, this fixes the kept moment, so later readings no longer depend on
// the stored span.
void SettleEnergy(Turn& turn) { StoreEnergy(turn, EnergyAt(turn.state, turn.tables, turn.now)); }

void AddEnergy(Turn& turn, int64_t delta) {
    EnergyNow now = EnergyAt(turn.state, turn.tables, turn.now);
    const int32_t most = MaxEnergy(turn.state, turn.tables, turn.now);
    // Taken before the change. Spending 20 from a full 100 leaves 80, and without this the start
    // would rest only on the new amount; a player already below the maximum keeps the part of an
    // interval that has passed.
    const bool wasFull = now.energy >= most;
    now.energy = Clamp32(int64_t{now.energy} + delta);
    // Recovery stops at the maximum and starts again from the moment the energy falls below it.
    if (now.energy >= most || wasFull) now.since = turn.now;
    StoreEnergy(turn, now);
}

void PayEnergy(Turn& turn, int64_t num) {
    // Also keeps a negative cost from adding energy through the sign change below.
    if (num <= 0) return;
    // Compares with the energy recovered up to now, not the stored number, so points gained since
    // the last write can be spent.
    const EnergyNow now = EnergyAt(turn.state, turn.tables, turn.now);
    if (now.energy < num)
        Refuse(game::ConstError::ERROR_STAGE_ENERGY_NOT_ENOUGH,
               "holds " + std::to_string(now.energy) + " energy of " + std::to_string(num));
    AddEnergy(turn, -num);
}

// Shifts the moment to local time, takes off four hours and counts whole days: 03:59 still belongs
// to the day before, 04:00 starts the new one. The offset is looked up for that very moment, so
// daylight saving follows the date asked about.
int64_t GameDay(int64_t ms) {
    constexpr int64_t kDayMs = 86400000;
    constexpr int64_t kDayStartsMs = 4 * 3600000;
    const time_t seconds = static_cast<time_t>(ms / 1000);
    std::tm local{};
    const int64_t offsetMs = localtime_r(&seconds, &local) ? int64_t{local.tm_gmtoff} * 1000 : 0;
    const int64_t wall = ms + offsetMs - kDayStartsMs;
    // Integer division rounds towards zero, which would put the first day before the epoch into
    // day 0. The second form rounds down: -1 ms gives day -1.
    return wall >= 0 ? wall / kDayMs : (wall - kDayMs + 1) / kDayMs;
}

// Looking also marks the day as seen, so a second call for the same `what` on that day answers
// false. The caller has to act on the true answer at once.
bool IsNewDay(Turn& turn, const std::string& what) {
    const int64_t today = GameDay(turn.now);
    nlohmann::json& days = turn.state.extra["gameDays"];
    if (!days.is_object()) days = nlohmann::json::object();
    const bool seen = days.contains(what) && days[what].is_number_integer();
    const int64_t last = seen ? days[what].get<int64_t>() : today;
    // The later day is kept, so a clock set back and then forward again does not report the same
    // day as new twice.
    days[what] = std::max(today, last);
    return seen && today > last;
}

std::vector<Proto::RewardData> Grant(Turn& turn, const Proto::RewardData& reward) {
    const int32_t num = reward.rewardnum();
    // Comes before the switch, so an amount below 1 is passed over even when its kind or id is
    // unknown.
    if (num <= 0) return {};
    switch (reward.rewardtype()) {
        case RewardKind::kPlayerExp: AddPlayerExp(turn, num); break;
        case RewardKind::kHeroExp: {
            auto& heroes = turn.state.Get<Proto::CmdLoadHeroDataRspMsg>();
            heroes.set_heroexp(Clamp32(static_cast<int64_t>(heroes.heroexp()) + num));
            break;
        }
        case RewardKind::kCurrency:
            // Anything above the currency's maximum is lost in SetCurrency, while the returned
            // reward still names the full amount.
            SetCurrency(turn, reward.rewardparam(), CurrencyOf(turn.state, reward.rewardparam()) + num);
            break;
        case RewardKind::kItem:
            if (!turn.tables["PropItem"].Find(reward.rewardparam()))
                Refuse(SandboxError::kWrongParam, "no item " + std::to_string(reward.rewardparam()));
            AddItem(turn, reward.rewardparam(), num);
            break;
        case RewardKind::kEquip: {
            // A piece drawn from the pool by weight, once per amount.
            std::vector<Proto::RewardData> given;
            // The param is the pool's id, and its rows are the candidates. Negative weights count
            // as 0, both in this total and in the draw, so the two agree.
            const auto rows = turn.tables["PropEquipPool"].All(reward.rewardparam());
            int64_t total = 0;
            for (const TableRow* row : rows) total += std::max(row->Int("weight"), 0);
            if (total <= 0) Refuse(SandboxError::kWrongParam, "no equipment pool " + std::to_string(reward.rewardparam()));
            for (int32_t i = 0; i < num; ++i) {
                // Walks down the weights until the pick is used up. With weights 10, 0 and 30 the
                // pick lies in 1 to 40: 1 to 10 take the first row, 11 to 40 the third, and the
                // row of weight 0 is never taken.
                int64_t pick = turn.Range(1, total);
                for (const TableRow* row : rows) {
                    pick -= std::max(row->Int("weight"), 0);
                    if (pick > 0) continue;
                    const auto& equip = NewEquip(turn, row->Int("equipId"));
                    // Reported under the kind of a fixed piece, one entry for each, because the
                    // client needs the id and uid drawn and not the pool.
                    given.push_back(Reward(RewardKind::kEquipId, equip.equipid(), 1, equip.equipuid()));
                    break;
                }
            }
            return given;
        }
        case RewardKind::kEquipId: {
            std::vector<Proto::RewardData> given;
            for (int32_t i = 0; i < num; ++i) {
                const auto& equip = NewEquip(turn, reward.rewardparam());
                given.push_back(Reward(RewardKind::kEquipId, equip.equipid(), 1, equip.equipuid()));
            }
            return given;
        }
        case RewardKind::kHero: {
            if (!FindHeroById(turn.state, reward.rewardparam())) {
                NewHero(turn, reward.rewardparam());
                // The first copy becomes the hero and the others become tokens: 3 of a hero not
                // held give the hero and 2 tokens. The answer still names the hero with the full
                // amount.
                if (num > 1) AddItem(turn, reward.rewardparam(), num - 1);
            } else {
                // A hero held already comes as its token, the item of the hero's id.
                AddItem(turn, reward.rewardparam(), num);
                return {Reward(RewardKind::kItem, reward.rewardparam(), num)};
            }
            break;
        }
        default: Refuse(SandboxError::kWrongParam, "no reward kind " + std::to_string(reward.rewardtype()));
    }
    return {reward};
}

// Later rewards see the effect of earlier ones: the same hero listed twice comes first as the
// hero, then as a token. The result can be longer than the input, since equipment is returned
// piece by piece.
std::vector<Proto::RewardData> GrantAll(Turn& turn, const std::vector<Proto::RewardData>& rewards) {
    std::vector<Proto::RewardData> given;
    for (const auto& reward : rewards) {
        auto part = Grant(turn, reward);
        given.insert(given.end(), part.begin(), part.end());
    }
    return given;
}

std::vector<Proto::RewardData> RollRewards(Turn& turn, int32_t rewardId) {
    std::vector<Proto::RewardData> rewards;
    for (const TableRow* row : turn.tables["PropReward"].All(rewardId)) {
        const int32_t least = row->Int("minNum");
        // A most below the least is raised to it, so the range is never reversed and the row gives
        // a fixed amount.
        const int32_t most = std::max(least, row->Int("maxNum"));
        rewards.push_back(Reward(row->Int("rewardType"), row->Int("rewardParam"),
                                 static_cast<int32_t>(turn.Range(least, most))));
    }
    return rewards;
}

// All amounts are drawn before the first reward is granted, so the draws for equipment pools come
// after them in the random sequence.
std::vector<Proto::RewardData> GrantGroup(Turn& turn, int32_t rewardId) { return GrantAll(turn, RollRewards(turn, rewardId)); }

// The codes do not follow the ids (3 gives 805, 5 gives 803), so they cannot be computed by adding
// to the id.
int16_t ShortageOf(int32_t currency) {
    switch (currency) {
        case 1: return 801;
        case 2: return 802;
        case 3: return 805;
        case 4: return 804;
        case 5: return 803;
        case 6: return 806;
        case 7: return 807;
        default: return SandboxError::kWrongParam;
    }
}

int64_t Held(SandboxState& state, int32_t costType, int32_t costParam) {
    if (costType == CostKind::kCurrency) return CurrencyOf(state, costParam);
    if (costType == CostKind::kItem) return ItemCount(state, costParam);
    // A kind that is neither currency nor item counts as nothing held, where Pay refuses it.
    return 0;
}

void PayCurrency(Turn& turn, int32_t currency, int64_t num) {
    if (num <= 0) return;
    const int64_t held = CurrencyOf(turn.state, currency);
    // An unknown currency is held as 0, so any positive price ends here with the wrong-parameter
    // code.
    if (held < num) Refuse(ShortageOf(currency), "holds " + std::to_string(held) + " of " + std::to_string(num));
    SetCurrency(turn, currency, held - num);
    // Counted only after the payment went through, and by the amount spent, not by the number of
    // purchases.
    if (currency == kGold) turn.Count(game::ConstTaskCond::TASK_COND_COST_CURRENCY_GOLD, 0, num);
}

void PayItem(Turn& turn, int32_t itemId, int64_t num) {
    if (num <= 0) return;
    const int64_t held = ItemCount(turn.state, itemId);
    if (held < num) Refuse(601, "holds " + std::to_string(held) + " of item " + std::to_string(itemId));
    AddItem(turn, itemId, -num);
}

void Pay(Turn& turn, int32_t costType, int32_t costParam, int64_t num) {
    // A price of 0 or less is free, whatever its kind.
    if (num <= 0) return;
    if (costType == CostKind::kCurrency) return PayCurrency(turn, costParam, num);
    if (costType == CostKind::kItem) return PayItem(turn, costParam, num);
    Refuse(SandboxError::kWrongParam, "no cost kind " + std::to_string(costType));
}

std::vector<Cost> CostsOf(const TableRow& row, std::string_view typeColumn, std::string_view paramColumn,
                          std::string_view numColumn) {
    std::vector<Cost> costs;
    for (int i = 0;; ++i) {
        const std::string n = "_" + std::to_string(i);
        const std::string type = std::string(typeColumn) + n;
        // The numbering must have no gaps: the first missing type column ends the list, so with _0
        // and _2 but no _1 only the first group is read. An empty cell only skips its own group.
        if (!row.Has(type)) break;
        if (row.Str(type).empty()) continue;
        costs.push_back({row.Int(type), row.Int(std::string(paramColumn) + n), row.Long(std::string(numColumn) + n)});
    }
    return costs;
}

void PayAll(Turn& turn, const std::vector<Cost>& costs) {
    // Each cost is checked against what the earlier ones left. With 100 coins and two costs of 60,
    // the first passes and the second finds 40 and refuses.
    for (const Cost& cost : costs) Pay(turn, cost.type, cost.param, cost.num);
}

}  // namespace localserver
