/*
 * Lists the form lessons, starts the battle of a tapped one and plays the unlocking of the next.
 * How a row looks is not stored: it is derived from a single progress number in TrainDataManager,
 * so a change of progress shows once the rows are refreshed. UpdateFormLesson builds the sorted
 * list and centres it on the current lesson, while PlayUnblock animates two rows by hand, raises
 * the progress and then refreshes. Both rely on ids running 1, 2, 3 without gaps, because a
 * lesson's position is taken as its id minus one.
 */
#include "game/explore/UIFormLesson.h"

#include <algorithm>

#include "engine/anim/SceneTweens.h"
#include "engine/core/ScopeExit.h"
#include "engine/ui/ScrollRect.h"
#include "game/config/PropFormLesson.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/TrainDataManager.h"
#include "game/ui/RedDotDailyCheck.h"
#include "game/ui/ViewWait.h"

namespace game {

namespace {

// The seconds drive the tweens and the milliseconds the waits that cover them, so each pair has to
// change together: 0.5 s with 500 ms, 0.2 s with 200 ms.
constexpr float kStepSeconds = 0.5f;
constexpr int64_t kStepMs = 500;
constexpr float kScrollSeconds = 0.2f;
constexpr int64_t kScrollMs = 200;
constexpr float kDropSeconds = 0.3f;
constexpr int64_t kSettleMs = 10;
constexpr float kMarkScale = 1.5f;
constexpr float kLockDrop = 300;
constexpr float kShakeStrength = 20;
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 90;

}  // namespace

// With the progress at 5, lesson 4 is passed, 5 is current and 6 is locked. Once the progress is
// past the last id, every row is passed.
int32_t LessonCell::StateOf(int32_t lessonId) {
    const int32_t current = TrainDataManager::Instance().FormLessonId();
    if (lessonId < current) return STATE_PASSED;
    return lessonId == current ? STATE_CURRENT : STATE_LOCKED;
}

// The state depends on the id alone, so a lesson without a table row still gets one, with empty
// brackets for its name and 0 scrolls.
void LessonCell::UpdateContent(const LessonItemData& item) {
    if (auto* state = lessonState.Get()) state->SetCurrentState(StateOf(item.id));
    const PropFormLesson* row = PropFormLesson::Get(item.id);
    if (auto* label = textName.Get()) label->SetText("【" + (row ? row->name : std::string()) + "】");
    trainview::ShowScrolls(rewardGridView.Get(), row ? row->scroll : 0);
}

void LessonCell::Bind(ViewBinder& b) {
    b(lessonState, "lessonState");
    b(textName, "textName");
    b(rewardGridView, "rewardGridView");
    b(reward, "reward");
    b(complete, "complete");
    b(iconLock, "iconLock");
    b(bgNormal, "bgNormal");
    b(bgLock, "bgLock");
}

void DecorateViewElement(LessonGridView& grid) {
    // The child names repeat those in LessonCell::Bind, and the three looks match the STATE_
    // constants 0 to 2.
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
    // Clicks and jumps use list positions, so the rows must ascend by id whatever order the table
    // yields.
    std::sort(lessonList.begin(), lessonList.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    ctrl->lessonList->UpdateContents(lessonList);
    // Lesson n stands at position n - 1; the current lesson past the last one shows the end.
    const int32_t last = std::max(0, static_cast<int32_t>(lessonList.size()) - 1);
    // With 10 lessons, progress 4 gives position 3 and progress 11 gives 10, clamped to 9. An
    // empty list has last = 0, which keeps the clamp's bounds valid.
    const int32_t position = std::clamp(TrainDataManager::Instance().FormLessonId() - 1, 0, last);
    ctrl->lessonList->JumpTo(position, Alignment::Middle);
    RedDotDailyChecks::Instance().formLessonDailyCheck.MarkChecked();
}

void UIFormLesson::OnLessonListCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= lessonList.size()) return;
    const int32_t id = lessonList[static_cast<size_t>(index)].id;
    // Tests the progress itself rather than the row's look, so a row still being animated follows
    // the same rule.
    if (id > TrainDataManager::Instance().FormLessonId()) return;
    ExploreBattlePort::Get().StartFormLesson(id);
}

// Runs in steps separated by waits. Views are held as Refs and tested again after a wait, since a
// row may be gone by then; a cancelled wait ends the coroutine, and the scope exit below still
// raises the progress without ever lowering it.
engine::Task<void> UIFormLesson::PlayUnblock() {
    auto self = shared_from_this();
    if (!ctrl) co_return;
    LessonGridView& list = *ctrl->lessonList;
    const engine::CancelToken alive = ctrl->LifetimeToken();
    // GetMaskRect switches scrolling off for the tutorial; it has to be on again before the list
    // moves to the next lesson.
    if (list.scrollRect && !list.scrollRect->IsEnabled()) list.scrollRect->SetEnabled(true);
    auto& data = TrainDataManager::Instance();
    const int32_t current = data.FormLessonId();
    // The next lesson opens however the animation ends (a view closed halfway included).
    engine::ScopeExit open{[&data, current] { data.SetFormLessonId(std::max(data.FormLessonId(), current + 1)); }};
    // Lesson n stands at position n − 1.
    engine::Ref<LessonCell> passed(list.GetCellByIndex(current - 1));
    // Without a row for the passed lesson the animation is skipped, and the scope exit alone opens
    // the next one.
    if (!passed) co_return;
    // The passed lesson: its reward fades, its name settles, the passed mark comes in.
    trainview::SwitchLooks(passed->lessonState.Get(), false);
    // Remembers what was faded so that the same graphics can be made opaque again afterwards.
    std::vector<engine::Ref<engine::Graphic>> faded;
    if (engine::GameObject* reward = passed->reward.Get()) {
        for (engine::Image* image : reward->GetComponentsInChildren<engine::Image>())
            if (image->GetSprite()) faded.emplace_back(image);
        for (engine::Label* text : reward->GetComponentsInChildren<engine::Label>()) faded.emplace_back(text);
    }
    for (auto& graphic : faded)
        if (graphic) trainview::Fade(*graphic, 0, kStepSeconds);
    if (engine::Label* name = passed->textName.Get()) engine::TweenLocalMoveY(name->GetTransform(), 0, kStepSeconds);
    if (!co_await DelayWhileAlive(kStepMs, alive)) co_return;
    if (engine::GameObject* mark = passed ? passed->complete.Get() : nullptr) {
        // The mark is made transparent and enlarged while still inactive, so it doesn't flash at
        // full strength when activated. It then shrinks from 1.5 to 1 as it fades in.
        for (engine::Image* image : mark->GetComponentsInChildren<engine::Image>(true)) trainview::SetWhite(*image, 0);
        mark->GetTransform().SetLocalScale({kMarkScale, kMarkScale, 1});
        mark->SetActive(true);
        for (engine::Image* image : mark->GetComponentsInChildren<engine::Image>()) trainview::Fade(*image, 1, kStepSeconds);
        engine::TweenScale(mark->GetTransform(), 1.0f, kStepSeconds);
    }
    // The first half second covers the mark's tweens, the second holds the finished mark before
    // the list moves on.
    if (!co_await DelayWhileAlive(kStepMs, alive) || !co_await DelayWhileAlive(kStepMs, alive)) co_return;
    // Hidden first, then made opaque: in the other order the faded reward would reappear. The row
    // is thus ready for later use.
    if (engine::GameObject* reward = passed ? passed->reward.Get() : nullptr) reward->SetActive(false);
    for (auto& graphic : faded)
        if (graphic) trainview::SetWhite(*graphic, 1);

    // The next lesson: its lock shakes, drops and fades, its open look comes in.
    engine::Ref<LessonCell> next(list.GetCellByIndex(current));
    // Reached after the last lesson, or when the next row isn't available: the progress still
    // rises and the rows are redrawn, without the lock animation.
    if (!next) {
        data.SetFormLessonId(current + 1);
        if (passed) trainview::SwitchLooks(passed->lessonState.Get(), true);
        list.Refresh();
        co_return;
    }
    list.ScrollTo(current, kScrollSeconds, engine::Ease::Linear, Alignment::Middle);
    if (!co_await DelayWhileAlive(kScrollMs, alive) || !next) co_return;
    trainview::SwitchLooks(next->lessonState.Get(), false);
    engine::Image* lock = next->iconLock.Get();
    // The lock's resting place is read before the shake disturbs it; both the drop and the final
    // reset start from it. From y = 40 the lock falls to -260.
    const engine::Vec3 lockAt = lock ? lock->GetTransform().LocalPosition() : engine::Vec3{};
    if (lock) engine::TweenShakePosition(lock->GetTransform(), kStepSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
    if (!co_await DelayWhileAlive(kStepMs, alive) || !next) co_return;
    if ((lock = next->iconLock.Get())) {
        engine::TweenLocalMoveY(lock->GetTransform(), lockAt.y - kLockDrop, kDropSeconds)->SetEase(engine::Ease::InQuad);
        trainview::Fade(*lock, 0, kDropSeconds);
    }
    if (engine::Image* bgLock = next->bgLock.Get()) trainview::Fade(*bgLock, 0, kStepSeconds);
    if (engine::Image* bgNormal = next->bgNormal.Get()) {
        // Transparent before it is activated, so the open background fades in over the fading
        // locked one.
        trainview::SetWhite(*bgNormal, 0);
        bgNormal->GetGameObject().SetActive(true);
        trainview::Fade(*bgNormal, 1, kStepSeconds);
    }
    // The extra 10 ms let the half-second tweens finish, so they can't overwrite the values reset
    // below.
    if (!co_await DelayWhileAlive(kStepMs, alive) || !co_await DelayWhileAlive(kSettleMs, alive) || !next) co_return;
    if ((lock = next->iconLock.Get())) {
        lock->GetGameObject().SetActive(false);
        trainview::SetWhite(*lock, 1);
        lock->GetTransform().SetLocalPosition(lockAt);
    }
    if (engine::Image* bgLock = next->bgLock.Get()) {
        bgLock->GetGameObject().SetActive(false);
        trainview::SetWhite(*bgLock, 1);
    }
    // The progress must rise before the refresh, since StateOf reads it: going from 3 to 4 makes
    // lesson 3 passed and lesson 4 current.
    data.SetFormLessonId(current + 1);
    if (passed) trainview::SwitchLooks(passed->lessonState.Get(), true);
    trainview::SwitchLooks(next->lessonState.Get(), true);
    // The rows take their looks from the new progress.
    list.Refresh();
}

// Scrolling is switched off so that the row stays under its highlight; the circle query leaves
// scrolling alone.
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
