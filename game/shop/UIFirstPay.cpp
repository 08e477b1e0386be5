/*
 * Draws the reward preview and the state holder once on load and again on each pay event, both
 * through the same update method.
 */
#include "game/shop/UIFirstPay.h"

#include "game/config/ConstJumpUI.h"
#include "game/config/PropActivityPack.h"
#include "game/core/Events.h"
#include "game/player/RewardLogic.h"
#include "game/shop/ActivityLogic.h"
#include "game/shop/PayDataManager.h"
#include "game/ui/JumpUILogic.h"

namespace game {

void UIFirstPay::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonGo->onClick.Add([this] { OnGoClick(); });
    ctrl->buttonReceive->onClick.Add([this] { OnReceiveClick(); });
    ctrl->Subscribe(Events::OnPayChanged, [this] { UpdateFirstPay(); });
    UpdateFirstPay();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
}

void UIFirstPay::UpdateFirstPay() {
    if (!ctrl) return;
    // Without the pack's row the preview stays as it was, but the state is still set.
    if (const PropActivityPack* pack = PropActivityPack::Get(FIRST_PAY_PACK))
        shopview::ShowPreview(ctrl->rewardPreview, RewardLogic::Instance().GetRewardPreviewList(pack->reward));
    shopview::SetState(ctrl->state, PayDataManager::Instance().firstPayState);
}

void UIFirstPay::OnGoClick() {
    Close();
    JumpUILogic::Instance().JumpUI(ConstJumpUI::UI_STORE, STORE_TAB, 0, 0);
}

// Nothing is redrawn here: the claim runs on its own, and the window's look changes only when
// OnPayChanged arrives.
void UIFirstPay::OnReceiveClick() { ActivityLogic::Instance().ReceiveFirstPayReward().Forget(); }

}  // namespace game
