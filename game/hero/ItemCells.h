#pragma once
// The rows and cells of the bag and the item windows: an item stack in the bag's grid
// (ItemCell), one reward a choice item offers (ItemChooseCell), and one way to get an item
// (ItemAcquire) with its go button.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/HeroWidgets.h"
#include "game/player/Item.h"
#include "game/playerui/CellGridView.h"
#include "game/playerui/RewardPreviewCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"

namespace game {

struct PropItemAcquire;
struct PropItemChoose;

class ItemCell : public BoundCell<GridViewCell<Item>> {
public:
    CompositeStateHolder* beamState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    engine::Image* imageIcon = nullptr;
    CompositeStateHolder* selectState = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const Item& item) override;
};

class ItemGridView : public CellGridView<Item, ItemCell> {};

class ItemChooseCell : public BoundCell<GridViewCell<const PropItemChoose*>> {
public:
    // The count badge, shown for more than one.
    engine::GameObject* numObject = nullptr;
    // Dims the cell while another is chosen.
    engine::GameObject* maskObject = nullptr;
    RewardPreviewCell* cell = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const PropItemChoose* const& choice) override;
};

class ItemChooseGridView : public CellGridView<const PropItemChoose*, ItemChooseCell> {};

class ItemAcquire : public BoundCell<engine::Component> {
public:
    engine::Label* textName = nullptr;
    engine::Button* buttonGoto = nullptr;
    const PropItemAcquire* acquireProp = nullptr;

    void Bind(ViewBinder& b) override;
    // Shows the way; its go button is enabled only where it can lead somewhere today.
    void UpdateAcquire(const PropItemAcquire& way);
    // The go button's state after the last UpdateAcquire.
    bool GotoEnabled() const { return gotoEnabled; }

protected:
    void Awake() override;

private:
    bool gotoEnabled = true;
};

}  // namespace game
