#include "game/shop/UIBuyItem.h"

#include <algorithm>

#include "game/config/ConstReward.h"
#include "game/config/PropStoreItem.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"
#include "game/shop/StoreLogic.h"

namespace game {

namespace {
constexpr int32_t TEXT_HERO_NONE = 411;
constexpr int32_t TEXT_HERO_EXIST = 412;
constexpr int32_t TEXT_STORE_HAS_NUM = 2403;
constexpr int32_t TEXT_STORE_LIMIT = 2404;

const StoreItemData& Item() { return StoreLogic::Instance().storeItemData; }
}  // namespace

void UIBuyItemCtrl::Bind(ViewBinder& b) {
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

void UIBuyItem::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonMax->onClick.Add([this] { OnMaxClick(); });
    if (ctrl->inputCount) ctrl->inputCount->onValueChanged.Add([this](int32_t count) { UpdatePrice(count); });
    UpdateBuyItem();
}

int32_t UIBuyItem::MaxCount() {
    const auto& d = Item();
    const int32_t held = CostLogic::Instance().GetCostNum(d.costInfo.costType, d.costInfo.costParam);
    const int32_t affordable = d.costInfo.costNum != 0 ? held / d.costInfo.costNum : 0;
    int32_t max = std::max(affordable, 1);
    if (d.limitNum) max = std::min(max, d.remainNum);
    return max;
}

void UIBuyItem::UpdateBuyItem() {
    const auto& d = Item();
    const auto& rewards = RewardLogic::Instance();
    const auto& r = d.rewardInfo;
    shopview::SetText(ctrl->textName, rewards.GetRewardName(r.rewardType, r.rewardParam));
    shopview::SetText(ctrl->textDesc, rewards.GetRewardDescription(r.rewardType, r.rewardParam));
    shopview::SetState(ctrl->qualityState, rewards.GetRewardQuality(r.rewardType, r.rewardParam) - 1);
    shopview::SetText(ctrl->textNum, r.rewardNum > 1 ? StringUtils::GetShowedNumber(r.rewardNum) : std::string());
    shopview::LoadInto(ctrl->imageIcon, rewards.GetRewardIcon(r.rewardType, r.rewardParam));
    shopview::LoadInto(ctrl->imageCostIcon, CostLogic::Instance().GetCostIcon(d.costInfo.costType, d.costInfo.costParam));

    const int32_t max = MaxCount();
    if (d.limitNum) {
        const PropStoreItem* row = PropStoreItem::Get(d.storeItemId);
        shopview::SetText(ctrl->textLimit, TextUtils::GetText(TEXT_STORE_LIMIT, {std::to_string(d.remainNum),
                                                                                  std::to_string(row ? row->maxNum : 0)}));
    }
    shopview::Show(ctrl->textLimit, d.limitNum);
    if (ctrl->inputCount) ctrl->inputCount->InitNumberInput(true, max);

    const int32_t has = rewards.GetRewardHasNum(r.rewardType, r.rewardParam);
    if (r.rewardType != ConstReward::REWARD_HERO)
        shopview::SetText(ctrl->textHasNum, TextUtils::GetText(TEXT_STORE_HAS_NUM, {StringUtils::GetShowedNumber(has)}));
    else if (has != 0)
        shopview::SetText(ctrl->textHasNum, TextUtils::GetText(TEXT_HERO_EXIST, {std::to_string(has - 1)}));
    else
        shopview::SetText(ctrl->textHasNum, TextUtils::GetText(TEXT_HERO_NONE));
    UpdatePrice(1);
}

void UIBuyItem::UpdatePrice(int32_t count) {
    const auto& d = Item();
    const int64_t total = static_cast<int64_t>(count) * d.costInfo.costNum;
    shopview::SetText(ctrl->textPrice,
                      shopview::PriceText(total, CostLogic::Instance().GetCostNum(d.costInfo.costType, d.costInfo.costParam)));
}

void UIBuyItem::OnMaxClick() {
    if (ctrl->inputCount) ctrl->inputCount->SetNumber(MaxCount());
}

void UIBuyItem::OnOKClick() {
    const auto& d = Item();
    const int32_t count = ctrl->inputCount ? ctrl->inputCount->Number() : 1;
    // The input never shows less than 1: a sold-out limited item (or a count past what is
    // left) is not sent.
    if (count <= 0 || (d.limitNum && count > d.remainNum)) return;
    const int64_t total = static_cast<int64_t>(d.costInfo.costNum) * count;
    if (total > INT32_MAX) return;  // more than any balance can hold
    if (!CostLogic::Instance().CanCostWithMessage(d.costInfo.costType, d.costInfo.costParam, static_cast<int32_t>(total))) return;
    const int32_t storeItemId = d.storeItemId;
    Close();
    StoreLogic::Instance().BuyItem(storeItemId, count).Forget();
}

}  // namespace game
