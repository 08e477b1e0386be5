#pragma once
// The bag: an item tab (filtered by item type) and an equipment tab (filtered by slot), a
// filter bar that slides open and shut, and cell clicks that open the item or equipment info.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/EquipCells.h"
#include "game/hero/EquipItemData.h"
#include "game/hero/HeroWidgets.h"
#include "game/hero/ItemCells.h"
#include "game/player/Item.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/TabScrollView.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBagCtrl : public UICtrlBase {
public:
    ItemGridView* itemList = nullptr;
    EquipGridView* equipList = nullptr;
    // 0 items, 1 equipment.
    CompositeStateHolder* tabState = nullptr;
    engine::Button* buttonBack = nullptr;
    TabScrollView* tabScrollView = nullptr;
    SlotFilterScrollView* slotFilterList = nullptr;
    SlotFilterScrollView* itemTypeFilterList = nullptr;
    engine::RectTransform* side = nullptr;
    engine::Button* buttonFold = nullptr;
    engine::Button* buttonExpand = nullptr;
    // 0 expanded, 1 folded.
    CompositeStateHolder* sideState = nullptr;
    engine::Label* textTitle = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBag : public UIBase<UIBagCtrl> {
public:
    static constexpr float sideExpandX = 441;
    static constexpr float sideFoldX = 560;
    static constexpr float expandTime = 0.5f;

    explicit UIBag(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBag", std::move(param)) {}

    // Copies of the stacks shown: a stack the store drops meanwhile stays drawable.
    std::vector<Item> items;
    std::vector<std::shared_ptr<EquipItemData>> equips;
    static constexpr std::array<int32_t, 6> slots = {0, 1, 2, 3, 4, 5};
    static constexpr std::array<int32_t, 4> itemTypes = {0, 1, 2, 3};
    std::vector<TabItemData> tabs;
    bool moving = false;
    int32_t selectedSlot = 0;
    int32_t selectedItemType = 0;

    void UpdateItemList();
    void UpdateEquipList();
    void OnSlotSelectChanged(int32_t index);
    void OnItemTypeSelectChanged(int32_t index);
    void OnTabSelectionChanged(int32_t index);
    void OnExpandClick();
    void OnFoldClick();
    void ExpandOrFold();
    void OnItemCellClicked(int32_t index);
    void OnEquipCellClicked(int32_t index);

    // What both filter strips draw.
    EFCellState FilterState() const { return filterState; }

protected:
    void OnLoadSuccess() override;
    void OnClose() override;

private:
    void MoveSide(float x, EFCellState end, int32_t endSideState);
    void SetFilterState(EFCellState state, bool refresh);
    EFCellState filterState = EFCellState::Fold;
};

}  // namespace game
