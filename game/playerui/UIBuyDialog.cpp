/*
 * Fills a loaded buy view from one offer and carries the purchase through. Show stores the offer,
 * the view and the close callback and hooks up the buttons; from then on a change of the count
 * input goes through UpdatePrice, and OK goes through OnOKClick, which tests reward, count, limit,
 * total and balance before it closes and buys. The handlers capture `this`, so the dialog object
 * has to live as long as they can fire.
 */
#include "game/playerui/UIBuyDialog.h"

#include <vector>

#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/core/ResourceUtils.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"
#include "game/playerui/PriceText.h"

namespace game {

void UIBuyDialogCtrl::Bind(ViewBinder& b) {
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

namespace {
void LoadIcon(engine::Image* image, std::string address) {
    ResourceUtils::LoadImage(std::move(address), std::vector<engine::Image*>{image}).Forget();
}

// How many of the reward the player holds; a hero says whether it is owned and its
// constellation.
std::string HeldText(const RewardInfo& reward) {
    const int32_t held = RewardLogic::Instance().GetRewardHasNum(reward.rewardType, reward.rewardParam);
    if (reward.rewardType != ConstReward::REWARD_HERO)
        return TextUtils::GetText(ConstText::TEXT_STORE_HAS_NUM, StringUtils::GetShowedNumber(held));
    // The number held is one more than the constellation: held 1 shows 0, held 3 shows 2.
    if (held != 0) return TextUtils::GetText(ConstText::TEXT_HERO_EXIST, held - 1);
    return TextUtils::GetText(ConstText::TEXT_HERO_NONE);
}
}  // namespace

void BuyDialog::Show(UIBuyDialogCtrl& shownView, BuyOffer shown, std::function<void()> closeWindow) {
    view = engine::Ref<UIBuyDialogCtrl>(shownView);
    offer = std::move(shown);
    close = std::move(closeWindow);
    UIBuyDialogCtrl& v = shownView;
    v.buttonClose->onClick.Add([this] { close(); });
    v.buttonOK->onClick.Add([this] { OnOKClick(); });
    v.buttonMax->onClick.Add([this] {
        if (view) view->inputCount->SetNumber(offer.maxCount);
    });
    v.inputCount->onValueChanged.Add([this](int32_t count) { UpdatePrice(count); });

    if (offer.reward) {
        const RewardInfo& r = *offer.reward;
        const auto& rewards = RewardLogic::Instance();
        v.textName->SetText(rewards.GetRewardName(r.rewardType, r.rewardParam));
        v.textDesc->SetText(rewards.GetRewardDescription(r.rewardType, r.rewardParam));
        // Qualities count from 1 and states from 0, so quality 1 selects state 0.
        v.qualityState->SetCurrentState(rewards.GetRewardQuality(r.rewardType, r.rewardParam) - 1);
        // A single unit shows no number; only 2 and up do.
        v.textNum->SetText(r.rewardNum > 1 ? StringUtils::GetShowedNumber(r.rewardNum) : std::string());
        LoadIcon(v.imageIcon, rewards.GetRewardIcon(r.rewardType, r.rewardParam));
        LoadIcon(v.imageCostIcon, CostLogic::Instance().GetCostIcon(offer.unitCost.costType, offer.unitCost.costParam));
        v.textHasNum->SetText(HeldText(r));
    }
    if (offer.limit)
        v.textLimit->SetText(TextUtils::GetText(ConstText::TEXT_STORE_LIMIT, offer.limit->left, offer.limit->of));
    // Set either way, so the label's state in the template does not matter.
    v.textLimit->GetGameObject().SetActive(offer.limit.has_value());
    v.inputCount->InitNumberInput(true, offer.maxCount);
    // Writes the first price directly, for a count of 1, so it does not depend on the input
    // reporting its starting value.
    UpdatePrice(1);
}

int32_t BuyDialog::Count() const { return view ? view->inputCount->Number() : 1; }

void BuyDialog::UpdatePrice(int32_t count) {
    if (!view || !offer.reward) return;
    const CostInfo& cost = offer.unitCost;
    // Widened before the multiplication: 50,000 each times 50,000 is 2,500,000,000, past the
    // 32-bit limit of 2,147,483,647.
    view->textPrice->SetText(
        PriceText(int64_t{cost.costNum} * count, CostLogic::Instance().GetCostNum(cost.costType, cost.costParam)));
}

void BuyDialog::OnOKClick() {
    if (!offer.reward || !offer.buy) return;
    const int32_t count = Count();
    // The input never shows less than 1: a sold-out offer (or a count past what is left) is
    // not sent.
    if (count <= 0 || (offer.limit && count > offer.limit->left)) return;
    const CostInfo cost = offer.unitCost;
    const int64_t total = int64_t{cost.costNum} * count;
    if (total > INT32_MAX) return;  // more than any balance can hold
    // The range test above makes the cast lossless. On a shortage the dialog stays open, as
    // close() has not run yet.
    if (!CostLogic::Instance().CanCostWithMessage(cost.costType, cost.costParam, static_cast<int32_t>(total))) return;
    // Closing may end the window and this dialog with it.
    const auto buy = offer.buy;
    close();
    // Runs on the local copies only, since the members may be gone after close().
    buy(count);
}

}  // namespace game
