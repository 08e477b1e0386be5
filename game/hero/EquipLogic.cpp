/*
 * Runs the equipment actions as coroutines: send the request, wait, and on RESULT_OK look the
 * piece up in EquipDataManager, patch it and fire the change events; the refine roll alone patches
 * nothing. Most actions on a single piece hold an inFlight mark while they run. The rest is
 * arithmetic over the config tables. PickAutoFood adds food and asks FoodFills, which sums the
 * material experience and runs the level preview on it. EquipAll draws its candidates through
 * IsEquipFitForSlot and needs equipingHero set first, because the entries take their match flags
 * from it.
 */
#include "game/hero/EquipLogic.h"

#include <algorithm>
#include <cmath>

#include "CmdEquip.pb.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "game/config/ConstCommon.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstItem.h"
#include "game/config/PropEquip.h"
#include "game/config/PropEquipLevel.h"
#include "game/config/PropEquipQuality.h"
#include "game/config/PropEquipSlot.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/config/RuleHelpers.h"
#include "game/core/Events.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {

// Ascending levels that GetStatAddCountWithLevel counts when a level-up passes or reaches them.
constexpr int32_t kStatThresholds[] = {10, 20, 30, 40, 50};
// Share of the experience put into a piece up to FULL_EXP_LEVEL that it still gives as food;
// experience beyond that level counts whole.
constexpr double kMaterialDiscount = 0.8;

// The experience of the level row, 0 when there is none.
int64_t LevelExp(int32_t level) {
    // A missing row adds nothing to a sum here, while PreviewEquipLevelUp treats the same gap as
    // the end of levelling.
    const PropEquipLevel* row = PropEquipLevel::Get(level);
    return row ? row->exp : 0;
}

// For use after a reply: the piece may have left the store during the wait. The raw pointer should
// not be kept across another co_await for the same reason.
Equip* StoredPiece(int64_t uid, const char* where) {
    Equip* equip = EquipDataManager::Instance().FindEquip(uid);
    if (!equip) engine::LogError("{}: piece {} is no longer held", where, uid);
    return equip;
}

// Null covers both a piece that is gone and an index the piece does not have; each case is logged,
// so callers just stop.
EquipStat* StoredStat(int64_t uid, int32_t index, const char* where) {
    Equip* equip = StoredPiece(uid, where);
    if (!equip) return nullptr;
    EquipStat* stat = equip->Stat(index);
    if (!stat) engine::LogError("{}: piece {} has no sub-stat {}", where, uid, index);
    return stat;
}

}  // namespace

// The set refuses a pair it already holds, which makes the test and the marking one step. The key
// holds command and piece, so a level-up of one piece blocks neither its star-up nor the level-up
// of another piece.
bool EquipLogic::Begin(int32_t cmd, int64_t uid) { return inFlight.emplace(cmd, uid).second; }
void EquipLogic::End(int32_t cmd, int64_t uid) { inFlight.erase({cmd, uid}); }

void EquipLogic::FireChanged(const Equip& equip) {
    // Read before the first event fires, because a handler may change or drop the piece behind the
    // reference.
    const bool worn = equip.equippedHeroUid != 0;
    Events::OnEquipChanged.Fire();
    if (worn) Events::OnHeroChanged.Fire();
}

// ---- requests -----------------------------------------------------------------------------------

engine::Task<void> EquipLogic::IdentifyEquip(int64_t uid, int32_t index) {
    // The scope guard is created only after Begin succeeds; a rejected second call must not erase
    // the mark of the call still running. From then on each exit, refusal by the server included,
    // releases the mark.
    if (!Begin(CmdCode::IdentifyEquip, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::IdentifyEquip, uid); }};
    Proto::CmdIdentifyEquipReqMsg req;
    req.set_equipuid(uid);
    req.set_index(index);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdIdentifyEquipRspMsg>(CmdCode::IdentifyEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    // The sub-stat is looked up after the wait rather than before it, so no pointer into the store
    // lives through the suspension.
    EquipStat* stat = StoredStat(uid, index, "identify");
    if (!stat) co_return;
    stat->active = true;
    FireChanged(*EquipDataManager::Instance().FindEquip(uid));
}

engine::Task<void> EquipLogic::EquipEquip(int64_t heroUid, int32_t slot, int64_t uid) {
    Proto::CmdEquipEquipReqMsg req;
    req.set_herouid(heroUid);
    req.set_slot(slot);
    req.set_equipuid(uid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdEquipEquipRspMsg>(CmdCode::EquipEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
    if (!hero) {
        engine::LogError("equip: hero {} is no longer in the roster", heroUid);
        co_return;
    }
    auto& store = EquipDataManager::Instance();
    // The old piece is released before the new one is marked. If both are the same piece, its
    // owner goes to 0 and then back to heroUid; the other order would leave a worn piece marked as
    // free.
    if (auto worn = hero->equips.find(slot); worn != hero->equips.end()) {
        if (Equip* old = store.FindEquip(worn->second)) old->equippedHeroUid = 0;
    }
    if (uid != 0) {
        Equip* piece = StoredPiece(uid, "equip");
        if (!piece) {
            // The slot's old piece is off; the new one is gone: the slot is left empty.
            hero->equips.erase(slot);
        } else {
            hero->equips[slot] = uid;
            piece->equippedHeroUid = heroUid;
        }
    } else {
        hero->equips.erase(slot);
    }
    // Fired even when the new piece was gone, since the old one has been taken off by then and
    // both hero and store have changed.
    Events::OnHeroChanged.Fire();
    Events::OnEquipChanged.Fire();
}

engine::Task<void> EquipLogic::RefineEquip(int64_t uid, int32_t index) {
    if (!Begin(CmdCode::RefineEquip, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::RefineEquip, uid); }};
    Proto::CmdRefineEquipReqMsg req;
    req.set_equipuid(uid);
    req.set_index(index);
    // The rolled candidate arrives with the equipment push; the reply carries nothing.
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRefineEquipRspMsg>(CmdCode::RefineEquip, req);
    (void)result;
}

engine::Task<void> EquipLogic::RefineEquipSave(int64_t uid, int32_t index) {
    if (!Begin(CmdCode::RefineEquipSave, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::RefineEquipSave, uid); }};
    Proto::CmdRefineEquipSaveReqMsg req;
    req.set_equipuid(uid);
    req.set_index(index);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdRefineEquipSaveRspMsg>(CmdCode::RefineEquipSave, req);
    if (result.resultCode != RESULT_OK) co_return;
    EquipStat* stat = StoredStat(uid, index, "refine save");
    if (!stat) co_return;
    // The candidate becomes the sub-stat, and only then is the candidate pair zeroed. The active
    // flag is left alone.
    stat->statId = stat->reStatId;
    stat->value = stat->reValue;
    stat->reStatId = stat->reValue = 0;
    FireChanged(*EquipDataManager::Instance().FindEquip(uid));
}

engine::Task<void> EquipLogic::RefineEquipReset(int64_t uid, int32_t index) {
    if (!Begin(CmdCode::RefineEquipReset, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::RefineEquipReset, uid); }};
    Proto::CmdRefineEquipResetReqMsg req;
    req.set_equipuid(uid);
    req.set_index(index);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdRefineEquipResetRspMsg>(CmdCode::RefineEquipReset, req);
    if (result.resultCode != RESULT_OK) co_return;
    EquipStat* stat = StoredStat(uid, index, "refine reset");
    if (!stat) co_return;
    // Only the candidate is dropped; statId and value stay as they were before the roll, so the
    // hero's attributes do not move.
    stat->reStatId = stat->reValue = 0;
    FireChanged(*EquipDataManager::Instance().FindEquip(uid));
}

engine::Task<void> EquipLogic::UpStarEquip(int64_t uid) {
    if (!Begin(CmdCode::UpStarEquip, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::UpStarEquip, uid); }};
    Proto::CmdUpStarEquipReqMsg req;
    req.set_equipuid(uid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdUpStarEquipRspMsg>(CmdCode::UpStarEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    // Shared ownership keeps the piece alive while the effect plays, even if the store lets go of
    // it in the meantime.
    auto piece = EquipDataManager::Instance().FindEquipShared(uid);
    if (!piece) {
        engine::LogError("star-up: piece {} is no longer held", uid);
        co_return;
    }
    if (result.data && result.data->has_equip()) piece->Load(result.data->equip());
    // Tested after the reply, as the window may have closed during the wait. The events follow the
    // effect, so listeners refresh once the animation is done.
    if (enhanceEffects) co_await enhanceEffects->PlayUpStarEffect(piece);
    FireChanged(*piece);
}

// Both materials come by value: the coroutine frame owns them, and a caller may clear its own
// selection while the request is under way.
engine::Task<void> EquipLogic::UpLevelEquip(int64_t uid, std::vector<std::shared_ptr<Equip>> material,
                                            std::map<int32_t, int32_t> itemMaterial) {
    if (!Begin(CmdCode::UpLevelEquip, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::UpLevelEquip, uid); }};
    Proto::CmdUpLevelEquipReqMsg req;
    req.set_equipuid(uid);
    for (const auto& m : material)
        if (m) req.add_material(m->equipUid);
    // Items travel as id and count, pieces as one uid each, so the two kinds need separate lists
    // in the request.
    for (const auto& [itemId, num] : itemMaterial) {
        auto* entry = req.add_itemmaterial();
        entry->set_itemid(itemId);
        entry->set_itemnum(num);
    }
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdUpLevelEquipRspMsg>(CmdCode::UpLevelEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    auto& store = EquipDataManager::Instance();
    auto piece = store.FindEquipShared(uid);
    if (!piece) {
        engine::LogError("level-up: piece {} is no longer held", uid);
        co_return;
    }
    // A successful reply without data reads as an empty message: no piece to load, nothing to
    // remove and zero experience.
    const auto& reply = result.data ? *result.data : Proto::CmdUpLevelEquipRspMsg::default_instance();
    // Taken before Load overwrites the piece, because the effect needs the starting point. A piece
    // going from level 12 to 15 passes oldLevel 12 and addLevel 3.
    const int32_t oldLevel = piece->level;
    const int32_t oldExp = piece->exp;
    if (reply.has_equip()) piece->Load(reply.equip());
    // Eaten pieces leave the store on the server's word, not from the list that was sent. The
    // levelled piece is skipped so that it cannot be removed by its own reply.
    for (int64_t removed : reply.removeequips())
        if (removed != uid) store.RemoveEquip(removed);
    if (enhanceEffects)
        co_await enhanceEffects->PlayUpLevelEffect(piece, oldLevel, oldExp, reply.uplevelsucces(),
                                                   piece->level - oldLevel, reply.addexp(), reply.addexptotal());
    FireChanged(*piece);
}

engine::Task<void> EquipLogic::BreakLimitEquip(int64_t uid, std::shared_ptr<Equip> material) {
    // The material is tested first: with the order reversed, a null material would return after
    // Begin had marked the piece and before the guard existed, blocking later limit breaks of it.
    if (!material || !Begin(CmdCode::BreakLimitEquip, uid)) co_return;
    engine::ScopeExit done{[this, uid] { End(CmdCode::BreakLimitEquip, uid); }};
    Proto::CmdBreakLimitEquipReqMsg req;
    req.set_equipuid(uid);
    req.set_material(material->equipUid);
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdBreakLimitEquipRspMsg>(CmdCode::BreakLimitEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    auto& store = EquipDataManager::Instance();
    auto piece = store.FindEquipShared(uid);
    if (!piece) {
        engine::LogError("limit break: piece {} is no longer held", uid);
        co_return;
    }
    if (result.data && result.data->has_equip()) piece->Load(result.data->equip());
    // The reply names no eaten pieces that are read here, so the material is removed by the uid
    // that was sent, unless it is the piece itself.
    if (material->equipUid != uid) store.RemoveEquip(material->equipUid);
    if (enhanceEffects) co_await enhanceEffects->PlayBreakLimitEffect(piece);
    FireChanged(*piece);
}

engine::Task<void> EquipLogic::LockEquip(int64_t uid, bool locked) {
    Proto::CmdLockEquipReqMsg req;
    req.set_equipuid(uid);
    req.set_locked(locked);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLockEquipRspMsg>(CmdCode::LockEquip, req);
    if (result.resultCode != RESULT_OK) co_return;
    Equip* piece = StoredPiece(uid, "lock");
    if (!piece) co_return;
    piece->locked = locked;
    // OnHeroChanged is not needed even for a worn piece, as ApplyAttribute does not look at the
    // lock.
    Events::OnEquipChanged.Fire();
}

std::shared_ptr<Hero> EquipLogic::SelectedHero() const {
    const auto& selected = HeroLogic::Instance().selectedHero;
    return selected ? selected->hero : nullptr;
}

engine::Task<void> EquipLogic::EquipAll() {
    auto hero = SelectedHero();
    if (!hero) co_return;
    // Set before the candidates are gathered, since EquipItemData::SetEquip compares each piece
    // with this hero.
    equipingHero = hero->heroUid;
    for (const auto& row : PropEquipSlot::GetData()) {
        const int32_t slot = row.second->slot;
        // Gathered anew for each slot, after the previous request has finished, so the list
        // reflects what that request changed.
        auto list = GetEquipsFitForSlotAuto(slot, *hero);
        auto best = EquipSorter::Top(list, EquipSortType::SORT_BY_EQUIP);
        if (!best || !best->equip) continue;
        auto worn = hero->equips.find(slot);
        // The fit test lets through the piece the hero already wears, so the best one may be in
        // place already; no request is spent on it then.
        if (worn != hero->equips.end() && worn->second == best->equip->equipUid) continue;
        co_await EquipEquip(hero->heroUid, slot, best->equip->equipUid);
    }
}

engine::Task<void> EquipLogic::UnequipAll() {
    auto hero = SelectedHero();
    if (!hero) co_return;
    equipingHero = hero->heroUid;
    for (const auto& row : PropEquipSlot::GetData()) {
        const int32_t slot = row.second->slot;
        if (!hero->equips.contains(slot)) continue;
        // Piece uid 0 asks for the slot to be emptied. Slots without an entry were passed over
        // above, so only worn ones cost a request.
        co_await EquipEquip(hero->heroUid, slot, 0);
    }
}

// ---- computations -----------------------------------------------------------------------------

int32_t EquipLogic::GetEquipAttrValue(double baseAttr, double attrLvGrow, double attrStarGrow, int32_t level,
                                      int32_t star) {
    // Level 1 and star 1 are the base, hence the two subtractions. With base 100, growth 2.5 per
    // level and 10 per star, level 4 and star 2 give 7.5 + 100 + 10 = 117.5 before rounding.
    return CeilToInt32((static_cast<double>(level) - 1.0) * attrLvGrow + baseAttr +
                       (static_cast<double>(star) - 1.0) * attrStarGrow);
}

int32_t EquipLogic::GetEquipMainAttr(const Equip& equip) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    return row ? row->MainStat(equip.level, equip.star) : 0;
}

int32_t EquipLogic::GetEquipElementAdditon(const PropEquip& equipProp, int32_t mainAttr) {
    const PropEquipQuality* quality = PropEquipQuality::Get(equipProp.quality);
    return quality ? quality->BoundBonus(mainAttr, ConstEquip::EQUIP_FORM_ELEMENT) : 0;
}

int32_t EquipLogic::GetEquipPersonalAdditon(const PropEquip& equipProp, int32_t mainAttr) {
    const PropEquipQuality* quality = PropEquipQuality::Get(equipProp.quality);
    return quality ? quality->BoundBonus(mainAttr, ConstEquip::EQUIP_FORM_PERSONAL) : 0;
}

// An unbound piece answers false although any hero may wear it, so this decides the bonus;
// IsEquipFitForSlot asks it only for the two bound forms.
bool EquipLogic::IsBoundTo(const Equip& equip, const Hero& hero) {
    if (equip.formType == ConstEquip::EQUIP_FORM_ELEMENT) {
        const PropHero* heroRow = PropHero::Get(hero.heroId);
        return heroRow && heroRow->element == equip.formParam;
    }
    if (equip.formType == ConstEquip::EQUIP_FORM_PERSONAL) return equip.formParam == hero.heroId;
    return false;
}

// A material piece is worth its flat matExp. Another piece adds what was put into it: with matExp
// 100, level 3, exp 7 and rows 2 and 3 costing 20 and 30, the discounted part is 57, 57 × 0.8 =
// 45.6 is floored to 45, and the result is 145.
int32_t EquipLogic::GetEquipMaterialExp(const Equip& equip) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    if (!row) return 0;
    if (row->material) return row->matExp;
    int64_t discounted = 0, full = 0;
    // A row holds the cost of reaching its level, so the sum starts at 2 and level 1 costs
    // nothing.
    for (int32_t level = 2; level <= std::min(equip.level, FULL_EXP_LEVEL); ++level) discounted += LevelExp(level);
    for (int32_t level = FULL_EXP_LEVEL + 1; level <= equip.level; ++level) full += LevelExp(level);
    // The exp left over belongs to the next level: at 49 it counts towards 50 and is discounted,
    // at 50 it already counts towards 51 and is not.
    if (equip.level < FULL_EXP_LEVEL)
        discounted += equip.exp;
    else
        full += equip.exp;
    // The floor is applied once to the whole discounted sum; rounding level by level would lose up
    // to a point each time.
    const int64_t value = int64_t{row->matExp} + full +
                          static_cast<int64_t>(std::floor(static_cast<double>(discounted) * kMaterialDiscount));
    return SaturatingInt32(value);
}

namespace {

// Summed in 64 bits so that large counts do not overflow before the callers clamp. An item without
// a row counts as nothing.
int64_t ItemExp(const std::map<int32_t, int32_t>& items) {
    int64_t sum = 0;
    for (const auto& [itemId, count] : items)
        if (const PropItem* row = PropItem::Get(itemId)) sum += int64_t{count} * row->useParam1;
    return sum;
}

}  // namespace

int32_t EquipLogic::GetEquipMaterialExp(const std::vector<std::shared_ptr<Equip>>& equipList,
                                        const std::map<int32_t, int32_t>& materialItemCount) {
    int64_t sum = ItemExp(materialItemCount);
    for (const auto& equip : equipList)
        if (equip) sum += GetEquipMaterialExp(*equip);
    return SaturatingInt32(sum);
}

int32_t EquipLogic::GetEquipMaterialBaseExp(const Equip& equip) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    return row ? row->matExp : 0;
}

// Items count the same as in GetEquipMaterialExp, so unless a value saturates, the difference
// between the two totals is the experience invested in the pieces.
int32_t EquipLogic::GetEquipMaterialBaseExp(const std::vector<std::shared_ptr<Equip>>& equipList,
                                            const std::map<int32_t, int32_t>& materialItemCount) {
    int64_t sum = ItemExp(materialItemCount);
    for (const auto& equip : equipList)
        if (equip) sum += GetEquipMaterialBaseExp(*equip);
    return SaturatingInt32(sum);
}

// The lower bound is exclusive and the upper inclusive, so consecutive level-ups never count a
// threshold twice: from 10 to 30 gives 2, for 20 and 30.
int32_t EquipLogic::GetStatAddCountWithLevel(int32_t fromLevelExclusive, int32_t toLevel) {
    int32_t count = 0;
    for (int32_t threshold : kStatThresholds)
        if (threshold > fromLevelExclusive && threshold <= toLevel) ++count;
    return count;
}

// Pays for levels one at a time from the pooled experience. At level 10 with exp 30 and 200 added,
// and rows 11 and 12 costing 100 and 150, 230 pays for level 11 and leaves 130, so the result is
// level 11, exp 130, not full.
EquipLevelPreview EquipLogic::PreviewEquipLevelUp(int32_t level, int32_t exp, int32_t addExp, int32_t maxLevel) {
    int64_t e = int64_t{exp} + addExp;
    int32_t l = level;
    while (l < maxLevel && l < FULL_LEVEL) {
        const PropEquipLevel* next = PropEquipLevel::Get(l + 1);
        // A level without a row cannot be reached: the piece is full where it stands.
        if (!next) return {l, 0, true};
        if (e < next->exp) return {l, SaturatingInt32(e), false};
        e -= next->exp;
        ++l;
    }
    if (l >= FULL_LEVEL) return {l, 0, true};
    const PropEquipLevel* next = PropEquipLevel::Get(l + 1);
    if (!next) return {l, 0, true};
    // At a cap below FULL_LEVEL the bar of the next level can still fill, and full means it has.
    // With maxLevel 11 and row 12 costing 150, a remainder of 130 stays 130 and not full, while
    // 230 is cut to 150 and full.
    return {l, SaturatingInt32(std::min<int64_t>(e, next->exp)), e >= next->exp};
}

EquipLevelPreview EquipLogic::PreviewEquipLevelUp(const Equip& equip, int32_t addExp, int32_t maxLevel) {
    return PreviewEquipLevelUp(equip.level, equip.exp, addExp, maxLevel);
}

EquipLevelPreview EquipLogic::PreviewEquipLevelUp(const Equip& equip, int32_t addExp) {
    return PreviewEquipLevelUp(equip, addExp, equip.GetMaxLevel());
}

size_t EquipLogic::FoodPlaces(const std::vector<std::shared_ptr<Equip>>& pieces, const std::map<int32_t, int32_t>& items) {
    // An item id takes one place whatever its count: three pieces with 20 of one item and 1 of
    // another take 5 places.
    return pieces.size() + items.size();
}

bool EquipLogic::FoodFills(const Equip& piece, const std::vector<std::shared_ptr<Equip>>& pieces,
                           const std::map<int32_t, int32_t>& items) {
    // The overload without a cap takes the piece's own GetMaxLevel, so a limit break makes room
    // for more food if it raises that level.
    return PreviewEquipLevelUp(piece, GetEquipMaterialExp(pieces, items)).full;
}

bool EquipLogic::IsUntouched(const Equip& equip) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    // Stars up to the quality count as untouched: quality 3 with star 3 passes, star 4 does not.
    // Without a row the stars are not judged.
    return equip.level <= 1 && equip.breakTimes == 0 && (!row || equip.star <= row->quality);
}

AutoFoodPick EquipLogic::PickAutoFood(const Equip& piece, EquipFood& food,
                                      const std::map<int64_t, std::shared_ptr<Equip>>& owned,
                                      const std::function<int32_t(int32_t itemId)>& held) {
    // Both lambdas read food by reference, so each call sees what has been added so far.
    const auto places = [&food] { return FoodPlaces(food.pieces, food.items); };
    const auto fills = [&] { return FoodFills(piece, food.pieces, food.items); };
    // With the places taken and the piece full at once, PlacesFull is the answer. Past these two
    // checks there is room for at least one more entry and use for it.
    if (places() >= MAX_FOOD) return AutoFoodPick::PlacesFull;
    if (fills()) return AutoFoodPick::ExpFull;
    std::vector<std::shared_ptr<Equip>> pieces;
    for (const auto& [uid, candidate] : owned) {
        const PropEquip* row = PropEquip::Get(candidate->equipId);
        // Dropping pieces without a row here is also what lets the sort below dereference the rows
        // unchecked.
        if (!row || uid == piece.equipUid || candidate->equippedHeroUid != 0 || candidate->locked ||
            candidate->formType != ConstEquip::EQUIP_FORM_NORMAL || !IsUntouched(*candidate))
            continue;
        // Compares pointers, not uids, so the pieces already chosen have to be the store's own
        // objects.
        if (std::find(food.pieces.begin(), food.pieces.end(), candidate) != food.pieces.end()) continue;
        if (row->quality == ConstCommon::Q_UR && !row->material) continue;
        pieces.push_back(candidate);
    }
    std::vector<int32_t> items;
    for (int32_t id = ConstItem::MIN_EQUIP_MATERIAL_ITEM_ID; id <= ConstItem::MAX_EQUIP_MATERIAL_ITEM_ID; ++id) {
        auto chosen = food.items.find(id);
        // Offered only while more are held than chosen: 5 held with 5 chosen is left out, 5 held
        // with 3 chosen stays in.
        if (held(id) > (chosen == food.items.end() ? 0 : chosen->second)) items.push_back(id);
    }
    if (pieces.empty() && items.empty()) return AutoFoodPick::NothingToAdd;
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        const PropEquip* ra = PropEquip::Get(a->equipId);
        const PropEquip* rb = PropEquip::Get(b->equipId);
        if (ra->material != rb->material) return !ra->material;
        if (ra->quality != rb->quality) return ra->quality < rb->quality;
        // Id and then uid settle ties, so the same store gives the same pick each time.
        if (a->equipId != b->equipId) return a->equipId < b->equipId;
        return a->equipUid < b->equipUid;
    });
    bool full = false;
    for (const auto& candidate : pieces) {
        food.pieces.push_back(candidate);
        if (places() >= MAX_FOOD) break;
        if (fills()) {
            full = true;
            break;
        }
    }
    for (auto it = items.begin(); !full && it != items.end(); ++it) {
        const int32_t id = *it;
        // An id already among the food needs no new place, so its count may still grow with all
        // the places taken.
        if (places() >= MAX_FOOD && !food.items.contains(id)) break;
        const int32_t count = held(id);
        // Added one by one so that the count stops at the first item that fills the piece, leaving
        // the rest of the stack unspent.
        while (food.items[id] < count) {
            food.items[id] += 1;
            if (fills()) {
                full = true;
                break;
            }
        }
    }
    return AutoFoodPick::Added;
}

void EquipLogic::ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const {
    const auto& store = EquipDataManager::Instance();
    for (const auto& [slot, uid] : hero.equips) {
        const Equip* piece = store.FindEquip(uid);
        // A slot whose piece is not in the store, or has no table row, contributes nothing.
        const PropEquip* row = piece ? PropEquip::Get(piece->equipId) : nullptr;
        if (!row) continue;
        const int32_t main = row->MainStat(piece->level, piece->star);
        attribute.AddBaseAttr(row->attr, main);
        // The bonus is worked out from the same main value and goes to the same attribute, on top
        // of the amount just added.
        if (IsBoundTo(*piece, hero)) {
            attribute.AddBaseAttr(row->attr, piece->formType == ConstEquip::EQUIP_FORM_ELEMENT
                                                 ? GetEquipElementAdditon(*row, main)
                                                 : GetEquipPersonalAdditon(*row, main));
        }
        for (const auto& stat : *piece->stats) {
            // Sub-stats count only once IdentifyEquip has made them active. A refine candidate is
            // not read here, so it has no effect until it is saved.
            if (!stat.active) continue;
            const PropEquipStat* statRow = PropEquipStat::Get(stat.statId);
            if (!statRow) continue;
            // Type 1 adds the value flat to the base; any other type goes in as a multiplier.
            if (statRow->additionType == 1)
                attribute.AddBaseAttr(statRow->attr, stat.value);
            else
                attribute.AddMulAttr(statRow->attr, stat.value);
        }
    }
}

bool EquipLogic::IsEquipFitForSlot(const Equip& equip, int32_t slot, const Hero& hero) {
    const PropEquip* row = PropEquip::Get(equip.equipId);
    if (!row || row->slot != slot) return false;
    // A piece on another hero is not taken from them, but one worn by this hero stays eligible so
    // that it can be compared with the free ones.
    if (equip.equippedHeroUid != 0 && equip.equippedHeroUid != hero.heroUid) return false;
    if (equip.formType == ConstEquip::EQUIP_FORM_ELEMENT || equip.formType == ConstEquip::EQUIP_FORM_PERSONAL) {
        if (!IsBoundTo(equip, hero)) return false;
    }
    return !row->material;
}

std::vector<std::shared_ptr<EquipItemData>> EquipLogic::GetEquipsFitForSlotAuto(int32_t slot, const Hero& hero) const {
    std::vector<std::shared_ptr<EquipItemData>> list;
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        if (!IsEquipFitForSlot(*piece, slot, hero)) continue;
        auto entry = std::make_shared<EquipItemData>();
        // The match flags come from equipingHero and not from the hero passed in, so callers
        // should set that field to the same hero first.
        entry->SetEquip(piece);
        list.push_back(std::move(entry));
    }
    return list;
}

// Stops at the first fit and builds no entries. It is also true when the only fitting piece is the
// one the hero already wears.
bool EquipLogic::HasEquipFitForSlot(int32_t slot, const Hero& hero) const {
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips())
        if (IsEquipFitForSlot(*piece, slot, hero)) return true;
    return false;
}

}  // namespace game
