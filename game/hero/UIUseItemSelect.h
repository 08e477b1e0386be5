#pragma once
// The choice window of an item that lets the player pick one reward: the item's choice rows,
// a count, and OK, which sends the use with the chosen reward.

#include <cstdint>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/hero/ItemCells.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/NumberInput.h"
#include "game/ui/UIBase.h"

namespace game {

struct PropItemChoose;

class UIUseItemSelectParam : public UIOpenUIParamBase {
public:
    int32_t itemId = 0;
};

class UIUseItemSelectCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    // 0 nothing chosen (OK not offered), 1 chosen.
    CompositeStateHolder* selectState = nullptr;
    NumberInput* inputCount = nullptr;
    engine::Button* buttonMax = nullptr;
    ItemChooseGridView* itemChooseList = nullptr;
    engine::Label* textTip = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIUseItemSelect : public UIBase<UIUseItemSelectCtrl> {
public:
    explicit UIUseItemSelect(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIUseItemSelect", std::move(param)) {}

    int32_t itemId = 0;
    int32_t selectIndex = -1;
    // The item's choice rows in file order.
    std::vector<const PropItemChoose*> choices;

    void UpdateItem();
    void OnCellClicked(int32_t index);
    void UpdatePrice(int32_t count);
    void OnMaxClick();
    void OnOKClick();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
