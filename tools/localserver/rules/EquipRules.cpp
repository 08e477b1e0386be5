// The equipment: putting a piece on a hero's slot and taking it off, identifying and refining
// its sub-stats, the star-up for its star row's costs, the level-up fed with other pieces and
// the material items for gold, the limit break with a copy of the same piece, and the lock.
// Every number is the one the enhancement window previews: the food's experience, the gold,
// the level and experience reached under the level cap, the sub-stats a level threshold or a
// star brings.

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "CmdEquip.pb.h"
#include "CmdHero.pb.h"
#include "game/config/RuleHelpers.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

constexpr int32_t kGold = 4;
constexpr int32_t kIdentifyItem = 15;
constexpr int32_t kRefineItem = 16;
constexpr int32_t kFirstFoodItem = 91;
constexpr int32_t kLastFoodItem = 95;
constexpr int32_t kMostFood = 8;        // pieces and distinct items a level-up takes at once
constexpr int32_t kTopLevel = 100;
constexpr int32_t kFullExpLevel = 50;   // experience taken in above it counts in full as food
constexpr double kFoodDiscount = 0.8;   // and below it at 80 %
constexpr int32_t kTopStar = 5;
constexpr int32_t kStatStars = 3;       // a star-up from this star or below brings a sub-stat
constexpr int32_t kMostStats = 4;
constexpr int32_t kMostBreaks = 7;
constexpr int32_t kStatLevels[] = {10, 20, 30, 40, 50};
constexpr int32_t kFormElement = 1;
constexpr int32_t kFormPersonal = 2;

Proto::EquipData& PieceOf(Turn& turn, int64_t uid) {
    Proto::EquipData* piece = FindEquip(turn.state, uid);
    if (!piece) Refuse(SandboxError::kWrongParam, "no piece of uid " + std::to_string(uid));
    return *piece;
}

const TableRow& RowOf(Turn& turn, const Proto::EquipData& piece) {
    const TableRow* row = turn.tables["PropEquip"].Find(piece.equipid());
    if (!row) Refuse(SandboxError::kWrongParam, "no equipment " + std::to_string(piece.equipid()));
    return *row;
}

// A piece that can be enhanced: any but the material pieces, which only feed others.
Proto::EquipData& EnhancedPiece(Turn& turn, int64_t uid) {
    Proto::EquipData& piece = PieceOf(turn, uid);
    if (RowOf(turn, piece).Bool("material")) Refuse(SandboxError::kWrongParam, "a material piece is not enhanced");
    return piece;
}

Proto::EquipStatData& StatOf(Proto::EquipData& piece, int32_t index) {
    if (index < 0 || index >= piece.stats_size()) Refuse(SandboxError::kWrongParam, "no sub-stat " + std::to_string(index));
    return *piece.mutable_stats(index);
}

// ---- levels ---------------------------------------------------------------------------------

int32_t MaxLevel(int32_t breaks) { return breaks < 2 ? 20 + 20 * breaks : 30 + 10 * breaks; }

int64_t ExpToReach(Turn& turn, int32_t level) {
    const TableRow* row = turn.tables["PropEquipLevel"].Find(level);
    return row ? row->Long("exp") : 0;
}

struct Reached {
    int32_t level = 0;
    int32_t exp = 0;
    bool full = false;
};

// The level and experience `add` experience brings a piece to under `cap`: a level without a
// row cannot be reached, and at the cap the bar fills no further than the next level's need.
Reached LevelAfter(Turn& turn, int32_t level, int32_t exp, int64_t add, int32_t cap) {
    int64_t e = exp + add;
    int32_t l = level;
    const SandboxTable& levels = turn.tables["PropEquipLevel"];
    while (l < cap && l < kTopLevel) {
        const TableRow* next = levels.Find(l + 1);
        if (!next) return {l, 0, true};
        if (e < next->Long("exp")) return {l, game::SaturatingInt32(e), false};
        e -= next->Long("exp");
        ++l;
    }
    if (l >= kTopLevel) return {l, 0, true};
    const TableRow* next = levels.Find(l + 1);
    if (!next) return {l, 0, true};
    return {l, game::SaturatingInt32(std::min<int64_t>(e, next->Long("exp"))), e >= next->Long("exp")};
}

// What a piece is worth as food: a material piece its table's experience, any other that and
// the experience it took in, below level 50 at 80 %.
int64_t FoodExp(Turn& turn, const Proto::EquipData& piece) {
    const TableRow& row = RowOf(turn, piece);
    if (row.Bool("material")) return row.Long("matExp");
    int64_t discounted = 0, full = 0;
    for (int32_t level = 2; level <= std::min(piece.level(), kFullExpLevel); ++level) discounted += ExpToReach(turn, level);
    for (int32_t level = kFullExpLevel + 1; level <= piece.level(); ++level) full += ExpToReach(turn, level);
    (piece.level() < kFullExpLevel ? discounted : full) += piece.exp();
    return row.Long("matExp") + full + static_cast<int64_t>(std::floor(static_cast<double>(discounted) * kFoodDiscount));
}

// ---- sub-stats -------------------------------------------------------------------------------

std::vector<int32_t> StatValues(const TableRow& row) {
    std::vector<int32_t> values;
    for (int i = 0;; ++i) {
        const std::string column = "value_" + std::to_string(i);
        if (!row.Has(column)) break;
        if (!row.Str(column).empty()) values.push_back(row.Int(column));
    }
    return values;
}

// A new, unidentified sub-stat at its row's first value, of a kind the piece does not carry
// yet while there is one.
void AddStat(Turn& turn, Proto::EquipData& piece) {
    std::set<int32_t> held;
    for (const auto& stat : piece.stats()) held.insert(stat.statid());
    std::vector<const TableRow*> fresh, any;
    for (const TableRow& row : turn.tables["PropEquipStat"].Rows()) {
        if (StatValues(row).empty()) continue;
        any.push_back(&row);
        if (!held.count(row.Id())) fresh.push_back(&row);
    }
    const auto& pool = fresh.empty() ? any : fresh;
    if (pool.empty()) return;
    const TableRow* row = pool[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(pool.size()) - 1))];
    Proto::EquipStatData* stat = piece.add_stats();
    stat->set_statid(row->Id());
    stat->set_value(StatValues(*row).front());
}

// One sub-stat that can still grow takes its row's next value.
void RaiseStat(Turn& turn, Proto::EquipData& piece) {
    std::vector<std::pair<Proto::EquipStatData*, int32_t>> growing;
    for (auto& stat : *piece.mutable_stats()) {
        const TableRow* row = turn.tables["PropEquipStat"].Find(stat.statid());
        if (!row) continue;
        for (int32_t value : StatValues(*row))
            if (value > stat.value()) {
                growing.emplace_back(&stat, value);
                break;
            }
    }
    if (growing.empty()) return;
    auto& [stat, value] = growing[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(growing.size()) - 1))];
    stat->set_value(value);
}

// A sub-stat for each threshold passed: a new one while the piece has fewer than four, else a
// raise of one it has.
void GrowStats(Turn& turn, Proto::EquipData& piece, int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
        if (piece.stats_size() < kMostStats)
            AddStat(turn, piece);
        else
            RaiseStat(turn, piece);
    }
}

int32_t ThresholdsPassed(int32_t fromLevel, int32_t toLevel) {
    int32_t count = 0;
    for (int32_t threshold : kStatLevels)
        if (threshold > fromLevel && threshold <= toLevel) ++count;
    return count;
}

// The piece takes `add` experience under `cap`, with the sub-stats of the thresholds it passes.
void TakeExp(Turn& turn, Proto::EquipData& piece, int64_t add, int32_t cap) {
    const Reached reached = LevelAfter(turn, piece.level(), piece.exp(), add, cap);
    GrowStats(turn, piece, ThresholdsPassed(piece.level(), reached.level));
    piece.set_level(reached.level);
    piece.set_exp(reached.exp);
}

// A piece spent as food or for a limit break: held, not the piece itself, worn by nobody, not
// locked.
const Proto::EquipData& Food(Turn& turn, int64_t uid, int64_t enhanced) {
    const Proto::EquipData& food = PieceOf(turn, uid);
    if (uid == enhanced) Refuse(SandboxError::kWrongParam, "a piece cannot feed itself");
    if (food.equippedherouid() != 0) Refuse(SandboxError::kWrongParam, "piece " + std::to_string(uid) + " is worn");
    if (food.locked()) Refuse(SandboxError::kWrongParam, "piece " + std::to_string(uid) + " is locked");
    return food;
}

void RemovePieces(Turn& turn, const std::vector<int64_t>& uids) {
    auto& equips = *turn.state.Get<Proto::CmdLoadEquipDataRspMsg>().mutable_equips();
    for (int i = 0; i < equips.size(); ++i)
        if (std::find(uids.begin(), uids.end(), equips[i].equipuid()) != uids.end()) equips.DeleteSubrange(i--, 1);
}

// The outcome of a level-up whose experience counts once, the one the window previews.
int32_t PlainGrade(Turn& turn) {
    const TableRow* row = turn.tables["PropEquipLevelUp"].FindBy("rate", 1);
    return row ? row->Id() : 1;
}

// ---- wearing -----------------------------------------------------------------------------------

Proto::HeroEquipData* SlotOf(Proto::HeroData& hero, int32_t slot) {
    for (auto& worn : *hero.mutable_equips())
        if (worn.slot() == slot) return &worn;
    return nullptr;
}

void EmptySlot(Proto::HeroData& hero, int32_t slot) {
    auto& equips = *hero.mutable_equips();
    for (int i = 0; i < equips.size(); ++i)
        if (equips[i].slot() == slot) equips.DeleteSubrange(i--, 1);
}

// Whether a bound piece may be worn by the hero: an element-bound piece by a hero of its
// element, a hero-bound one by its hero, any other by everyone.
bool Fits(Turn& turn, const Proto::EquipData& piece, const Proto::HeroData& hero) {
    if (piece.formtype() == kFormElement) {
        const TableRow* row = turn.tables["PropHero"].Find(hero.heroid());
        return row && row->Int("element") == piece.formparam();
    }
    if (piece.formtype() == kFormPersonal) return piece.formparam() == hero.heroid();
    return true;
}

}  // namespace

void AddEquipRules(RuleBook& book) {
    // A piece worn by another hero moves over; the piece the slot held before comes off.
    book.On<Proto::CmdEquipEquipReqMsg, Proto::CmdEquipEquipRspMsg>(
        CmdCode::EquipEquip, [](Turn& turn, const auto& req, auto&) {
            Proto::HeroData* hero = FindHero(turn.state, req.herouid());
            if (!hero) Refuse(SandboxError::kWrongParam, "no hero of uid " + std::to_string(req.herouid()));
            const int32_t slot = req.slot();
            if (!turn.tables["PropEquipSlot"].Find(slot)) Refuse(SandboxError::kWrongParam, "no slot " + std::to_string(slot));
            Proto::EquipData* piece = nullptr;
            if (req.equipuid() != 0) {
                piece = &PieceOf(turn, req.equipuid());
                const TableRow& row = RowOf(turn, *piece);
                if (row.Int("slot") != slot || row.Bool("material"))
                    Refuse(SandboxError::kWrongParam, "the piece does not go into slot " + std::to_string(slot));
                if (!Fits(turn, *piece, *hero)) Refuse(SandboxError::kWrongParam, "the piece is bound to another");
            }
            if (const Proto::HeroEquipData* worn = SlotOf(*hero, slot))
                if (Proto::EquipData* old = FindEquip(turn.state, worn->equipuid())) old->set_equippedherouid(0);
            EmptySlot(*hero, slot);
            if (!piece) {
                turn.note = "slot " + std::to_string(slot) + " emptied";
                return;
            }
            if (piece->equippedherouid() != 0 && piece->equippedherouid() != hero->herouid())
                if (Proto::HeroData* wearer = FindHero(turn.state, piece->equippedherouid())) EmptySlot(*wearer, slot);
            Proto::HeroEquipData* worn = hero->add_equips();
            worn->set_slot(slot);
            worn->set_equipuid(piece->equipuid());
            piece->set_equippedherouid(hero->herouid());
            turn.note = "piece " + std::to_string(piece->equipuid()) + " into slot " + std::to_string(slot);
        });

    book.On<Proto::CmdIdentifyEquipReqMsg, Proto::CmdIdentifyEquipRspMsg>(
        CmdCode::IdentifyEquip, [](Turn& turn, const auto& req, auto&) {
            Proto::EquipStatData& stat = StatOf(PieceOf(turn, req.equipuid()), req.index());
            if (stat.active()) Refuse(SandboxError::kWrongParam, "the sub-stat is identified");
            PayItem(turn, kIdentifyItem, 1);
            stat.set_active(true);
        });

    // The candidate is any sub-stat kind at any of its values; it waits for a save or a reset.
    book.On<Proto::CmdRefineEquipReqMsg, Proto::CmdRefineEquipRspMsg>(
        CmdCode::RefineEquip, [](Turn& turn, const auto& req, auto&) {
            Proto::EquipStatData& stat = StatOf(PieceOf(turn, req.equipuid()), req.index());
            if (!stat.active()) Refuse(SandboxError::kNotReached, "the sub-stat is not identified");
            std::vector<const TableRow*> kinds;
            for (const TableRow& row : turn.tables["PropEquipStat"].Rows())
                if (!StatValues(row).empty()) kinds.push_back(&row);
            if (kinds.empty()) Refuse(SandboxError::kNotSupported, "no sub-stat kinds");
            PayItem(turn, kRefineItem, 1);
            const TableRow* kind = kinds[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(kinds.size()) - 1))];
            const auto values = StatValues(*kind);
            stat.set_restatid(kind->Id());
            stat.set_revalue(values[static_cast<size_t>(turn.Range(0, static_cast<int64_t>(values.size()) - 1))]);
        });

    book.On<Proto::CmdRefineEquipSaveReqMsg, Proto::CmdRefineEquipSaveRspMsg>(
        CmdCode::RefineEquipSave, [](Turn& turn, const auto& req, auto&) {
            Proto::EquipStatData& stat = StatOf(PieceOf(turn, req.equipuid()), req.index());
            if (stat.restatid() == 0) Refuse(SandboxError::kNotReached, "no refine result waits");
            stat.set_statid(stat.restatid());
            stat.set_value(stat.revalue());
            stat.set_restatid(0);
            stat.set_revalue(0);
        });

    book.On<Proto::CmdRefineEquipResetReqMsg, Proto::CmdRefineEquipResetRspMsg>(
        CmdCode::RefineEquipReset, [](Turn& turn, const auto& req, auto&) {
            Proto::EquipStatData& stat = StatOf(PieceOf(turn, req.equipuid()), req.index());
            if (stat.restatid() == 0) Refuse(SandboxError::kNotReached, "no refine result waits");
            stat.set_restatid(0);
            stat.set_revalue(0);
        });

    book.On<Proto::CmdUpStarEquipReqMsg, Proto::CmdUpStarEquipRspMsg>(
        CmdCode::UpStarEquip, [](Turn& turn, const auto& req, auto& rsp) {
            Proto::EquipData& piece = EnhancedPiece(turn, req.equipuid());
            if (piece.star() >= kTopStar) Refuse(SandboxError::kNotReached, "the piece is at the top star");
            const TableRow* row = turn.tables["PropEquipStar"].Find2(piece.equipid(), "star", piece.star());
            if (!row) Refuse(SandboxError::kNotReached, "no star-up from star " + std::to_string(piece.star()));
            PayAll(turn, CostsOf(*row));
            if (piece.star() <= kStatStars) GrowStats(turn, piece, 1);
            piece.set_star(piece.star() + 1);
            *rsp.mutable_equip() = piece;
            turn.note = "star " + std::to_string(piece.star());
        });

    book.On<Proto::CmdUpLevelEquipReqMsg, Proto::CmdUpLevelEquipRspMsg>(
        CmdCode::UpLevelEquip, [](Turn& turn, const auto& req, auto& rsp) {
            Proto::EquipData& piece = EnhancedPiece(turn, req.equipuid());
            const int32_t cap = MaxLevel(piece.breaktimes());
            if (piece.level() >= cap) Refuse(SandboxError::kNotReached, "the piece is at its level cap");
            // The food: pieces by uid, items by id, each item's units summed.
            std::vector<int64_t> eaten;
            int64_t exp = 0, baseExp = 0;
            for (int64_t uid : req.material()) {
                if (std::find(eaten.begin(), eaten.end(), uid) != eaten.end())
                    Refuse(SandboxError::kWrongParam, "piece " + std::to_string(uid) + " twice");
                const Proto::EquipData& food = Food(turn, uid, piece.equipuid());
                exp += FoodExp(turn, food);
                baseExp += RowOf(turn, food).Long("matExp");
                eaten.push_back(uid);
            }
            std::map<int32_t, int64_t> items;
            for (const auto& item : req.itemmaterial()) {
                if (item.itemid() < kFirstFoodItem || item.itemid() > kLastFoodItem || item.itemnum() <= 0)
                    Refuse(SandboxError::kWrongParam, "item " + std::to_string(item.itemid()) + " is no food");
                items[item.itemid()] += item.itemnum();
            }
            if (eaten.empty() && items.empty()) Refuse(SandboxError::kWrongParam, "nothing to feed");
            if (eaten.size() + items.size() > static_cast<size_t>(kMostFood)) Refuse(SandboxError::kWrongParam, "too much food");
            for (const auto& [itemId, num] : items) {
                const TableRow* row = turn.tables["PropItem"].Find(itemId);
                const int64_t each = row ? row->Long("useParam1") : 0;
                exp += num * each;
                baseExp += num * each;
            }
            // The gold first: the window refuses a short purse before anything else.
            PayCurrency(turn, kGold, game::CeilToInt32(RowOf(turn, piece).Double("costLeveUp") * static_cast<double>(baseExp)));
            for (const auto& [itemId, num] : items) PayItem(turn, itemId, num);
            TakeExp(turn, piece, exp, cap);
            rsp.set_addexp(game::SaturatingInt32(exp));
            rsp.set_addexptotal(game::SaturatingInt32(exp));
            rsp.set_uplevelsucces(PlainGrade(turn));
            *rsp.mutable_equip() = piece;
            for (int64_t uid : eaten) rsp.add_removeequips(uid);
            RemovePieces(turn, eaten);
            turn.note = "level " + std::to_string(rsp.equip().level()) + " with " + std::to_string(exp) + " experience";
        });

    // The copy's breaks count with one more; its experience feeds the piece under the new cap.
    book.On<Proto::CmdBreakLimitEquipReqMsg, Proto::CmdBreakLimitEquipRspMsg>(
        CmdCode::BreakLimitEquip, [](Turn& turn, const auto& req, auto& rsp) {
            Proto::EquipData& piece = EnhancedPiece(turn, req.equipuid());
            if (piece.breaktimes() >= kMostBreaks) Refuse(SandboxError::kNotReached, "the piece's limit is broken in full");
            const Proto::EquipData& copy = Food(turn, req.material(), piece.equipuid());
            if (copy.equipid() != piece.equipid() || copy.star() > piece.star())
                Refuse(SandboxError::kWrongParam, "piece " + std::to_string(copy.equipuid()) + " is no copy to break with");
            const int32_t breaks = std::min(piece.breaktimes() + copy.breaktimes() + 1, kMostBreaks);
            const int64_t exp = FoodExp(turn, copy);
            const int64_t copyUid = copy.equipuid();
            piece.set_breaktimes(breaks);
            TakeExp(turn, piece, exp, MaxLevel(breaks));
            *rsp.mutable_equip() = piece;
            RemovePieces(turn, {copyUid});
            turn.note = "breaks " + std::to_string(breaks);
        });

    book.On<Proto::CmdLockEquipReqMsg, Proto::CmdLockEquipRspMsg>(
        CmdCode::LockEquip, [](Turn& turn, const auto& req, auto&) { PieceOf(turn, req.equipuid()).set_locked(req.locked()); });
}

}  // namespace localserver
