/*
 * Fills the quest window from the commission and achievement data and redraws each half when its
 * own events fire. Loading wires the buttons, tabs, events and flowers first and then runs both
 * updates once, so the window is complete before any event arrives. Each update copies the current
 * data into the window's own list, sorts the copy and hands it to the grid. A claim button merely
 * sends its request; the looks follow from later change events.
 */
#include "game/explore/UIQuestList.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/campaign/CommissionLogic.h"
#include "game/config/ConstCommission.h"
#include "game/core/Events.h"
#include "game/shop/AchievementDataManager.h"
#include "game/shop/AchievementLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/RedDotRoot.h"

namespace game {

namespace {

// The share of the bar the first finished commission fills.
constexpr float kFirstCommissionFill = 0.32f;
// At this activeness the two straight parts of the bar meet; the second part runs from here to
// kFullActiveness.
constexpr int32_t kFirstCommissionActiveness = 25;
constexpr int32_t kFullActiveness = 100;
// From this much on every flower is claimable (the tiers of 20 would give six).
constexpr int32_t kAllFlowersActiveness = 120;

}  // namespace

void UIQuestListCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(commissionList, "commissionList");
    b(achievementTaskList, "achievementTaskList");
    b(tabState, "tabState");
    b(tabGroup, "tabGroup");
    b(imageProgress, "imageProgress");
    b(flowers, "flowers");
    b(redDotAchievementTask, "redDotAchievementTask");
    b(redDotCommission, "redDotCommission");
    b(buttonCompleteAll, "buttonCompleteAll");
    // The selected tab's index is used directly as the state number, so both must have the same
    // number of entries.
    BuildStates(b, tabState, 2);
    BuildTabs(b, tabGroup, 2);
}

void UIQuestList::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIQuestListCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { Close(); });
    view.buttonCompleteAll->onClick.Add([] { AchievementLogic::Instance().CompleteAllAchievementTask().Forget(); });
    view.tabGroup->onSelectedChanged.Add([this](int32_t index) {
        if (ctrl && ctrl->tabState) ctrl->tabState->SetCurrentState(index);
    });
    view.Subscribe(Events::OnCommissionChanged, [this] { UpdateCommission(); });
    // Either event rebuilds the whole achievement half, since both the progress and the tasks
    // decide the order and the complete-all button.
    view.Subscribe(Events::OnAchievementValueChanged, [this] { UpdateAchievementTask(); });
    view.Subscribe(Events::OnAchievementTaskChanged, [this] { UpdateAchievementTask(); });
    size_t next = 0;
    for (engine::GameObject* child : view.flowers->Children()) {
        // Children beyond the fifth are ignored; with fewer, the remaining entries stay null and
        // UpdateCommission skips them.
        if (next == flowers.size()) break;
        Flower& flower = flowers[next++];
        flower.look = child->GetComponent<CompositeStateHolder>();
        flower.button = child->GetComponentInChildren<engine::Button>(true);
        // Whichever flower: the request takes every tier that is due.
        if (flower.button) flower.button->onClick.Add([] { CommissionLogic::Instance().TakeDailyActiveReward().Forget(); });
    }
    // The list opens on its first tab, shown selected, unless the template chose another.
    if (view.tabGroup->SelectedIndex() < 0) view.tabGroup->SetSelectedIndex(0);
    // Set directly, because a selection the template already made raises no change for the handler
    // above to pass on.
    view.tabState->SetCurrentState(view.tabGroup->SelectedIndex());
    UpdateCommission();
    UpdateAchievementTask();
    if (view.redDotAchievementTask)
        view.redDotAchievementTask->Bind(RedDotRoot::Instance().Path("Home/QuestList/AchievementTask"));
    if (view.redDotCommission) view.redDotCommission->Bind(RedDotRoot::Instance().Path("Home/QuestList/Commission"));
}

// The checks run in this order on purpose: a finished commission stays last even though its value
// has reached the target, and one at its target ranks 0 whatever its other state.
int32_t UIQuestList::GetOrderOf(const CommissionState& commission) {
    if (commission.state == ConstCommission::COMMISSION_STATE_COMPLETED) return 3;
    if (commission.value < CommissionLogic::Instance().GetCommissionCompleteValue(commission.commissionId, commission.level))
        return commission.state == ConstCommission::COMMISSION_STATE_RECEIVED ? 2 : 1;
    return 0;
}

// Two straight parts with different slopes: 10 gives 0.32 × 10/25 = 0.128, and 55 gives 0.32 +
// 0.68 × 30/75 = 0.592. At 25 both yield 0.32, so the bar does not jump. The clamps hold negative
// values at 0 and anything over 100 at a full bar.
float UIQuestList::ActivenessFill(int32_t activeness) {
    if (activeness < kFirstCommissionActiveness) {
        const float t = std::clamp(static_cast<float>(activeness) / kFirstCommissionActiveness, 0.0f, 1.0f);
        return kFirstCommissionFill * t;
    }
    const float t = std::clamp(static_cast<float>(activeness - kFirstCommissionActiveness) /
                                   (kFullActiveness - kFirstCommissionActiveness),
                               0.0f, 1.0f);
    return kFirstCommissionFill + (1 - kFirstCommissionFill) * t;
}

int32_t UIQuestList::ClaimableFlowers(int32_t activeness) {
    // Keeps the result within the five flowers: 119 / 20 is 5 by itself, but 120 / 20 would be 6.
    // Below that, 45 gives 2 and a negative value gives 0.
    if (activeness >= kAllFlowersActiveness) return FLOWER_COUNT;
    return std::max(0, activeness / CommissionDataManager::ACTIVENESS_PER_TIER);
}

void UIQuestList::UpdateCommission() {
    if (!ctrl) return;
    const auto& data = CommissionDataManager::Instance();
    commissionList.clear();
    for (const auto& [id, state] : data.commissionStates) commissionList.push_back(state);
    // Equal ranks go by id, so the order does not depend on how the data is stored and rows do not
    // swap places between updates.
    std::stable_sort(commissionList.begin(), commissionList.end(), [](const CommissionState& a, const CommissionState& b) {
        const int32_t oa = GetOrderOf(a), ob = GetOrderOf(b);
        return oa != ob ? oa < ob : a.commissionId < b.commissionId;
    });
    ctrl->commissionList->UpdateContents(commissionList);
    if (ctrl->imageProgress) ctrl->imageProgress->SetFillAmount(ActivenessFill(data.activeness));
    const int32_t claimable = ClaimableFlowers(data.activeness);
    for (int32_t i = 0; i < FLOWER_COUNT; ++i) {
        const Flower& flower = flowers[static_cast<size_t>(i)];
        // Received is tested first, since a claimed tier is also within the claimable count. With
        // activeness 45 and receiveLevel 1, flower 0 is received, flower 1 claimable and flowers 2
        // to 4 locked; only flower 1 can be pressed.
        const int32_t look = i < data.receiveLevel ? FLOWER_RECEIVED
                             : i < claimable       ? FLOWER_CLAIMABLE
                                                   : FLOWER_LOCKED;
        if (flower.look) flower.look->SetCurrentState(look);
        if (flower.button) flower.button->SetInteractable(look == FLOWER_CLAIMABLE);
    }
}

void UIQuestList::SortAchievementItems(std::vector<AchievementTaskItem>& items) {
    // A later key counts only when the earlier ones tie: open task 9 with its condition met comes
    // before open task 2 without it, and both before completed task 1.
    std::stable_sort(items.begin(), items.end(), [](const AchievementTaskItem& a, const AchievementTaskItem& b) {
        if (a.complete != b.complete) return !a.complete;
        if (a.condComplete != b.condComplete) return a.condComplete;
        if (a.taskId != b.taskId) return a.taskId < b.taskId;
        return a.level < b.level;
    });
}

void UIQuestList::UpdateAchievementTask() {
    if (!ctrl) return;
    achievementTaskList = AchievementDataManager::Instance().BuildTaskItems();
    SortAchievementItems(achievementTaskList);
    AchievementTaskGridView& list = *ctrl->achievementTaskList;
    list.UpdateContents(achievementTaskList);
    // Complete-all is shown while at least one item has its condition met; an empty list hides it.
    const bool any = std::any_of(achievementTaskList.begin(), achievementTaskList.end(),
                                 [](const AchievementTaskItem& item) { return item.condComplete; });
    SetShown(ctrl->buttonCompleteAll, any);
}

}  // namespace game
