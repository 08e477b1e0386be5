#include "game/homebase/UIBuyWonderlandShopItem.h"

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropWonderlandShopItem.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/homebase/WonderlandLogic.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"

namespace game {

void UIBuyWonderlandShopItemCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonOK, "buttonOK");
    b(qualityState, "qualityState");
    b(textName, "textName");
    b(textNum, "textNum");
    b(imageIcon, "imageIcon");
    b(imageCostIcon, "imageCostIcon");
    b(inputCount, "inputCount");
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

namespace {
void LoadIcon(engine::Image* image, const std::string& address) {
    if (image && !address.empty()) ResourceUtils::LoadImage(address, std::vector<engine::Image*>{image}).Forget();
}
}  // namespace

void UIBuyWonderlandShopItem::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonMax->onClick.Add([this] {
        if (ctrl) ctrl->inputCount->SetNumber(1);
    });
    ctrl->inputCount->onValueChanged.Add([this](int32_t) { UpdatePrice(); });
    if (auto* p = Param<UIBuyWonderlandShopItemParam>()) {
        pos = p->pos;
        shopItem = p->shopItem;
    }
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    auto& rewards = RewardLogic::Instance();
    if (row) {
        ctrl->textName->SetText(rewards.GetRewardName(row->rewardType, row->rewardParam));
        ctrl->textDesc->SetText(rewards.GetRewardDescription(row->rewardType, row->rewardParam));
        ctrl->qualityState->SetCurrentState(rewards.GetRewardQuality(row->rewardType, row->rewardParam) - 1);
        ctrl->textNum->SetText(row->rewardNum > 1 ? StringUtils::GetShowedNumber(row->rewardNum) : "");
        LoadIcon(ctrl->imageIcon, rewards.GetRewardIcon(row->rewardType, row->rewardParam));
        LoadIcon(ctrl->imageCostIcon, CostLogic::Instance().GetCostIcon(row->costType, row->costParam));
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
    ctrl->inputCount->InitNumberInput(true, 1);
    ctrl->inputCount->SetNumber(1);
    UpdatePrice();
}

int32_t UIBuyWonderlandShopItem::Count() const { return ctrl && ctrl->inputCount ? ctrl->inputCount->Number() : 1; }

void UIBuyWonderlandShopItem::UpdatePrice() {
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    if (!row || !ctrl) return;
    ctrl->textPrice->SetText(PriceText(Count() * shopItem.price, CostLogic::Instance().GetCostNum(row->costType, row->costParam)));
}

void UIBuyWonderlandShopItem::OnOKClick() {
    const PropWonderlandShopItem* row = PropWonderlandShopItem::Get(shopItem.shopItemId);
    if (!row) return;
    const int32_t count = Count();
    const int64_t total = int64_t{shopItem.price} * count;
    if (total > INT32_MAX || !CostLogic::Instance().CanCostWithMessage(row->costType, row->costParam,
                                                                       static_cast<int32_t>(total)))
        return;
    Close();
    WonderlandLogic::Instance().BuyWonderlandShopItem(pos, shopItem.shopItemId, count).Forget();
}

}  // namespace game
