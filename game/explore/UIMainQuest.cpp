/*
 * Shows the main quest with its rewards and offers the go-to and the claim, and runs a toast that
 * closes itself. Both windows read the quest afresh from QuestDataManager and its texts from
 * PropQuest, keeping no copy. The panel redraws on each OnQuestChanged, whereas the toast is
 * filled once on loading and then waits for its timer.
 */
#include "game/explore/UIMainQuest.h"

#include "engine/core/Scheduler.h"
#include "game/config/PropQuest.h"
#include "game/core/Events.h"
#include "game/explore/QuestDataManager.h"
#include "game/explore/QuestLogic.h"
#include "game/ui/GuidePort.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int32_t kGuideSignalUi = 4;
// The circle highlights are drawn a little larger than their object.
constexpr float kCircleGrow = 50;

// Null both when there is no main quest and when its id has no table row, so callers need one test
// only.
const PropQuest* MainQuestRow() {
    const Quest* quest = QuestDataManager::Instance().GetMainQuest();
    return quest ? PropQuest::Get(quest->questId) : nullptr;
}

}  // namespace

void UIMainQuest::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonGo->onClick.Add([this] { OnGoClick(); });
    ctrl->buttonComplete->onClick.Add([this] { OnCompleteClick(); });
    ctrl->Subscribe(Events::OnQuestChanged, [this] { UpdateQuest(); });
    UpdateQuest();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
}

void UIMainQuest::UpdateQuest() {
    if (!ctrl) return;
    const Quest* quest = QuestDataManager::Instance().GetMainQuest();
    // A quest whose id has no table row counts as no quest: the panel stays as it was.
    const PropQuest* row = quest ? PropQuest::Get(quest->questId) : nullptr;
    if (!row) return;
    shopview::SetText(ctrl->textQuest,
                      row->name + "\n任务：" + row->desc + "\n目标：" + QuestLogic::GetQuestTargetString(*row));
    std::vector<RewardPreviewInfo> rewards;
    for (size_t i = 0; i < row->rewardType.size(); ++i) {
        // The three lists are parallel; a short list stops the rewards rather than reading past it.
        if (i >= row->rewardParam.size() || i >= row->rewardNum.size()) break;
        rewards.push_back(RewardPreviewInfo::ValueOf(row->rewardType[i], row->rewardParam[i], row->rewardNum[i]));
    }
    shopview::ShowPreview(ctrl->rewardPreview, std::move(rewards));
    // The quest's state is used directly as the index of the look.
    shopview::SetState(ctrl->questState, quest->state);
}

void UIMainQuest::OnGoClick() {
    Close();
    QuestLogic::Instance().QuestGoTo();
}

// The claim is started and not awaited, so the guide is signalled before its result is known, and
// even when there is no main quest. The panel isn't redrawn here; that is left to OnQuestChanged.
void UIMainQuest::OnCompleteClick() {
    if (const Quest* quest = QuestDataManager::Instance().GetMainQuest())
        QuestLogic::Instance().CompleteQuest(quest->questId).Forget();
    GuidePort::Get().CheckNextStep(kGuideSignalUi, std::string("UIMainQuest,Receive"));
}

// "Window" is answered only here and "Tip" only by the circle query; another name gives the empty
// rectangle.
UIRect UIMainQuest::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Go") return RectOfPart(&ctrl->buttonGo->GetGameObject());
    if (partName == "Complete") return RectOfPart(&ctrl->buttonComplete->GetGameObject());
    if (partName == "Window") return RectOfPart(ctrl->wnd);
    return {};
}

UIRect UIMainQuest::GetCircleRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Go") return RectOfPart(&ctrl->buttonGo->GetGameObject(), 0, kCircleGrow);
    if (partName == "Complete") return RectOfPart(&ctrl->buttonComplete->GetGameObject(), 0, kCircleGrow);
    if (partName == "Tip") return RectOfPart(ctrl->tip, -kCircleGrow, kCircleGrow);
    return {};
}

void UIQuestComplete::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonOpenQuest->onClick.Add([] {});
    UpdateQuest();
}

void UIQuestComplete::UpdateQuest() {
    if (!ctrl) return;
    if (const PropQuest* row = MainQuestRow()) {
        shopview::SetText(ctrl->textCompleteCondition, QuestLogic::GetQuestTargetString(*row));
        // Only the first reward is shown, and index 0 is read from three separate lists, so each
        // must be non-empty.
        if (ctrl->rewardCell && !row->rewardType.empty() && !row->rewardParam.empty() && !row->rewardNum.empty())
            ctrl->rewardCell->UpdateContent(RewardInfo::ValueOf(row->rewardType[0], row->rewardParam[0], row->rewardNum[0]));
    }
    // Outside the quest test, so a toast without a quest closes too. Each call starts another
    // timer.
    DelayClose(ctrl->LifetimeToken()).Forget();
}

// Static, with the token passed by value: the wait touches no window object and may outlast the
// one that started it. As the close goes by name, the token is what ties it to the right view.
engine::Task<void> UIQuestComplete::DelayClose(engine::CancelToken viewLifetime) {
    co_await engine::Delay(SHOW_MS, viewLifetime);
    // A toast closed and reopened meanwhile has a new view and its own timer.
    if (viewLifetime.IsCancellationRequested()) co_return;
    UIManager::Instance().CloseUI("UIQuestComplete");
}

}  // namespace game
