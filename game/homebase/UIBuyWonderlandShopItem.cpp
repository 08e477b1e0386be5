#include "game/homebase/UIBuyWonderlandShopItem.h"

#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/ui/MessageUtils.h"

namespace game {

namespace {

// The shortage message of a cost the player cannot pay.
int32_t ShortageError(int32_t costType, int32_t costParam) {
    if (costType != ConstCost::COST_CURRENCY) return ConstError::ERROR_ITEM_NOT_ENOUGH;
    switch (costParam) {
        case ConstCurrency::CURRENCY_COIN: return ConstError::ERROR_CURRENCY_COIN_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_FRIEND_POINT: return ConstError::ERROR_CURRENCY_FRIEND_POINT_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_INFORMATION: return ConstError::ERROR_CURRENCY_INFORMATION_NOT_ENOUGH;
        case ConstCurrency::CURRENCY_GOLD: return ConstError::ERROR_CURRENCY_GOLD_NOT_ENOUGH;
        default: return ConstError::ERROR_ITEM_NOT_ENOUGH;
    }
}

}  // namespace

void UIBuyWonderlandShopItemCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonOK, "buttonOK");
    b(textName, "textName");
    b(textNum, "textNum");
    b(textPrice, "textPrice");
    b(textHasNum, "textHasNum");
    b(buttonMax, "buttonMax");
    b(textDesc, "textDesc");
    b(textLimit, "textLimit");
}

int32_t UIBuyWonderlandShopItem::GetCostNum(int32_t costType, int32_t costParam) {
    if (costType == ConstCost::COST_CURRENCY) return CurrencyDataManager::Instance().GetCurrency(costParam);
    if (costType == ConstCost::COST_ITEM) return ItemDataManager::Instance().GetItemNum(costParam);
    return 0;
}

std::string UIBuyWonderlandShopItem::PriceText(int32_t need, int32_t owned) {
    std::string text = StringUtils::GetShowedNumber(need) + "/" + StringUtils::GetShowedNumber(owned);
    if (owned < need) text = "<color=\"red\">" + text + "</color>";
    return text;
}

void UIBuyWonderlandShopItem::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonMax->onClick.Add([this] {
        count = 1;
        UpdatePrice();
    });
    if (auto* p = Param<UIBuyWonderlandShopItemParam>()) {
        pos = p->pos;
        shopItem = p->shopItem;
    }
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    auto& rewards = RewardLogic::Instance();
    if (row) {
        ctrl->textName->SetText(rewards.GetRewardName(row->rewardType, row->rewardParam));
        ctrl->textDesc->SetText(rewards.GetRewardDescription(row->rewardType, row->rewardParam));
        ctrl->textNum->SetText(row->rewardNum > 1 ? StringUtils::GetShowedNumber(row->rewardNum) : "");
        const int32_t held = rewards.GetRewardHasNum(row->rewardType, row->rewardParam);
        if (row->rewardType != ConstReward::REWARD_HERO)
            ctrl->textHasNum->SetText(TextUtils::GetText(ConstText::TEXT_STORE_HAS_NUM, StringUtils::GetShowedNumber(held)));
        else if (held != 0)
            ctrl->textHasNum->SetText(TextUtils::GetText(ConstText::TEXT_HERO_EXIST, held - 1));
        else
            ctrl->textHasNum->SetText(TextUtils::GetText(ConstText::TEXT_HERO_NONE));
    }
    ctrl->textLimit->SetText(TextUtils::GetText(ConstText::TEXT_STORE_LIMIT, 1 - shopItem.buyNum, 1));
    ctrl->textLimit->GetGameObject().SetActive(true);
    count = 1;
    UpdatePrice();
}

void UIBuyWonderlandShopItem::UpdatePrice() {
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    if (!row || !ctrl) return;
    ctrl->textPrice->SetText(PriceText(count * shopItem.price, GetCostNum(row->costType, row->costParam)));
}

void UIBuyWonderlandShopItem::OnOKClick() {
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    if (!row) return;
    const int64_t total = int64_t{shopItem.price} * count;
    if (GetCostNum(row->costType, row->costParam) < total) {
        MessageUtils::ShowError(ShortageError(row->costType, row->costParam));
        return;
    }
    Close();
    WonderlandLogic::Instance().BuyWonderlandShopItem(pos, shopItem.shopItemId, count).Forget();
}

}  // namespace game
