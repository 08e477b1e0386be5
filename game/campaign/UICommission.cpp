/*
 * Shows one held commission, chosen by id, and turns the buttons into calls on the commission and
 * plot logic. The window keeps only the id: Refresh, Accept and GoTo look the state up afresh, so
 * a commission that has gone meanwhile is noticed. A commission change runs Refresh, which redraws
 * the window or closes it. Accepting starts the level's story, and giving up first passes a
 * confirm dialog that may outlive the window.
 */
#include "game/campaign/UICommission.h"

#include "game/campaign/CommissionDataManager.h"
#include "game/campaign/CommissionLogic.h"
#include "game/campaign/PlotLogic.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstPlot.h"
#include "game/config/ConstText.h"
#include "game/config/PropCommission.h"
#include "game/config/PropCommissionLevel.h"
#include "game/config/PropPlot.h"
#include "game/core/Events.h"
#include "game/player/RewardLogic.h"
#include "game/shop/ShopViews.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

void UICommissionCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonAccept, "buttonAccept");
    b(buttonGiveUp, "buttonGiveUp");
    b(buttonGiveUp2, "buttonGiveUp2");
    b(buttonGoTo, "buttonGoTo");
    b(textCommission, "textCommission");
    b(rewardPreview, "rewardPreview");
    b(commissionState, "commissionState");
    b(wnd, "wnd");
    b(tip, "tip");
}

void UICommission::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    if (auto* p = Param<UICommissionParam>()) commissionId = p->commissionId;
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonAccept->onClick.Add([this] { Accept(); });
    ctrl->buttonGiveUp->onClick.Add([this] { GiveUp(); });
    ctrl->buttonGiveUp2->onClick.Add([this] { GiveUp(); });
    ctrl->buttonGoTo->onClick.Add([this] { GoTo(); });
    ctrl->Subscribe(Events::OnCommissionChanged, [this] { Refresh(); });
    // Opened for a commission not held (no parameter): the view stays empty and the window
    // closes at the next change, as it does when its commission goes.
    if (CommissionDataManager::Instance().Find(commissionId)) Refresh();
}

void UICommission::Refresh() {
    const CommissionState* state = CommissionDataManager::Instance().Find(commissionId);
    if (!state) {
        Close();
        return;
    }
    // Checked after the close above, so a change that ends the commission closes the window even
    // without a view.
    if (!ctrl) return;
    const PropCommission* commission = PropCommission::Get(commissionId);
    const PropCommissionLevel* row = CommissionLogic::LevelRow(commissionId, state->level);
    std::string text;
    // Without a config row the text holds the target alone, and without a level row the preview
    // list is empty.
    if (commission) text = commission->name + "\n任务：" + commission->description;
    text += "\n目标：" + CommissionLogic::Instance().GetCommissionCompleteString(commissionId, state->level);
    shopview::SetText(ctrl->textCommission, text);
    shopview::ShowPreview(ctrl->rewardPreview, row ? RewardLogic::Instance().GetRewardPreviewList(row->reward)
                                                   : std::vector<RewardPreviewInfo>{});
    // A state that is neither new nor received falls to 2.
    const int32_t shown = state->state == ConstCommission::COMMISSION_STATE_NEW        ? 0
                          : state->state == ConstCommission::COMMISSION_STATE_RECEIVED ? 1
                                                                                       : 2;
    shopview::SetState(ctrl->commissionState, shown);
}

void UICommission::Accept() {
    const CommissionState* state = CommissionDataManager::Instance().Find(commissionId);
    // The row and the id are read before Close, so nothing after it depends on the window's
    // members. A commission no longer held gives no row, and the press then only closes the
    // window.
    const PropCommissionLevel* row = state ? CommissionLogic::LevelRow(commissionId, state->level) : nullptr;
    const int32_t id = commissionId;
    Close();
    // The acceptance itself follows at the story's end.
    if (row && row->startPlot != 0 && PropPlot::Get(row->startPlot))
        PlotLogic::Instance().StartPlot(ConstPlot::PLOT_MODE_COMMISSION, id, row->startPlot);
}

void UICommission::GiveUp() {
    const int32_t id = commissionId;
    // The window may be gone when the dialog's OK comes: it is looked up again.
    MessageUtils::ShowConfirm(ConstText::TEXT_COMMISSION_GIVE_UP_CONFIRM, [id] {
        // Not awaited: the window closes at once, whatever the outcome of the call.
        CommissionLogic::Instance().GiveUpCommission(id).Forget();
        // The id is compared because the window open by then may show another commission.
        if (auto* window = UIManager::Instance().GetUI<UICommission>(); window && window->commissionId == id)
            window->Close();
    });
}

void UICommission::GoTo() {
    const CommissionState* state = CommissionDataManager::Instance().Find(commissionId);
    // The window stays open here, and without a held commission the press does nothing.
    if (state) CommissionLogic::Instance().CommissionGoto(commissionId, state->level);
}

}  // namespace game
