#pragma once
// The pack buy dialog: one pack, free, for an in-game price or for money. OK sends a money
// pack to payment without any in-game check, checks an in-game price first (a shortage keeps
// the dialog open), and closes before its request goes.

#include <memory>

#include "game/shop/ShopViews.h"
#include "game/shop/StoreDataManager.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBuyPackParam : public UIOpenUIParamBase {
public:
    explicit UIBuyPackParam(StorePack storePack) : storePack(storePack) {}
    StorePack storePack;
};

class UIBuyPackCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonClose2 = nullptr;
    engine::Button* buttonOK = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textName = nullptr;
    RewardPreview* rewardPreview = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Image* imageCostIcon = nullptr;
    engine::Label* textPrice = nullptr;
    engine::Label* textDesc = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuyPack : public UIBase<UIBuyPackCtrl> {
public:
    explicit UIBuyPack(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBuyPack", std::move(param)) {}

    void UpdateBuyPack();
    void OnOKClick();

    StorePack storePack;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
