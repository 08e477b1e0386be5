#include "game/shop/AchievementTaskCell.h"

#include <algorithm>

#include "game/config/PropAchievementRecord.h"
#include "game/config/PropAchievementTask.h"
#include "game/config/PropAchievementTaskLevel.h"
#include "game/player/RewardLogic.h"
#include "game/shop/AchievementLogic.h"
#include "game/shop/TaskLogic.h"

namespace game {

void AchievementTaskCell::Bind(ViewBinder& b) {
    b(button, "button");
    b(state, "state");
    b(textCond, "textCond");
    b(buttonReceive, "buttonReceive");
    b(imageProgress, "imageProgress");
    b(textProgress, "textProgress");
    b(rewardList, "rewardList");
}

void AchievementTaskCell::UpdateContent(const AchievementTaskItem& item) {
    if (!wired && buttonReceive) {
        wired = true;
        buttonReceive->onClick.Add([self = engine::Ref<AchievementTaskCell>(this)] {
            if (self) self->OnReceiveClick();
        });
    }
    taskItem = item;
    const PropAchievementTask* task = PropAchievementTask::Get(item.taskId);
    const PropAchievementRecord* record = task ? PropAchievementRecord::Get(task->recordId) : nullptr;
    const PropAchievementTaskLevel* level = PropAchievementTaskLevel::Get(item.taskId, item.level);
    const int64_t target = level ? level->value : 0;
    const int64_t value = task ? AchievementDataManager::Instance().GetAchievementValue(task->recordId) : 0;
    shownState = item.complete ? 2 : value >= target ? 1 : 0;
    shopview::SetState(state, shownState);
    if (level) shopview::ShowPreview(rewardList, RewardLogic::Instance().GetRewardPreviewList(level->reward));
    if (record)
        shopview::SetText(textCond, TaskLogic::Instance().GetCondString(record->condDesc, record->cond,
                                                                        static_cast<int32_t>(target), record->paramList));
    const float fill = target > 0 ? static_cast<float>(value) / static_cast<float>(target) : 1.0f;
    if (imageProgress) imageProgress->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    shopview::SetText(textProgress, std::to_string(value) + "/" + std::to_string(target));
}

void AchievementTaskCell::OnReceiveClick() {
    AchievementLogic::Instance().CompleteAchievementTask(taskItem.taskId).Forget();
}

void AchievementTaskGridView::UpdateContents(std::vector<AchievementTaskItem> shown) {
    items = std::move(shown);
    Show(static_cast<int32_t>(items.size()),
         [this](AchievementTaskCell& cell, int32_t i) { cell.UpdateContent(items[static_cast<size_t>(i)]); });
}

}  // namespace game
