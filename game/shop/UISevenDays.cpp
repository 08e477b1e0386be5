/*
 * Fills the day cells from the reward table and the activity state, on load and after each
 * activity change. A claim goes from the cell straight to the activity logic, and the window
 * redraws only through the event.
 */
#include "game/shop/UISevenDays.h"

#include <string>

#include "game/config/PropSevenDays.h"
#include "game/core/Events.h"
#include "game/shop/ActivityLogic.h"

namespace game {

void UISevenDaysCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    for (size_t i = 0; i < days.size(); ++i) b(days[i], "day" + std::to_string(i + 1));
}

void SevenLoginReward::UpdateContent(int32_t shownDay) {
    day = shownDay;
    // A day without a table row keeps the reward shown before, while its state below is still
    // updated.
    if (const PropSevenDays* row = PropSevenDays::Get(day); row && cell)
        cell->UpdateContent(RewardInfo::ValueOf(row->rewardType, row->rewardParam, row->rewardNum));
    shownState = ActivityLogic::Instance().DayState(day);
    shopview::SetState(state, shownState);
}

void SevenLoginReward::OnButtonReceiveClick() {
    // Only a reached day that waits is claimed; a locked or received day's button does nothing.
    if (ActivityLogic::Instance().DayState(day) != 1) return;
    ActivityLogic::Instance().ReceiveFirstLoginReward(day).Forget();
}

void UISevenDays::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->Subscribe(Events::OnActivityChanged, [this] { UpdateSevenDays(); });
    for (auto* cell : ctrl->days)
        if (cell && cell->buttonReceive) cell->buttonReceive->onClick.Add([cell] { cell->OnButtonReceiveClick(); });
    UpdateSevenDays();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
}

void UISevenDays::UpdateSevenDays() {
    if (!ctrl) return;
    int32_t day = 1;
    // The day advances only for cells that exist: if the third were null, the fourth would show
    // day 3.
    for (auto* cell : ctrl->days)
        if (cell) cell->UpdateContent(day++);
}

}  // namespace game
