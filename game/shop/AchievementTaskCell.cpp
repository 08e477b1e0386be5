/*
 * Shows one achievement row and sends its claim. The grid hands over an item, and the cell looks
 * up the config rows for its task, record and level, then reads the live counter to choose the
 * state, bar and text. A click goes to AchievementLogic with the task id of the item shown last.
 */
#include "game/shop/AchievementTaskCell.h"

#include <algorithm>

#include "game/config/PropAchievementRecord.h"
#include "game/config/PropAchievementTask.h"
#include "game/config/PropAchievementTaskLevel.h"
#include "game/player/RewardLogic.h"
#include "game/shop/AchievementLogic.h"
#include "game/shop/TaskLogic.h"
#include "game/ui/BuiltLists.h"

namespace game {

void AchievementTaskCell::Bind(ViewBinder& b) {
    b(state, "state");
    b(textCond, "textCond");
    b(buttonReceive, "buttonReceive");
    b(imageProgress, "imageProgress");
    b(textProgress, "textProgress");
    b(rewardList, "rewardList");
}

void AchievementTaskCell::Initialize() {
    BoundGridCell<AchievementTaskItem>::Initialize();
    // The handler is added once here, not in UpdateContent, where each refresh would add another
    // and one click would run several times.
    if (buttonReceive)
        buttonReceive->onClick.Add([self = engine::Ref<AchievementTaskCell>(this)] {
            if (self) self->OnReceiveClick();
        });
}

void AchievementTaskCell::UpdateContent(const AchievementTaskItem& item) {
    // Kept because the click comes later and needs the task id of the row shown now.
    taskItem = item;
    const PropAchievementTask* task = PropAchievementTask::Get(item.taskId);
    const PropAchievementRecord* record = task ? PropAchievementRecord::Get(task->recordId) : nullptr;
    const PropAchievementTaskLevel* level = PropAchievementTaskLevel::Get(item.taskId, item.level);
    // Without a level row the target is 0; the bar below tests for that before it divides.
    const int64_t target = level ? level->value : 0;
    const int64_t value = task ? AchievementDataManager::Instance().GetAchievementValue(task->recordId) : 0;
    // Claimed is tested first, since a claimed level's counter normally meets its target too. The
    // counter is read afresh here, so the item's own condComplete isn't used. With a target of 4,
    // a value of 3 gives state 0 and 4 gives state 1.
    shownState = item.complete     ? 2
                 : value >= target ? 1
                                   : 0;
    shopview::SetState(state, shownState);
    if (level) shopview::ShowPreview(rewardList, RewardLogic::Instance().GetRewardPreviewList(level->reward));
    if (record)
        shopview::SetText(textCond, TaskLogic::Instance().GetCondString(record->condDesc, record->cond,
                                                                        static_cast<int32_t>(target), record->paramList));
    const float fill = target > 0 ? static_cast<float>(value) / static_cast<float>(target) : 1.0f;
    // Clamped because the counter may run past the target: 3 of 4 fills 0.75, and 6 of 4 would be
    // 1.5 but shows as 1.
    if (imageProgress) imageProgress->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    // A counter past its target reads as the target reached ("4/4"): a stage counter passed
    // by later stages is no count of more than was asked.
    shopview::SetText(textProgress, std::to_string(std::min(value, target)) + "/" + std::to_string(target));
}

void DecorateViewElement(AchievementTaskGridView& grid) {
    auto built = ViewBinder::Builder(grid.GetGameObject());
    BuildGrid<AchievementTaskCell>(built, &grid, {1100, 900}, {1080, 300});
}

void AchievementTaskCell::OnReceiveClick() {
    // Not awaited, as the row has nothing to do with the reply. Only the task is named, not the
    // level, and AchievementLogic ignores repeated clicks while a claim is pending.
    AchievementLogic::Instance().CompleteAchievementTask(taskItem.taskId).Forget();
}

}  // namespace game
