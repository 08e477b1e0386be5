#pragma once
// The item info window: an item or a currency with its owned amount, description and acquire
// ways, and for consumables opened from the bag a use button with a count. Opened without a
// parameter: it reads the hand-over fields of ItemLogic.

#include <cstdint>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/hero/ItemCells.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/NumberInput.h"
#include "game/ui/UIBase.h"

namespace game {

struct PropItemAcquire;

class UIItemInfoCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonUse = nullptr;
    engine::Button* buttonCancel2 = nullptr;
    // 0 no use, 1 use one, 2 use with a count.
    CompositeStateHolder* useState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    engine::Label* textDesc = nullptr;
    engine::Image* icon = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::GameObject* acquireTemplate = nullptr;
    engine::GameObject* acquireRoot = nullptr;
    NumberInput* inputCount = nullptr;
    engine::Button* buttonMax = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIItemInfo : public UIBase<UIItemInfoCtrl> {
public:
    explicit UIItemInfo(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIItemInfo", std::move(param)) {}

    // The acquire ways shown, in the item's order, and the rows made for them so far (a row
    // not needed is hidden and kept for the next draw).
    std::vector<const PropItemAcquire*> acquires;
    std::vector<engine::Ref<ItemAcquire>> acquireRows;

    void UpdateItem();
    // The most that can be used at once: the owned count; for an equipment-granting item
    // also the free equipment room (at least 1).
    int32_t UseLimit() const;
    void OnUseClick();
    void OnMaxClick();

protected:
    void OnLoadSuccess() override;

private:
    ItemAcquire* AcquireRow(size_t index);
    bool usable = false;
};

}  // namespace game
