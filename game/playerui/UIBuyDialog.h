#pragma once
// The buy dialog of one offer, shared by the store and the home-base shops: what is bought
// (name, description, quality, count, icon, how many the player holds), its price against what
// the player holds, a count input from 1 to the offer's maximum and the purchase limit when it
// has one. OK checks the count and the price, closes the dialog and buys; a shortage shows its
// error and keeps the dialog open. A snapshot: it does not follow changes while open.
//
// Each shop keeps its own window class (its template names its own view component) and says
// only what it offers and how the purchase is sent.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/player/CostInfo.h"
#include "game/player/RewardInfo.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/NumberInput.h"
#include "game/ui/UIBase.h"

namespace game {

// What a buy dialog offers.
struct BuyOffer {
    struct Limit {
        int32_t left = 0;  // purchases left
        int32_t of = 0;    // purchases allowed in all
    };
    // One unit of what is bought; none when the offer's table row is missing (nothing shown
    // but the limit, nothing bought).
    std::optional<RewardInfo> reward;
    // The price of one unit.
    CostInfo unitCost;
    // The largest count the input and the maximum button offer.
    int32_t maxCount = 1;
    // Shown, and a count past what is left not sent, when the offer has a limit.
    std::optional<Limit> limit;
    // Sends the purchase of `count` units once the dialog has checked the price and closed;
    // called on a copy, so it holds what it needs by value.
    std::function<void(int32_t count)> buy;
};

// The view of a buy dialog. Each shop's template names its own subclass.
class UIBuyDialogCtrl : public UICtrlBase {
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

// The dialog's behaviour over a loaded view.
class BuyDialog {
public:
    // Fills the view with the offer and binds its buttons; `close` closes the window.
    void Show(UIBuyDialogCtrl& view, BuyOffer shown, std::function<void()> close);
    // The count in the input (1 before the view is shown).
    int32_t Count() const;

private:
    void UpdatePrice(int32_t count);
    void OnOKClick();

    engine::Ref<UIBuyDialogCtrl> view;
    BuyOffer offer;
    std::function<void()> close;
};

// A shop's buy window over its view component C (a UIBuyDialogCtrl); the shop says what it
// offers when the view has loaded.
template <class C>
class UIBuyDialog : public UIBase<C> {
public:
    int32_t Count() const { return dialog.Count(); }
    void OnCancelClick() { this->Close(); }

protected:
    UIBuyDialog(std::string uiName, std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase<C>(std::move(uiName), std::move(param)) {}

    virtual BuyOffer Offer() = 0;

    void OnLoadSuccess() override {
        UIBase<C>::OnLoadSuccess();
        dialog.Show(*this->ctrl, Offer(), [this] { this->Close(); });
    }

private:
    BuyDialog dialog;
};

}  // namespace game
