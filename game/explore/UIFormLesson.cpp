#include "game/explore/UIFormLesson.h"

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "game/config/PropFormLesson.h"
#include "game/explore/ExploreExternals.h"
#include "game/explore/TrainDataManager.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

int32_t LessonCell::StateOf(int32_t lessonId) {
    const int32_t current = TrainDataManager::Instance().FormLessonId();
    if (lessonId < current) return STATE_PASSED;
    return lessonId == current ? STATE_CURRENT : STATE_LOCKED;
}

void LessonCell::UpdateContent(const LessonItemData& item) {
    if (auto* state = lessonState.Get()) state->SetCurrentState(StateOf(item.id));
    const PropFormLesson* row = PropFormLesson::Get(item.id);
    if (auto* label = textName.Get()) label->SetText("【" + (row ? row->name : std::string()) + "】");
    trainview::ShowScrolls(rewardGridView.Get(), row ? row->scroll : 0);
}

void LessonCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<LessonItemData>::RemapReferences(context);
    lessonState = context.Remap(lessonState);
    textName = context.Remap(textName);
    rewardGridView = context.Remap(rewardGridView);
    reward = context.Remap(reward);
    complete = context.Remap(complete);
    iconLock = context.Remap(iconLock);
    bgNormal = context.Remap(bgNormal);
    bgLock = context.Remap(bgLock);
}

void DecorateViewElement(LessonGridView& grid) {
    trainview::BuildRowGrid<LessonGridView, LessonCell>(grid, [](engine::GameObject& object) {
        auto& cell = trainview::AddRow<LessonCell>(object);
        cell.lessonState = &trainview::AddLooks(object, "lessonState", 3);
        cell.textName = &trainview::AddLabel(object, "textName");
        cell.reward = &object.CreateChild("reward");
        cell.complete = &object.CreateChild("complete");
        cell.iconLock = &object.CreateChild("iconLock").AddComponent<engine::Image>();
        cell.bgNormal = &object.CreateChild("bgNormal").AddComponent<engine::Image>();
        cell.bgLock = &object.CreateChild("bgLock").AddComponent<engine::Image>();
    });
}

void UIFormLesson::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->lessonList->OnCellClicked([this](int32_t index) { OnLessonListCellClicked(index); });
    UpdateFormLesson();
}

void UIFormLesson::UpdateFormLesson() {
    if (!ctrl) return;
    lessonList.clear();
    for (const auto& [id, row] : PropFormLesson::GetData()) lessonList.push_back({1, id});
    std::sort(lessonList.begin(), lessonList.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ctrl->lessonList->UpdateContents(lessonList);
    // Lesson n stands at position n - 1; the current lesson past the last one shows the end.
    const int32_t last = std::max(0, static_cast<int32_t>(lessonList.size()) - 1);
    const int32_t position = std::clamp(TrainDataManager::Instance().FormLessonId() - 1, 0, last);
    ctrl->lessonList->JumpTo(position, Alignment::Middle);
    RedDotDailyChecks::Instance().formLessonDailyCheck.MarkChecked();
}

void UIFormLesson::OnLessonListCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= lessonList.size()) return;
    const int32_t id = lessonList[static_cast<size_t>(index)].id;
    if (id > TrainDataManager::Instance().FormLessonId()) return;
    ExploreExternals::Instance().StartFormLesson(id);
}

engine::Task<void> UIFormLesson::PlayUnblock() {
    if (ctrl && ctrl->lessonList->scrollRect) ctrl->lessonList->scrollRect->SetEnabled(true);
    auto& data = TrainDataManager::Instance();
    data.SetFormLessonId(data.FormLessonId() + 1);
    if (ctrl) ctrl->lessonList->Refresh();
    co_return;
}

UIRect UIFormLesson::GetMaskRect(const std::string& partName) {
    if (!ctrl || partName != "FirstLesson") return {};
    LessonCell* first = ctrl->lessonList->GetCellByIndex(0);
    if (!first) return {};
    if (ctrl->lessonList->scrollRect) ctrl->lessonList->scrollRect->SetEnabled(false);
    return RectOfPart(&first->GetGameObject());
}

UIRect UIFormLesson::GetCircleRect(const std::string& partName) {
    if (!ctrl || partName != "FirstLesson") return {};
    LessonCell* first = ctrl->lessonList->GetCellByIndex(0);
    return first ? RectOfPart(&first->GetGameObject()) : UIRect{};
}

}  // namespace game
