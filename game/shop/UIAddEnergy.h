#pragma once
// The energy dialog: one energy item when the player holds any (offered first), or coin at the
// day's price, at most 6 purchases a game day. It only picks the method; the purchase and the
// callback are the campaign's. A snapshot: it does not follow changes while open.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/shop/ShopViews.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"

namespace game {

struct AddEnergyMethodData {
    int32_t costType = 0;
    int32_t costParam = 0;
    static AddEnergyMethodData ValueOf(int32_t costType, int32_t costParam) { return {costType, costParam}; }
};

class UIAddEnergyParam : public UIOpenUIParamBase {
public:
    explicit UIAddEnergyParam(std::function<void()> okFunc) : okFunc(std::move(okFunc)) {}
    std::function<void()> okFunc;
};

// One method: what it spends, the amount the player holds, and the selection frame.
class AddEnergyMethodCell : public BoundGridCell<AddEnergyMethodData> {
public:
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    engine::Image* icon = nullptr;
    engine::GameObject* resObj = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::GameObject* select = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const AddEnergyMethodData& m) override;
};

class AddEnergyMethodGridView : public TemplateGridView<AddEnergyMethodData> {};

class UIAddEnergyCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Label* textTip = nullptr;
    AddEnergyMethodGridView* methodList = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIAddEnergy : public UIBase<UIAddEnergyCtrl> {
public:
    static constexpr int32_t ENERGY_ITEM = 86;
    // More methods than this scroll sideways, one a column.
    static constexpr int32_t MAX_METHODS_IN_A_ROW = 4;

    explicit UIAddEnergy(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIAddEnergy", std::move(param)) {}

    void ShowText();
    void OnMethodCellClick(int32_t index);
    void UpdateMethod(int32_t index);
    void OnOKClick();

    std::vector<AddEnergyMethodData> addEnergyMethods;
    AddEnergyMethodData selectedMethod;
    bool okEnabled = false;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
