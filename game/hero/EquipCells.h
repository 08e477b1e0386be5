#pragma once
// The widgets that show equipment: a piece in a grid or a panel (EquipCell), an entry of the
// picker (EquipSelectCell), a slot button of the hero window (EquipSlot), a material place of
// the enhancement window (EquipPlace), the enhancement window's big-picture carousel
// (EquipPageCell), the grids, and the bag's arc-shaped slot filter (SlotFilterCell).

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/Equip.h"
#include "game/hero/EquipItemData.h"
#include "game/hero/HeroWidgets.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/CommonScrollView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"

namespace game {

class EquipCell : public BoundCell<GridViewCell<std::shared_ptr<EquipItemData>>> {
public:
    CompositeStateHolder* beamState = nullptr;
    // quality − 1
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textStar = nullptr;
    // element − 1 of an element-bound piece
    CompositeStateHolder* elementState = nullptr;
    // 0 normal, 1 element, 2 personal
    CompositeStateHolder* formState = nullptr;
    engine::Image* imageFormPersonal = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Image* imageEquipHero = nullptr;
    // 1 selected in its grid
    CompositeStateHolder* selectState = nullptr;
    engine::GameObject* locked = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const std::shared_ptr<EquipItemData>& entry) override;
    // A piece outside a grid (a panel, a slot, a place).
    void ShowEquip(std::shared_ptr<Equip> piece);

protected:
    // Form, quality, level, stars, beam and icon of the entry's piece; and the wearer's bead.
    void ShowPiece(const Equip& piece);
};

class EquipSelectCell : public EquipCell {
public:
    // 0 a piece, 1 a material item
    CompositeStateHolder* itemState = nullptr;
    engine::Image* imageItemIcon = nullptr;
    engine::Button* buttonReduce = nullptr;
    engine::Label* textItemNum = nullptr;
    engine::GameObject* mask = nullptr;

    void Bind(ViewBinder& b) override;
    void Initialize() override;
    void UpdateContent(const std::shared_ptr<EquipItemData>& entry) override;
    // The open picker takes one unit of this cell's item back.
    void OnReduceClick();
};

class EquipGridView : public CellGridView<std::shared_ptr<EquipItemData>, EquipCell> {};
class EquipSelectGridView : public CellGridView<std::shared_ptr<EquipItemData>, EquipSelectCell> {};

// One slot button of the hero window: the piece the selected hero wears in `slotId`, or an
// empty slot; a press opens the piece's information or the equip window.
class EquipSlot : public BoundCell<engine::Component> {
public:
    EquipCell* cell = nullptr;
    // 0 empty, 1 worn
    CompositeStateHolder* slotState = nullptr;
    engine::Button* buttonSlot = nullptr;
    int32_t slotId = 0;
    RedDot* redDot = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent();
    void OnButtonSlotClick();

protected:
    void Awake() override;
};

// One place of the enhancement window's food or break-limit copy: empty, a piece, or a
// material item with its chosen and owned counts.
class EquipPlace : public BoundCell<engine::Component> {
public:
    // 0 empty, 1 a piece, 2 an item
    CompositeStateHolder* equipState = nullptr;
    EquipCell* cell = nullptr;
    engine::Button* buttonSelect = nullptr;
    CompositeStateHolder* qualityItemState = nullptr;
    engine::Image* iconItem = nullptr;
    engine::Label* textItemNum = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateEquip(std::shared_ptr<Equip> piece, int32_t itemId, int32_t itemNum);
};

class EquipPageCell : public BoundCell<CommonCell<std::shared_ptr<EquipItemData>>> {
public:
    engine::Image* imageEquip = nullptr;

    void Bind(ViewBinder& b) override { b(imageEquip, "imageEquip"); }
    void UpdateContent(const std::shared_ptr<EquipItemData>& entry) override;
};

class EquipPageScrollView : public CommonScrollView<std::shared_ptr<EquipItemData>> {};

// A cell of the bag's filter strips: a slot or an item type (0 for all) as a state.
class SlotFilterCell : public ArcFilterCell {};

class SlotFilterScrollView : public CommonScrollView<int32_t> {};

}  // namespace game
