#pragma once
// The equipment logic: one server request per equipment action (patching the store and the
// hero's slot map only after the server's success), the formulas the client computes itself
// (main attribute, bound bonuses, food experience and the automatic food pick, level-up
// preview, slot fit, the hero's equipment share of attributes) and the hand-over fields
// through which the equipment windows pass each other the piece, hero and slot they work on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/hero/Equip.h"
#include "game/hero/EquipItemData.h"
#include "game/hero/Hero.h"
#include "game/hero/ObjAttribute.h"

namespace game {

struct PropEquip;

// What the open enhancement window plays after a successful star-up, level-up or limit
// break; the operation waits for it before it fires its events.
class IEquipEnhanceEffects {
public:
    virtual ~IEquipEnhanceEffects() = default;
    virtual engine::Task<void> PlayUpStarEffect(std::shared_ptr<Equip> equip) = 0;
    // `success` is the grade of the level-up (a PropEquipLevelUp id).
    virtual engine::Task<void> PlayUpLevelEffect(std::shared_ptr<Equip> equip, int32_t oldLevel, int32_t oldExp,
                                                 int32_t success, int32_t addLevel, int32_t addExp,
                                                 int32_t addExpTotal) = 0;
    virtual engine::Task<void> PlayBreakLimitEffect(std::shared_ptr<Equip> equip) = 0;
};

struct EquipLevelPreview {
    int32_t level = 0;
    int32_t exp = 0;
    // No further experience can be taken at this cap.
    bool full = false;
    bool operator==(const EquipLevelPreview&) const = default;
};

// The food chosen to level a piece up: whole pieces and counts of material items by id.
struct EquipFood {
    std::vector<std::shared_ptr<Equip>> pieces;
    std::map<int32_t, int32_t> items;
};

// What the automatic food pick did.
enum class AutoFoodPick {
    Added,
    PlacesFull,    // every food place was taken already: nothing added
    ExpFull,       // the food already fills the piece to its cap: nothing added
    NothingToAdd,  // no piece may be spared and no material item is left
};

class EquipLogic : public BaseLogic<EquipLogic> {
public:
    static constexpr int32_t FULL_LEVEL = 100;
    static constexpr int32_t FULL_EXP_LEVEL = 50;

    // ---- hand-over fields ----------------------------------------------------------------------
    int64_t equipingHero = 0;
    int32_t equipingSlot = 0;
    int64_t equipUid = 0;
    int32_t equipId = 0;
    int64_t selectedEquipUid = 0;
    int64_t enhanceEquipUid = 0;
    int32_t enhanceInitTab = 0;
    std::shared_ptr<std::vector<std::shared_ptr<Equip>>> equipSelList;
    std::shared_ptr<std::map<int32_t, int32_t>> equipMaterialSelCount;

    // The enhancement window while it is loaded; null otherwise.
    IEquipEnhanceEffects* enhanceEffects = nullptr;

    // ---- requests (each patches only on result 0) ----------------------------------------------
    engine::Task<void> IdentifyEquip(int64_t equipUid, int32_t index);
    // Slot `slot` of the hero gets `equipUid` (0 takes the slot's piece off).
    engine::Task<void> EquipEquip(int64_t heroUid, int32_t slot, int64_t equipUid);
    engine::Task<void> RefineEquip(int64_t equipUid, int32_t index);
    engine::Task<void> RefineEquipSave(int64_t equipUid, int32_t index);
    engine::Task<void> RefineEquipReset(int64_t equipUid, int32_t index);
    engine::Task<void> UpStarEquip(int64_t equipUid);
    engine::Task<void> UpLevelEquip(int64_t equipUid, std::vector<std::shared_ptr<Equip>> material,
                                    std::map<int32_t, int32_t> itemMaterial);
    engine::Task<void> BreakLimitEquip(int64_t equipUid, std::shared_ptr<Equip> material);
    engine::Task<void> LockEquip(int64_t equipUid, bool locked);
    // The selected hero's best fitting piece into every slot / every worn slot emptied, one
    // request after another; a refused slot does not stop the rest.
    engine::Task<void> EquipAll();
    engine::Task<void> UnequipAll();

    // ---- computations -------------------------------------------------------------------------
    static int32_t GetEquipAttrValue(double baseAttr, double attrLvGrow, double attrStarGrow, int32_t level,
                                     int32_t star);
    // 0 for a piece without a table row.
    static int32_t GetEquipMainAttr(const Equip& equip);
    static int32_t GetEquipElementAdditon(const PropEquip& equipProp, int32_t mainAttr);
    static int32_t GetEquipPersonalAdditon(const PropEquip& equipProp, int32_t mainAttr);
    // Whether the piece's bound form matches the hero (its element or its hero id).
    static bool IsBoundTo(const Equip& equip, const Hero& hero);

    static int32_t GetEquipMaterialExp(const Equip& equip);
    static int32_t GetEquipMaterialExp(const std::vector<std::shared_ptr<Equip>>& equipList,
                                       const std::map<int32_t, int32_t>& materialItemCount);
    static int32_t GetEquipMaterialBaseExp(const Equip& equip);
    static int32_t GetEquipMaterialBaseExp(const std::vector<std::shared_ptr<Equip>>& equipList,
                                           const std::map<int32_t, int32_t>& materialItemCount);
    static int32_t GetStatAddCountWithLevel(int32_t fromLevelExclusive, int32_t toLevel);

    static EquipLevelPreview PreviewEquipLevelUp(int32_t level, int32_t exp, int32_t addExp, int32_t maxLevel);
    static EquipLevelPreview PreviewEquipLevelUp(const Equip& equip, int32_t addExp, int32_t maxLevel);
    static EquipLevelPreview PreviewEquipLevelUp(const Equip& equip, int32_t addExp);

    // ---- level-up food ------------------------------------------------------------------------
    // Each food piece and each material item id takes one place.
    static constexpr int32_t MAX_FOOD = 8;
    static size_t FoodPlaces(const std::vector<std::shared_ptr<Equip>>& pieces, const std::map<int32_t, int32_t>& items);
    // Whether the food takes `piece` to its level cap with no experience left to take.
    static bool FoodFills(const Equip& piece, const std::vector<std::shared_ptr<Equip>>& pieces,
                          const std::map<int32_t, int32_t>& items);
    // Never levelled, broken or starred above its quality: a piece that is not worth asking
    // about before it is eaten.
    static bool IsUntouched(const Equip& equip);
    // Adds food for `piece` until it fills the piece or the places: first the untouched pieces
    // the player may spare (not `piece`, not chosen, not worn, locked or bound; of the top
    // quality only a material), those that are not materials first, then by quality, id and uid;
    // then the material items from the lowest id up, each up to the count held. `owned` is the
    // equipment store, `held` the count of an item.
    static AutoFoodPick PickAutoFood(const Equip& piece, EquipFood& food,
                                     const std::map<int64_t, std::shared_ptr<Equip>>& owned,
                                     const std::function<int32_t(int32_t itemId)>& held);

    void ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const;

    static bool IsEquipFitForSlot(const Equip& equip, int32_t slot, const Hero& hero);
    std::vector<std::shared_ptr<EquipItemData>> GetEquipsFitForSlotAuto(int32_t slot, const Hero& hero) const;
    bool HasEquipFitForSlot(int32_t slot, const Hero& hero) const;

private:
    // Marks (command, piece) as in flight; false when it already is, so a double tap spends once.
    bool Begin(int32_t cmd, int64_t uid);
    void End(int32_t cmd, int64_t uid);
    // Fires OnEquipChanged, then OnHeroChanged when the piece is worn.
    static void FireChanged(const Equip& equip);
    std::shared_ptr<Hero> SelectedHero() const;

    std::set<std::pair<int32_t, int64_t>> inFlight;
};

}  // namespace game
