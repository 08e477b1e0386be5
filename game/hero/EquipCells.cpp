/*
 * Draws equipment pieces and material items into cells, slots and places, and passes their clicks
 * on. Pieces shown outside a grid are wrapped in an entry, so that they take the same
 * UpdateContent path as grid entries, which ends in ShowPiece. The picker cells read the current
 * selection from EquipLogic, while the slot buttons write the hero, slot and piece there before
 * they open a window. Nothing here listens for changes: a widget shows new data when its update
 * method is called again.
 */
#include "game/hero/EquipCells.h"

#include <algorithm>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/config/ConstEquip.h"
#include "game/config/ConstText.h"
#include "game/config/PropEquip.h"
#include "game/config/PropHero.h"
#include "game/config/PropItem.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/UIEquipSelect.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {


// A widget that was not bound is null and is skipped here, so a template may lack parts of the
// full set.
void SetState(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C>
void Show(C* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

// The bead image of a hero id's row.
std::string BeadOf(int32_t heroId) {
    const PropHero* row = PropHero::Get(heroId);
    return row ? std::string(Paths::BEAD_ROOT) + row->token : std::string();
}

// The picked count stands before the slash and the owned count, read from the item store at this
// moment, after it.
std::string ItemCounts(int32_t picked, int32_t itemId) {
    return StringUtils::GetShowedNumber(picked) + "/" + StringUtils::GetShowedNumber(ItemDataManager::Instance().GetItemNum(itemId));
}

}  // namespace

// ---- EquipCell ------------------------------------------------------------------------------

void EquipCell::Bind(ViewBinder& b) {
    b(beamState, "beamState");
    b(qualityState, "qualityState");
    b(textLevel, "textLevel");
    b(textStar, "textStar");
    b(elementState, "elementState");
    b(formState, "formState");
    b(imageFormPersonal, "imageFormPersonal");
    b(imageIcon, "imageIcon");
    b(imageEquipHero, "imageEquipHero");
    b(selectState, "selectState");
    b(locked, "locked");
}

// The form type decides how `formParam` is read: as a hero id for a personal piece, as an element
// for an element piece, and not at all for a normal one.
void EquipCell::ShowPiece(const Equip& piece) {
    const PropEquip* row = PropEquip::Get(piece.equipId);
    if (piece.formType == ConstEquip::EQUIP_FORM_PERSONAL) {
        SetState(formState, 2);
        heroview::LoadImage(BeadOf(piece.formParam), imageFormPersonal);
    } else if (piece.formType == ConstEquip::EQUIP_FORM_ELEMENT) {
        SetState(formState, 1);
        // Element ids start at 1 and states at 0, so element 3 shows state 2.
        SetState(elementState, piece.formParam - 1);
    } else if (piece.formType == ConstEquip::EQUIP_FORM_NORMAL) {
        SetState(formState, 0);
    }
    // An equipment id without a table row leaves the quality and the icon as they were, while
    // level, stars and wearer are still written.
    if (row) SetState(qualityState, row->quality - 1);
    if (textLevel) textLevel->SetText(std::to_string(piece.level));
    if (textStar) textStar->SetText(TextUtils::GetText(ConstText::TEXT_HERO_STAR, StringUtils::ToChineseNum(piece.star)));
    // The first cell of each four gets the beam: indexes 0, 4 and 8 give state 1, while 5 % 4 = 1
    // gives state 0. The sign test is needed because -4 % 4 is 0 too.
    SetState(beamState, Index >= 0 && Index % 4 == 0 ? 1 : 0);
    if (row) heroview::LoadImage(std::string(Paths::EQUIP_ICON_ROOT) + row->image, imageIcon);
    // A wearer uid of 0 means nobody wears the piece. A uid that the hero store does not hold also
    // hides the bead.
    const Hero* hero = piece.equippedHeroUid != 0 ? HeroDataManager::Instance().FindHero(piece.equippedHeroUid) : nullptr;
    Show(imageEquipHero, hero != nullptr);
    if (hero) heroview::LoadImage(BeadOf(hero->heroId), imageEquipHero);
}

void EquipCell::UpdateContent(const std::shared_ptr<EquipItemData>& entry) {
    if (!entry || !entry->equip) return;
    // Without a Context there is no selected index to compare with, so the selection state stays
    // as it was.
    if (Context) SetState(selectState, Context->SelectedIndex == Index ? 1 : 0);
    Show(locked, entry->equip->locked);
    ShowPiece(*entry->equip);
}

// UpdateContent is virtual, so a derived cell draws the piece through its own override. A null
// piece leaves the cell unchanged.
void EquipCell::ShowEquip(std::shared_ptr<Equip> piece) {
    if (!piece) return;
    auto entry = std::make_shared<EquipItemData>();
    entry->SetEquip(std::move(piece));
    UpdateContent(entry);
}

// ---- EquipSelectCell ------------------------------------------------------------------------

void EquipSelectCell::Bind(ViewBinder& b) {
    // The base call binds the inherited widgets; without it they would stay null and the helpers
    // would silently skip them.
    EquipCell::Bind(b);
    b(itemState, "itemState");
    b(imageItemIcon, "imageItemIcon");
    b(buttonReduce, "buttonReduce");
    b(textItemNum, "textItemNum");
    b(mask, "mask");
}

void EquipSelectCell::Initialize() {
    EquipCell::Initialize();
    // The button must be bound by now, or no listener is added and presses do nothing.
    if (buttonReduce)
        buttonReduce->onClick.Add([ref = engine::Ref<EquipSelectCell>(this)] {
            if (ref) ref->OnReduceClick();
        });
}

void EquipSelectCell::OnReduceClick() {
    auto& windows = UIManager::Instance();
    // The picker may already be closed when the press arrives, so it is fetched only while loaded.
    // It receives the cell's index, not the item id.
    if (!windows.IsLoaded<UIEquipSelect>()) return;
    if (auto* picker = windows.GetUI<UIEquipSelect>()) picker->OnItemReduce(Index);
}

void EquipSelectCell::UpdateContent(const std::shared_ptr<EquipItemData>& entry) {
    if (!entry) return;
    const auto& logic = EquipLogic::Instance();
    if (entry->item) {
        // The cell may have shown a piece before, so that piece's selection, mask and lock are
        // cleared first.
        SetState(selectState, 0);
        Show(mask, false);
        Show(locked, false);
        SetState(itemState, 1);
        if (const PropItem* row = PropItem::Get(entry->itemId)) {
            heroview::LoadImage(std::string(Paths::ITEM_ICON_ROOT) + row->image, imageItemIcon);
            SetState(qualityState, row->quality - 1);
        }
        // With no selection map, or no entry for this item, the count stays 0, which also hides
        // the reduce button.
        int32_t picked = 0;
        if (logic.equipMaterialSelCount)
            if (auto it = logic.equipMaterialSelCount->find(entry->itemId); it != logic.equipMaterialSelCount->end())
                picked = it->second;
        if (textItemNum) textItemNum->SetText(ItemCounts(picked, entry->itemId));
        Show(buttonReduce, picked > 0);
        return;
    }
    if (!entry->equip) return;
    SetState(itemState, 0);
    // The search compares pointers: a piece counts as picked only when the list holds this very
    // object, not another one with the same uid.
    const bool picked = logic.equipSelList &&
                        std::find(logic.equipSelList->begin(), logic.equipSelList->end(), entry->equip) != logic.equipSelList->end();
    SetState(selectState, picked ? 1 : 0);
    Show(locked, entry->equip->locked);
    Show(mask, entry->disabled);
    Show(buttonReduce, false);
    ShowPiece(*entry->equip);
}

// ---- EquipSlot ------------------------------------------------------------------------------

void EquipSlot::Bind(ViewBinder& b) {
    b(cell, "cell");
    b(slotState, "slotState");
    b(buttonSlot, "buttonSlot");
    b(redDot, "redDot");
}

void EquipSlot::Awake() {
    if (buttonSlot)
        buttonSlot->onClick.Add([ref = engine::Ref<EquipSlot>(this)] {
            if (ref) ref->OnButtonSlotClick();
        });
}

void EquipSlot::UpdateContent() {
    const auto& selected = HeroLogic::Instance().selectedHero;
    const Hero* hero = selected ? selected->hero.get() : nullptr;
    // Without a selected hero this iterator is only a placeholder. The test below checks `hero`
    // first, so the placeholder is never compared with the end of a map.
    const auto worn = hero ? hero->equips.find(slotId) : std::map<int32_t, int64_t>::const_iterator{};
    const bool wearing = hero && worn != hero->equips.end();
    SetState(slotState, wearing ? 1 : 0);
    if (wearing && cell) cell->ShowEquip(EquipDataManager::Instance().FindEquipShared(worn->second));
}

void EquipSlot::OnButtonSlotClick() {
    const auto& selected = HeroLogic::Instance().selectedHero;
    if (!selected || !selected->hero) return;
    const Hero& hero = *selected->hero;
    auto& logic = EquipLogic::Instance();
    // These three values are set before OpenUI so that the window finds them in place; EquipInfo,
    // for one, reads `equipingHero` to decide on the form bonus.
    logic.equipingHero = hero.heroUid;
    logic.equipingSlot = slotId;
    auto worn = hero.equips.find(slotId);
    // With piece 77 in the slot, `equipUid` becomes 77 and the information window opens; with an
    // empty slot it becomes 0 and the equip window opens.
    logic.equipUid = worn != hero.equips.end() ? worn->second : 0;
    UIManager::Instance().OpenUI(worn != hero.equips.end() ? "UIEquipInfo" : "UIEquipEquip");
}

// ---- EquipPlace -----------------------------------------------------------------------------

void EquipPlace::Bind(ViewBinder& b) {
    b(equipState, "equipState");
    b(cell, "cell");
    b(buttonSelect, "buttonSelect");
    b(qualityItemState, "qualityItemState");
    b(iconItem, "iconItem");
    b(textItemNum, "textItemNum");
}

// A piece takes precedence: when one is given, the item arguments are ignored. Item id 0 without a
// piece means an empty place.
void EquipPlace::UpdateEquip(std::shared_ptr<Equip> piece, int32_t itemId, int32_t itemNum) {
    if (piece) {
        SetState(equipState, 1);
        if (cell) cell->ShowEquip(std::move(piece));
        return;
    }
    if (itemId == 0) {
        SetState(equipState, 0);
        return;
    }
    SetState(equipState, 2);
    if (const PropItem* row = PropItem::Get(itemId)) {
        heroview::LoadImage(std::string(Paths::ITEM_ICON_ROOT) + row->image, iconItem);
        SetState(qualityItemState, row->quality - 1);
    }
    if (textItemNum) textItemNum->SetText(ItemCounts(itemNum, itemId));
}

// ---- EquipPageCell --------------------------------------------------------------------------

void EquipPageCell::UpdateContent(const std::shared_ptr<EquipItemData>& entry) {
    // An entry without a piece, such as a material item, leaves the previous picture standing.
    if (!entry || !entry->equip) return;
    if (const PropEquip* row = PropEquip::Get(entry->equip->equipId))
        heroview::LoadImage(std::string(Paths::EQUIP_BIG_IMAGE_ROOT) + row->image, imageEquip);
}

}  // namespace game
