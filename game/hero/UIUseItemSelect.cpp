/*
 * Lets the player pick one reward row and a count, then sends both. Loading wires the buttons and
 * fills the list and the count input from the item id in the parameter. Picking a row and changing
 * the count both lead to UpdatePrice, which rewrites the tip from the current choice. OK reads the
 * same choice and count.
 */
#include "game/hero/UIUseItemSelect.h"

#include <string>

#include "game/config/ConstText.h"
#include "game/config/PropItem.h"
#include "game/config/PropItemChoose.h"
#include "game/core/TextUtils.h"
#include "game/hero/HeroViewUtils.h"
#include "game/hero/ItemLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"

namespace game {

void UIUseItemSelectCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonOK, "buttonOK");
    b(selectState, "selectState");
    b(inputCount, "inputCount");
    b(buttonMax, "buttonMax");
    b(itemChooseList, "itemChooseList");
    b(textTip, "textTip");
}

void UIUseItemSelect::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    heroview::EnsureStates(ctrl->selectState, 2);
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonCancel->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonMax->onClick.Add([this] { OnMaxClick(); });
    ctrl->inputCount->onValueChanged.Add([this](int32_t count) { UpdatePrice(count); });
    ctrl->selectState->SetCurrentState(0);
    ctrl->itemChooseList->OnCellClicked([this](int32_t index) { OnCellClicked(index); });
    UpdateItem();
}

void UIUseItemSelect::UpdateItem() {
    const auto* param = Param<UIUseItemSelectParam>();
    itemId = param ? param->itemId : 0;
    choices.clear();
    for (const PropItemChoose* row : PropItemChoose::GetByItemId(itemId)) choices.push_back(row);
    ctrl->itemChooseList->UpdateContents(choices);
    // The owned count is handed to the input before the starting number 1 is set.
    ctrl->inputCount->InitNumberInput(true, ItemDataManager::Instance().GetItemNum(itemId));
    ctrl->inputCount->SetNumber(1);
}

void UIUseItemSelect::OnCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= choices.size()) return;
    ctrl->itemChooseList->UpdateSelection(index);
    selectIndex = index;
    // State 1 comes after the index is stored, so OK is offered once there is a row to send.
    ctrl->selectState->SetCurrentState(1);
    UpdatePrice(ctrl->inputCount->Number());
}

void UIUseItemSelect::UpdatePrice(int32_t count) {
    // The count can change before a row is picked; the tip is then left as it is.
    if (selectIndex < 0 || static_cast<size_t>(selectIndex) >= choices.size()) return;
    const PropItemChoose& choice = *choices[static_cast<size_t>(selectIndex)];
    const PropItem* item = PropItem::Get(itemId);
    // The total is count times the row's amount, so 3 items at 50 each show 150. The product is
    // made in 64 bits, as two large 32-bit values could overflow.
    ctrl->textTip->SetText(TextUtils::GetText(
        ConstText::TEXT_ITEM_CHOOSE_TIP, {std::to_string(count), item ? item->name : std::string(),
                                          RewardLogic::Instance().GetRewardName(choice.rewardType, choice.rewardParam),
                                          std::to_string(int64_t{count} * choice.rewardNum)}));
}

void UIUseItemSelect::OnMaxClick() {
    ctrl->inputCount->SetNumber(ItemDataManager::Instance().GetItemNum(itemId));
    // The number is read back from the input, so the tip shows what OK would send.
    UpdatePrice(ctrl->inputCount->Number());
}

void UIUseItemSelect::OnOKClick() {
    // Nothing is chosen: there is no reward to send.
    if (selectIndex < 0 || static_cast<size_t>(selectIndex) >= choices.size()) return;
    const PropItemChoose& choice = *choices[static_cast<size_t>(selectIndex)];
    ItemLogic::Instance().UseItemChoose(itemId, ctrl->inputCount->Number(), choice.rewardType, choice.rewardParam).Forget();
}

}  // namespace game
