/*
 * Builds the bag's filtered and sorted item and equipment lists, and drives its tabs and the
 * sliding filter side. Each list is rebuilt from the data managers when its change event fires or
 * its filter changes. Cell clicks use an index into the current list, write the chosen entry into
 * ItemLogic or EquipLogic, and then open the info window. The side moves through Fold, Expanding,
 * Expand and Folding, with one flag that refuses clicks during a slide.
 */
#include "game/hero/UIBag.h"

#include <algorithm>

#include "engine/anim/Tweens.h"
#include "game/config/PropEquip.h"
#include "game/config/PropItem.h"
#include "game/hero/EquipDataManager.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/EquipSorter.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/ItemLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

void UIBagCtrl::Bind(ViewBinder& b) {
    b(itemList, "itemList");
    b(equipList, "equipList");
    b(tabState, "tabState");
    b(buttonBack, "buttonBack");
    b(tabScrollView, "tabScrollView");
    b(slotFilterList, "slotFilterList");
    b(itemTypeFilterList, "itemTypeFilterList");
    b(side, "side");
    b(buttonFold, "buttonFold");
    b(buttonExpand, "buttonExpand");
    b(sideState, "sideState");
    b(textTitle, "textTitle");
}

void UIBag::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates({ctrl->tabState, ctrl->sideState}, 2);
    // Both lists follow their data through these events, so code that changes items or equipment
    // need not know about the bag.
    ctrl->Subscribe(Events::OnItemChanged, [this] { UpdateItemList(); });
    ctrl->Subscribe(Events::OnEquipChanged, [this] { UpdateEquipList(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    // The equipment tab first, the item tab second; the view starts on the item tab.
    tabs = {TabItemData{"装备", 1}, TabItemData{"道具", 0}};
    filterState = EFCellState::Fold;
    ctrl->sideState->SetCurrentState(1);
    auto pos = ctrl->side->AnchoredPosition();
    // Puts the side at its folded place at once, without a slide, in step with the Fold state and
    // side state 1 set just before.
    ctrl->side->SetAnchoredPosition({sideFoldX, pos.y});
    ctrl->buttonExpand->onClick.Add([this] { OnExpandClick(); });
    ctrl->buttonFold->onClick.Add([this] { OnFoldClick(); });
    UpdateItemList();
    UpdateEquipList();
    if (auto* main = UIManager::Instance().GetUI<UIMain>(); main && UIManager::Instance().IsLoaded<UIMain>() && main->Ctrl())
        main->Ctrl()->background->SetActive(false);
}

void UIBag::UpdateItemList() {
    items.clear();
    // Without an item map the list simply ends up empty.
    if (const ItemMap* held = ItemDataManager::Instance().Items()) {
        for (const auto& [uid, item] : *held) {
            // An item the table lacks has no type: it shows only under "all", as a placeholder.
            const PropItem* row = PropItem::Get(item->itemId);
            if (selectedItemType != 0 && (!row || row->itemType != selectedItemType)) continue;
            // These are raw pointers to stacks the item data holds, so the list must be rebuilt
            // when that data changes.
            items.push_back(item.get());
        }
    }
    auto quality = [](const Item* item) {
        const PropItem* row = PropItem::Get(item->itemId);
        return row ? row->quality : 0;
    };
    // Higher quality first, then lower item id, then lower uid: quality 5 with id 20 precedes
    // quality 4 with id 10. The uid decides between stacks of the same item, since std::sort does
    // not keep equal entries in order and they could otherwise change places between rebuilds.
    std::sort(items.begin(), items.end(), [&quality](const Item* a, const Item* b) {
        const int32_t qa = quality(a), qb = quality(b);
        if (qa != qb) return qa > qb;
        if (a->itemId != b->itemId) return a->itemId < b->itemId;
        return a->itemUid < b->itemUid;
    });
}

void UIBag::UpdateEquipList() {
    equips.clear();
    for (const auto& [uid, piece] : EquipDataManager::Instance().Equips()) {
        const PropEquip* row = PropEquip::Get(piece->equipId);
        // Unlike items, a piece without a table row is left out even when no slot is selected; 0
        // stands for all slots.
        if (!row || (selectedSlot != 0 && row->slot != selectedSlot)) continue;
        auto entry = std::make_shared<EquipItemData>();
        entry->SetEquip(piece);
        equips.push_back(std::move(entry));
    }
    EquipSorter::SortByType(equips, EquipSortType::SORT_BY_DEFAULT);
}

void UIBag::OnSlotSelectChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return;
    selectedSlot = slots[static_cast<size_t>(index)];
    UpdateEquipList();
}

void UIBag::OnItemTypeSelectChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= itemTypes.size()) return;
    selectedItemType = itemTypes[static_cast<size_t>(index)];
    UpdateItemList();
}

// The index is a position in tabs, not a tabState value: position 0 is equipment with state 1,
// position 1 is items with state 0. Choosing items therefore resets the slot filter, and choosing
// equipment resets the item type filter; either reset also rebuilds the list concerned.
void UIBag::OnTabSelectionChanged(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= tabs.size()) return;
    const TabItemData& tab = tabs[static_cast<size_t>(index)];
    ctrl->tabState->SetCurrentState(tab.tabIndex);
    ctrl->textTitle->SetText(tab.label);
    // Leaving a tab returns its filter to the first cell.
    if (index == 1)
        OnSlotSelectChanged(0);
    else
        OnItemTypeSelectChanged(0);
}

// Callers set the moving flag and the passing state first; the callback then sets the resting
// state and takes clicks again. An endSideState of -1 leaves the side state as it is.
void UIBag::MoveSide(float x, EFCellState end, int32_t endSideState) {
    heroview::SlideSide(ctrl->side, x, expandTime, [this, end, endSideState] {
        filterState = end;
        if (endSideState >= 0) ctrl->sideState->SetCurrentState(endSideState);
        moving = false;
    });
}

void UIBag::OnExpandClick() {
    if (moving) return;
    // Expanding switches the side state before the slide, whereas folding switches it only when
    // the slide has ended.
    ctrl->sideState->SetCurrentState(0);
    moving = true;
    filterState = EFCellState::Expanding;
    MoveSide(sideExpandX, EFCellState::Expand, -1);
}

void UIBag::OnFoldClick() {
    if (moving) return;
    moving = true;
    filterState = EFCellState::Folding;
    MoveSide(sideFoldX, EFCellState::Fold, 1);
}

void UIBag::ExpandOrFold() {
    // The expand button's visibility decides the direction, not filterState.
    if (ctrl->buttonExpand->GetGameObject().ActiveInHierarchy())
        OnExpandClick();
    else
        OnFoldClick();
}

void UIBag::OnItemCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    auto& logic = ItemLogic::Instance();
    // Set directly here, because ShowItemInfo would clear the flag.
    logic.fromBag = true;
    logic.infoType = 4;
    logic.infoItemId = items[static_cast<size_t>(index)]->itemId;
    UIManager::Instance().OpenUI("UIItemInfo");
}

void UIBag::OnEquipCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= equips.size()) return;
    const auto& piece = equips[static_cast<size_t>(index)]->equip;
    // An entry without a piece opens nothing and leaves EquipLogic's fields untouched.
    if (!piece) return;
    auto& logic = EquipLogic::Instance();
    logic.equipingHero = piece->equippedHeroUid;
    logic.equipingSlot = 0;
    logic.equipUid = piece->equipUid;
    UIManager::Instance().OpenUI("UIEquipInfo");
}

}  // namespace game
