#include "game/explore/UIComboChallenge.h"

#include <algorithm>

#include "game/config/PropComboReward.h"
#include "game/explore/ExploreExternals.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrainLogic.h"

namespace game {

namespace {

// The achievement counter of the best combo.
constexpr int32_t kMaxComboAchievement = 1;
constexpr float kCircleGrow = 50;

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
        state->SetCurrentState(combo > best                                               ? STATE_LOCKED
                               : TrainDataManager::Instance().IsComboRewardReceived(combo) ? STATE_CLAIMED
                                                                                           : STATE_CLAIMABLE);
    }
    if (auto* state = maxState.Get()) {
        state->SetEnabled(true);
        state->SetCurrentState(combo == best ? 1 : 0);
    }
    if (auto* label = textName.Get()) label->SetText("连消数 " + std::to_string(combo));
    const PropComboReward* row = PropComboReward::Get(combo);
    trainview::ShowScrolls(rewardGridView.Get(), row ? row->scroll : 0);
}

void ComboRewardCell::OnButtonReceiveClick() {
    if (auto* state = rewardState.Get()) state->SetCurrentState(STATE_CLAIMED);
    TrainLogic::Instance().ReceiveComboReward(combo).Forget();
}

void ComboRewardCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<int32_t>::RemapReferences(context);
    rewardState = context.Remap(rewardState);
    maxState = context.Remap(maxState);
    textName = context.Remap(textName);
    rewardGridView = context.Remap(rewardGridView);
    reward = context.Remap(reward);
    max = context.Remap(max);
    buttonLock = context.Remap(buttonLock);
    buttonReceive = context.Remap(buttonReceive);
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
        receive.AddComponent<engine::Image>();
        cell.buttonReceive = &receive.AddComponent<engine::Button>();
    });
}

void UIComboChallenge::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonChallenge->onClick.Add([] { ExploreExternals::Instance().StartComboChallenge(); });
    UpdateComboReward();
}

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
    std::sort(comboList.begin(), comboList.end());
    ctrl->comboRewardList->UpdateContents(comboList);
    // Rows stand at combo count - 1; a position past the list is held at its end.
    const int32_t last = std::max(0, static_cast<int32_t>(comboList.size()) - 1);
    ctrl->comboRewardList->JumpTo(std::min(OpenPosition(comboList, TrainLogic::Instance().maxCombo), last),
                                  Alignment::Middle);
}

engine::Task<void> UIComboChallenge::PlayUnblock() {
    TrainLogic::Instance().maxCombo = ExploreExternals::Instance().AchievementValue(kMaxComboAchievement);
    if (ctrl) ctrl->comboRewardList->Refresh();
    co_return;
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
