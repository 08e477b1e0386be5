/*
 * Shows one store pack and sends its purchase down one of three paths: SDK payment, an in-game
 * price, or free. The window keeps the pack from its open parameter, and both the display and the
 * OK button look up the config row by its packId. Both test rmb before costType, so a money pack
 * never reaches the in-game price check.
 */
#include "game/session/Sdk.h"
#include "game/shop/UIBuyPack.h"

#include "game/config/PropGoods.h"
#include "game/config/PropStorePack.h"
#include "game/core/Paths.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/PriceText.h"
#include "game/shop/PayLogic.h"
#include "game/shop/StoreLogic.h"

namespace game {

void UIBuyPackCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonClose2, "buttonClose2");
    b(buttonOK, "buttonOK");
    b(qualityState, "qualityState");
    b(textName, "textName");
    b(rewardPreview, "rewardPreview");
    b(imageIcon, "imageIcon");
    b(imageCostIcon, "imageCostIcon");
    b(textPrice, "textPrice");
    b(textDesc, "textDesc");
}

void UIBuyPack::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonClose2->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    UpdateBuyPack();
}

void UIBuyPack::UpdateBuyPack() {
    if (auto* param = Param<UIBuyPackParam>()) storePack = param->storePack;
    const PropStorePack* r = PropStorePack::Get(storePack.packId);
    // An unknown pack leaves the view unfilled, and OK then just closes.
    if (!r) return;
    shopview::SetText(ctrl->textName, r->name);
    shopview::SetText(ctrl->textDesc, r->description);
    // Qualities count from 1 and states from 0, so quality 1 selects state 0.
    shopview::SetState(ctrl->qualityState, r->quality - 1);
    shopview::LoadInto(ctrl->imageIcon, std::string(Paths::PACK_ICON_ROOT) + r->icon);
    if (r->rmb) {
        // The money price carries its currency sign in the text, so the cost icon is hidden.
        shopview::Show(ctrl->imageCostIcon, false);
        const PropGoods* goods = PropGoods::Get(r->goodsId);
        shopview::SetText(ctrl->textPrice, "¥" + std::to_string(goods ? goods->rmb : 0));
    } else if (r->costType != 0) {
        shopview::Show(ctrl->imageCostIcon, true);
        shopview::LoadInto(ctrl->imageCostIcon, CostLogic::Instance().GetCostIcon(r->costType, r->costParam));
        // PriceText gets the amount held as well as the price.
        shopview::SetText(ctrl->textPrice,
                          PriceText(r->costNum, CostLogic::Instance().GetCostNum(r->costType, r->costParam)));
    } else {
        shopview::Show(ctrl->imageCostIcon, false);
        shopview::SetText(ctrl->textPrice, "免费");
    }
    shopview::ShowPreview(ctrl->rewardPreview, RewardLogic::Instance().GetRewardPreviewList(r->reward));
}

void UIBuyPack::OnOKClick() {
    const PropStorePack* r = PropStorePack::Get(storePack.packId);
    if (!r) {
        Close();
        return;
    }
    if (r->rmb) {
        Close();
        Sdk::Instance().ShowPay(r->goodsId);
        return;
    }
    // A costType of 0 is a free pack and skips the check. This stands before Close() so that a
    // shortage can leave the dialog open.
    if (r->costType != 0 && !CostLogic::Instance().CanCostWithMessage(r->costType, r->costParam, r->costNum)) return;
    // Copied first, so the request does not read the window after it has closed.
    const int32_t packId = storePack.packId;
    Close();
    StoreLogic::Instance().BuyStorePack(packId).Forget();
}

}  // namespace game
