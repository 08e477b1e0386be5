/*
 * Lists the ways to gain energy, keeps one selected and hands it to the energy port on OK. Loading
 * calls ShowText, which fills the list and selects the first entry through the same path as a tap,
 * so the tip and the OK state are set before the player touches anything. UpdateMethod writes
 * selectedMethod and okEnabled, and OnOKClick reads them.
 */
#include "game/shop/UIAddEnergy.h"

#include "engine/core/Log.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/PropEnergyPrice.h"
#include "game/config/PropItem.h"
#include "game/config/ConstText.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/player/CurrencyDataManager.h"
#include "game/shop/EnergyPort.h"
#include "game/player/CostLogic.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BuiltLists.h"
#include "game/ui/ButtonEnhance.h"

namespace game {

void AddEnergyMethodCell::Bind(ViewBinder& b) {
    b(textName, "textName");
    b(textNum, "textNum");
    b(icon, "icon");
    b(resObj, "resObj");
    b.Optional(qualityState, "qualityState");
    b(select, "select");
}

void AddEnergyMethodCell::UpdateContent(const AddEnergyMethodData& m) {
    shopview::Show(select, Context && Index == Context->SelectedIndex);
    // Quality counts from 1 and view states from 0, so quality 1 shows state 0.
    shopview::SetState(qualityState, CostLogic::Instance().GetCostQuality(m.costType, m.costParam) - 1);
    shopview::SetText(textName, CostLogic::Instance().GetCostName(m.costType, m.costParam));
    shopview::SetText(textNum, StringUtils::GetShowedNumber(CostLogic::Instance().GetCostNum(m.costType, m.costParam)));
    shopview::LoadInto(icon, CostLogic::Instance().GetCostIcon(m.costType, m.costParam));
}

void UIAddEnergyCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonOK, "buttonOK");
    b(textTip, "textTip");
    b(methodList, "methodList");
    BuildGrid<AddEnergyMethodCell>(b, methodList, {900, 320}, {300, 300});
}

void UIAddEnergy::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonCancel->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->methodList->OnCellClicked([this](int32_t i) { OnMethodCellClick(i); });
    ShowText();
}

void UIAddEnergy::ShowText() {
    addEnergyMethods.clear();
    // The item is listed only while the player holds some, but coin is added in either case. The
    // list therefore has one or two entries and selecting index 0 below always finds one.
    if (CostLogic::Instance().GetCostNum(ConstCost::COST_ITEM, ENERGY_ITEM) > 0)
        addEnergyMethods.push_back(AddEnergyMethodData::ValueOf(ConstCost::COST_ITEM, ENERGY_ITEM));
    addEnergyMethods.push_back(AddEnergyMethodData::ValueOf(ConstCost::COST_CURRENCY, ConstCurrency::CURRENCY_COIN));
    const int32_t count = static_cast<int32_t>(addEnergyMethods.size());
    LayOutGrid(*ctrl->methodList, count > MAX_METHODS_IN_A_ROW, count);
    ctrl->methodList->UpdateContents(addEnergyMethods);
    OnMethodCellClick(0);
}

void UIAddEnergy::OnMethodCellClick(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= addEnergyMethods.size()) return;
    ctrl->methodList->UpdateSelection(index);
    UpdateMethod(index);
}

void UIAddEnergy::UpdateMethod(int32_t index) {
    selectedMethod = addEnergyMethods[static_cast<size_t>(index)];
    if (selectedMethod.costType == ConstCost::COST_ITEM) {
        const PropItem* item = PropItem::Get(selectedMethod.costParam);
        shopview::SetText(ctrl->textTip, TextUtils::GetText(ConstText::TEXT_STAGE_ENERGY_ITEM_TIP, {std::to_string(item ? item->useParam1 : 0)}));
        // No further check is needed, because the item is listed only when at least one is held.
        okEnabled = true;
    } else {
        auto* energy = EnergyPort::Instance();
        const int32_t bought = energy ? energy->EnergyBuyTimes() : 0;
        const EnergyPurchase next = PropEnergyPrice::ForPurchasesToday(bought);
        const PropEnergyPrice* row = next.row;
        const int32_t left = next.left;
        const int32_t price = row ? row->price : 0;
        // The amount shown is half the maximum, rounded down: a maximum of 121 shows 60. Without
        // an energy port it shows 0.
        const int32_t energyShown = (energy ? energy->MaxEnergy() : 0) / 2;
        shopview::SetText(ctrl->textTip, TextUtils::GetText(ConstText::TEXT_STAGE_ENERGY_COIN_TIP, {std::to_string(price),
                                                                                                    std::to_string(energyShown),
                                                                                                    std::to_string(left)}));
        // Needs a price row, enough coin and a purchase left. Coin equal to the price is enough:
        // price 50 with 50 coin and 1 left enables OK, while 0 left disables it however much coin
        // there is.
        okEnabled = row && CurrencyDataManager::Instance().coin >= price && left > 0;
    }
    // A button with a ButtonEnhance is switched through that component; one without it falls back
    // to the plain interactable flag.
    if (auto* enhance = ctrl->buttonOK->GetGameObject().GetComponent<ButtonEnhance>())
        enhance->SetEnabled(okEnabled);
    else
        ctrl->buttonOK->SetInteractable(okEnabled);
}

void UIAddEnergy::OnOKClick() {
    // Checked here as well, so a press that still arrives while the button is shown as disabled
    // does nothing.
    if (!okEnabled) return;
    auto* param = Param<UIAddEnergyParam>();
    // The callback and the method are copied before Close, so nothing after it touches this window
    // or its parameter. Without an energy port the callback is not run.
    std::function<void()> okFunc = param ? param->okFunc : nullptr;
    const AddEnergyMethodData method = selectedMethod;
    Close();
    if (auto* energy = EnergyPort::Instance())
        energy->AddEnergy(method.costType, method.costParam, std::move(okFunc));
    else
        engine::LogWarning("no campaign to buy energy from");
}

}  // namespace game
