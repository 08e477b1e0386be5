#include "game/homebase/UIBuyWonderlandShopItem.h"

#include <cstdint>

#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"

namespace game {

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
    ctrl->textPrice->SetText(PriceText(count * shopItem.price, CostLogic::Instance().GetCostNum(row->costType, row->costParam)));
}

void UIBuyWonderlandShopItem::OnOKClick() {
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    if (!row) return;
    const int64_t total = int64_t{shopItem.price} * count;
    if (total > INT32_MAX || !CostLogic::Instance().CanCostWithMessage(row->costType, row->costParam,
                                                                       static_cast<int32_t>(total)))
        return;
    Close();
    WonderlandLogic::Instance().BuyWonderlandShopItem(pos, shopItem.shopItemId, count).Forget();
}

}  // namespace game
