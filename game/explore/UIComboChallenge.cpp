/*
 * Lists the combo rewards, sends claims and plays the unlock animation after a new best combo.
 * Rows are the sorted reward ids, and the code relies on combo count c standing at position c - 1.
 * A row works out its looks from TrainLogic's best combo and TrainDataManager's received flags, so
 * a redraw is enough to show a change. The animation takes over single widgets for a while and
 * then returns them to that state-driven drawing.
 */
#include "game/explore/UIComboChallenge.h"

#include <algorithm>

#include "engine/anim/SceneTweens.h"
#include "engine/core/ScopeExit.h"
#include "game/config/PropComboReward.h"
#include "game/core/Events.h"
#include "game/explore/ExploreAchievementPort.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"
#include "game/ui/ViewWait.h"

namespace game {

namespace {

constexpr float kCircleGrow = 50;
// Each duration exists twice, in seconds for the tween and in milliseconds for the wait that
// follows it; change both together, or a widget is reset before its fade ends.
constexpr float kMarkerSeconds = 0.5f;
constexpr int64_t kMarkerMs = 500;
constexpr float kMarkerScale = 1.5f;
constexpr float kUnlockSeconds = 0.2f;
constexpr int64_t kUnlockMs = 200;

}  // namespace

void ComboRewardCell::Initialize() {
    GridViewCell<int32_t>::Initialize();
    if (engine::Button* receive = buttonReceive.Get())
        receive->onClick.Add([ref = engine::Ref<ComboRewardCell>(this)] {
            if (ComboRewardCell* cell = ref.Get()) cell->OnButtonReceiveClick();
        });
}

void ComboRewardCell::UpdateContent(const int32_t& comboCount) {
    combo = comboCount;
    const int32_t best = TrainLogic::Instance().maxCombo;
    if (auto* state = rewardState.Get()) {
        state->SetEnabled(true);
        // The lock test comes first. With a best of 3, combo 4 is locked whatever its received
        // flag says, while combo 2 is claimed or claimable by that flag.
        state->SetCurrentState(combo > best                                                ? STATE_LOCKED
                               : TrainDataManager::Instance().IsComboRewardReceived(combo) ? STATE_CLAIMED
                                                                                           : STATE_CLAIMABLE);
    }
    if (auto* state = maxState.Get()) {
        state->SetEnabled(true);
        state->SetCurrentState(combo == best ? 1 : 0);
    }
    if (auto* label = textName.Get()) label->SetText("连消数 " + std::to_string(combo));
    const PropComboReward* row = PropComboReward::Get(combo);
    // A combo without a config row passes scroll 0.
    trainview::ShowScrolls(rewardGridView.Get(), row ? row->scroll : 0);
}

void ComboRewardCell::OnButtonReceiveClick() {
    // The row shows "claimed" once the server has granted it (the list redraws on
    // OnComboChallengeChanged); a refusal leaves it claimable.
    TrainLogic::Instance().ReceiveComboReward(combo).Forget();
}

void ComboRewardCell::Bind(ViewBinder& b) {
    b(rewardState, "rewardState");
    b(maxState, "maxState");
    b(textName, "textName");
    b(rewardGridView, "rewardGridView");
    b(reward, "reward");
    b(max, "max");
    b(buttonLock, "buttonLock");
    b(buttonReceive, "buttonReceive");
}

void DecorateViewElement(ComboRewardGridView& grid) {
    trainview::BuildRowGrid<ComboRewardGridView, ComboRewardCell>(grid, [](engine::GameObject& object) {
        auto& cell = trainview::AddRow<ComboRewardCell>(object);
        cell.rewardState = &trainview::AddLooks(object, "rewardState", 3);
        cell.maxState = &trainview::AddLooks(object, "maxState", 2);
        cell.textName = &trainview::AddLabel(object, "textName");
        cell.reward = &object.CreateChild("reward");
        cell.max = &object.CreateChild("max").AddComponent<engine::Image>();
        cell.buttonLock = &object.CreateChild("buttonLock").AddComponent<engine::Image>();
        auto& receive = object.CreateChild("buttonReceive");
        // PlayUnblock fades the receive button in through this image; without it the button would
        // appear at once.
        receive.AddComponent<engine::Image>();
        cell.buttonReceive = &receive.AddComponent<engine::Button>();
    });
}

void UIComboChallenge::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonChallenge->onClick.Add([] { ExploreBattlePort::Get().StartComboChallenge(); });
    // A change redraws the rows without rebuilding the list or jumping, unlike UpdateComboReward.
    ctrl->Subscribe(Events::OnComboChallengeChanged, [this] {
        if (ctrl) ctrl->comboRewardList->Refresh();
    });
    UpdateComboReward();
}

// Works by position alone and assumes counts 1, 2, 3 and so on. With 8 rows, a best of 5 and
// combos 1 and 2 received, combo 3 is the first open one and the result is 2. With all five
// received it is 4, the best's own row. A best of 0 or an empty list gives 0.
int32_t UIComboChallenge::OpenPosition(const std::vector<int32_t>& combos, int32_t maxCombo) {
    // Only counts that have a row can wait to be taken.
    const int32_t rows = static_cast<int32_t>(combos.size());
    for (int32_t c = 1; c <= std::min(maxCombo, rows); ++c)
        if (!TrainDataManager::Instance().IsComboRewardReceived(c)) return c - 1;
    const int32_t last = std::max(0, static_cast<int32_t>(combos.size()) - 1);
    return std::min(std::max(maxCombo - 1, 0), last);
}

void UIComboChallenge::UpdateComboReward() {
    if (!ctrl) return;
    comboList.clear();
    for (const auto& [id, row] : PropComboReward::GetData()) comboList.push_back(id);
    // Sorting is what puts combo c at position c - 1.
    std::sort(comboList.begin(), comboList.end());
    ctrl->comboRewardList->UpdateContents(comboList);
    // Rows stand at combo count - 1; a position past the list is held at its end.
    const int32_t last = std::max(0, static_cast<int32_t>(comboList.size()) - 1);
    ctrl->comboRewardList->JumpTo(std::min(OpenPosition(comboList, TrainLogic::Instance().maxCombo), last),
                                  Alignment::Middle);
}

// TrainLogic's maxCombo must still hold the old best when this starts, as it marks where the
// animation begins. With an old best of 3, a new one of 5 and at least 5 rows, the marker fades
// out at position 2, positions 3 and 4 unlock in turn, and the marker returns at position 4.
engine::Task<void> UIComboChallenge::PlayUnblock() {
    // Keeps the window alive across the waits. Declared before the scope guard, it is released
    // after the guard has run.
    auto self = shared_from_this();
    if (!ctrl) co_return;
    ComboRewardGridView& list = *ctrl->comboRewardList;
    const engine::CancelToken alive = ctrl->LifetimeToken();
    // Whatever is left out, the list ends on the server's best combo with every row's looks on.
    engine::ScopeExit settle{[this] {
        // The new best has to be taken before the refresh below, because the rows compare
        // themselves with maxCombo while redrawing.
        TrainLogic::Instance().TakeMaxCombo();
        if (!ctrl) return;
        for (ComboRewardCell* row : ctrl->comboRewardList->GetGameObject().GetComponentsInChildren<ComboRewardCell>(true)) {
            trainview::SwitchLooks(row->maxState.Get(), true);
            trainview::SwitchLooks(row->rewardState.Get(), true);
        }
        ctrl->comboRewardList->Refresh();
    }};
    const int32_t rows = static_cast<int32_t>(comboList.size());
    // Row of combo count c at position c − 1.
    const int32_t from = std::min(TrainLogic::Instance().maxCombo - 1, rows - 1);
    list.JumpTo(std::max(from, 0), Alignment::Middle);
    if (from >= 0) {
        engine::Ref<ComboRewardCell> row(list.GetCellByIndex(from));
        if (!row) co_return;
        // The state holder is switched off so that it does not compete with the fade for the
        // marker; the guard switches it on again.
        trainview::SwitchLooks(row->maxState.Get(), false);
        if (engine::Image* best = row->max.Get()) trainview::Fade(*best, 0, kMarkerSeconds);
        if (!co_await DelayWhileAlive(kMarkerMs, alive)) co_return;
        if (engine::Image* best = row ? row->max.Get() : nullptr) {
            best->GetGameObject().SetActive(false);
            // Full opacity is restored once the marker is hidden, so the row does not show a
            // transparent one when it is next activated.
            trainview::SetWhite(*best, 1);
        }
    }
    // The new best comes from the achievement value and is capped at the last row, so a combo
    // beyond the list ends on its final reward.
    const int32_t to = std::min(static_cast<int32_t>(ExploreAchievementPort::Get().AchievementValue(TrainLogic::MAX_COMBO_ACHIEVEMENT)) - 1,
                                rows - 1);
    for (int32_t p = from + 1; p <= to; ++p) {
        engine::Ref<ComboRewardCell> row(list.GetCellByIndex(p));
        if (!row) co_return;
        list.ScrollTo(p, kUnlockSeconds, engine::Ease::Linear, Alignment::Middle);
        trainview::SwitchLooks(row->rewardState.Get(), false);
        if (engine::Image* lock = row->buttonLock.Get()) trainview::Fade(*lock, 0, kUnlockSeconds);
        if (engine::Button* receive = row->buttonReceive.Get()) {
            if (auto* face = receive->GetGameObject().GetComponent<engine::Image>()) {
                // The button is made transparent before it is activated, otherwise it would flash
                // at full opacity.
                trainview::SetWhite(*face, 0);
                receive->GetGameObject().SetActive(true);
                trainview::Fade(*face, 1, kUnlockSeconds);
            } else {
                receive->GetGameObject().SetActive(true);
            }
        }
        // The row is checked again after the wait because it may have been destroyed meanwhile.
        if (!co_await DelayWhileAlive(kUnlockMs, alive) || !row) co_return;
        if (engine::Image* lock = row->buttonLock.Get()) {
            lock->GetGameObject().SetActive(false);
            trainview::SetWhite(*lock, 1);
        }
    }
    // Without rows, or with an achievement value of 0, there is no row to carry the marker.
    if (to < 0) co_return;
    engine::Ref<ComboRewardCell> last(list.GetCellByIndex(to));
    if (!last) co_return;
    trainview::SwitchLooks(last->maxState.Get(), false);
    if (engine::Image* best = last->max.Get()) {
        // The marker starts transparent at 1.5 times its size and shrinks to normal while fading
        // in.
        trainview::SetWhite(*best, 0);
        best->GetTransform().SetLocalScale({kMarkerScale, kMarkerScale, 1});
        best->GetGameObject().SetActive(true);
        trainview::Fade(*best, 1, kMarkerSeconds);
        engine::TweenScale(best->GetTransform(), 1.0f, kMarkerSeconds);
    }
    (void)co_await DelayWhileAlive(kMarkerMs, alive);
}

UIRect UIComboChallenge::GetMaskRect(const std::string& partName) {
    if (!ctrl || partName != "Start") return {};
    return RectOfPart(&ctrl->buttonChallenge->GetGameObject());
}

UIRect UIComboChallenge::GetCircleRect(const std::string& partName) {
    if (!ctrl || partName != "Start") return {};
    return RectOfPart(&ctrl->buttonChallenge->GetGameObject(), 0, kCircleGrow);
}

}  // namespace game
