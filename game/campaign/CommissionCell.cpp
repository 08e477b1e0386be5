/*
 * Shows one side commission as a list cell and passes its buttons on to CommissionLogic.
 * Initialize attaches the handlers, and UpdateContent then stores a copy of the state it is given
 * and redraws from it. The handlers read that stored copy when clicked, so a cell given another
 * commission acts on the new one without being wired again.
 */
#include "game/campaign/CommissionCell.h"

#include <algorithm>
#include <string>

#include "game/campaign/CommissionLogic.h"
#include "game/config/ConstCommission.h"
#include "game/config/ConstText.h"
#include "game/shop/ShopViews.h"
#include "game/ui/MessageUtils.h"

namespace game {

void CommissionCell::Bind(ViewBinder& b) {
    b(commissionState, "commissionState");
    b(textActiveness, "textActiveness");
    b(textCond, "textCond");
    b(buttonGo, "buttonGo");
    b(buttonReceive, "buttonReceive");
    b(buttonGiveUp, "buttonGiveUp");
    b(imageProgress, "imageProgress");
    b(textProgress, "textProgress");
}

// Meant to run once per cell: the handlers are added without clearing earlier ones, so a second
// run would make each click act twice.
void CommissionCell::Initialize() {
    BoundCell::Initialize();
    // Go and receive share this handler; only the commission's id is passed, so CommissionLogic
    // has to tell the two cases apart.
    auto go = [self = engine::Ref<CommissionCell>(this)] {
        if (self) CommissionLogic::Instance().CommissionGo(false, self->commission.commissionId);
    };
    if (buttonGo) buttonGo->onClick.Add(go);
    if (buttonReceive) buttonReceive->onClick.Add(go);
    if (buttonGiveUp)
        buttonGiveUp->onClick.Add([self = engine::Ref<CommissionCell>(this)] {
            if (!self) return;
            // The id is copied before the dialog opens, so confirming gives up the commission that
            // was shown at the click even if the cell has been refilled since.
            const int32_t id = self->commission.commissionId;
            MessageUtils::ShowConfirm(ConstText::TEXT_COMMISSION_GIVE_UP_CONFIRM,
                                      [id] { CommissionLogic::Instance().GiveUpCommission(id).Forget(); });
        });
}

void CommissionCell::UpdateContent(const CommissionState& state) {
    commission = state;
    const int64_t target = CommissionLogic::Instance().GetCommissionCompleteValue(state.commissionId, state.level);
    int64_t value = state.value;
    // Completed is tested first and shows a full count whatever value is stored. With a target of
    // 10, a received commission at 4 gives state 1 and "4/10"; at 12 it gives state 2 and "10/10".
    if (state.state == ConstCommission::COMMISSION_STATE_COMPLETED) {
        shownState = 3;
        value = target;
    } else if (value >= target) {
        shownState = 2;
    } else {
        shownState = state.state == ConstCommission::COMMISSION_STATE_RECEIVED ? 1 : 0;
    }
    shopview::SetState(commissionState, shownState);
    shopview::SetText(textActiveness, "25");
    shopview::SetText(textCond, CommissionLogic::Instance().GetCommissionCompleteString(state.commissionId, state.level));
    const int64_t shown = std::min(value, target);
    // A target of 0 is met from the start: the bar is full.
    const float fill = target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0f;
    // `shown` is already capped at the target, so the clamp matters only for a negative value.
    if (imageProgress) imageProgress->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    shopview::SetText(textProgress, std::to_string(shown) + "/" + std::to_string(target));
}

void DecorateViewElement(CommissionGridView& grid) {
    BuildCellGrid<CommissionGridView, CommissionCell>(
        grid.GetGameObject(), grid,
        [](engine::GameObject& object) {
            auto& cell = AddCellFrame<CommissionCell>(object, {1000, 200});
            shopview::BuildSubView(cell);
        },
        {1000, 800});
}

}  // namespace game
