#pragma once
// The purchase dialog of one home-base shop offer: what is bought, its price against what the
// player holds, the limit of one; OK checks the price and sends command 1806.

#include <cstdint>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/homebase/Building.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/NumberInput.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBuyWonderlandShopItemParam : public UIOpenUIParamBase {
public:
    int32_t pos = 0;
    WonderlandShopItem shopItem;
};

class UIBuyWonderlandShopItemCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textNum = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Image* imageCostIcon = nullptr;
    NumberInput* inputCount = nullptr;
    engine::Label* textPrice = nullptr;
    engine::Label* textHasNum = nullptr;
    engine::Button* buttonMax = nullptr;
    engine::Label* textDesc = nullptr;
    engine::Label* textLimit = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuyWonderlandShopItem : public UIBase<UIBuyWonderlandShopItemCtrl> {
public:
    explicit UIBuyWonderlandShopItem(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBuyWonderlandShopItem", std::move(param)) {}

    int32_t pos = 0;
    WonderlandShopItem shopItem;
    // Each offer is bought once: the input's count is held at 1.
    int32_t Count() const;

    // "need/owned", red when owned < need.
    static std::string PriceText(int32_t need, int32_t owned);

    void UpdatePrice();
    void OnOKClick();
    void OnCancelClick() { Close(); }

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
