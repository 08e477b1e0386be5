/*
 * Fills the reward window once it has loaded and hands its closing back to the reward queue.
 * OnLoadSuccess shows the rewards and tip of the open parameter, wires both close buttons to one
 * handler and starts the reveal of new heroes. The closing flag of RewardPopupState decides how
 * RewardLogic hears of the end: through OnCloseClick after a press, or through OnWindowClosed when
 * a queued window closes without one.
 */
#include "game/playerui/UIReward.h"

#include <utility>

#include "game/config/ConstGuide.h"
#include "game/config/ConstReward.h"
#include "game/player/RewardLogic.h"
#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"

namespace game {

namespace {
constexpr std::string_view kIdleAnimation = "idle";
}  // namespace

void UIRewardCtrl::Bind(ViewBinder& b) {
    b(rewardResult, "rewardResult");
    b(textTip, "textTip");
    b(buttonClose, "buttonClose");
    b(buttonClose2, "buttonClose2");
    b(ske, "ske");
    b(fxSke, "fxSke");
}

bool RewardPopupState::BeginClose() {
    if (closing) return false;
    closing = true;
    return true;
}

// A pressed button has already reported through CloseRewardUI, so the queue is told here only when
// no press came first.
void RewardPopupState::OnWindowClosed() const {
    if (fromQueue && !closing) RewardLogic::Instance().OnRewardUIClosedElsewhere();
}

void QueueIdleLoop(engine::SkeletonGraphic* figure) {
    if (!figure) return;
    if (engine::AnimationState* state = figure->State()) state->AddAnimation(0, kIdleAnimation, true, 0);
}

UIReward::UIReward(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIReward", param) {
    // A parameter of another type casts to null just as a missing one does; both get an empty
    // UIRewardParam, so later code reads rewardParam without a null test.
    rewardParam = std::dynamic_pointer_cast<UIRewardParam>(std::move(param));
    if (!rewardParam) rewardParam = std::make_shared<UIRewardParam>();
}

void UIReward::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonClose2->onClick.Add([this] { OnCloseClick(); });
    ctrl->rewardResult->SetRewards(rewardParam->rewards);
    ctrl->textTip->SetText(rewardParam->tip);
    QueueIdleLoop(ctrl->ske);
    QueueIdleLoop(ctrl->fxSke);

    std::vector<int32_t> heroIds;
    for (const RewardInfo& reward : rewardParam->rewards)
        if (reward.rewardType == ConstReward::REWARD_HERO) heroIds.push_back(reward.rewardParam);
    if (!heroIds.empty()) ShowNewHeroes(std::move(heroIds)).Forget();
}

void UIReward::OnCloseClick() {
    if (!popup.BeginClose() || !ctrl) return;
    // Holds the window until the handler returns, even if CloseRewardUI lets go of it.
    auto keep = shared_from_this();
    RewardLogic::Instance().CloseRewardUI(*this, ctrl->rewardResult->GetRewardObjects());
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, std::string(GUIDE_CLOSE_EVENT));
}

engine::Task<void> UIReward::ShowNewHeroes(std::vector<int32_t> heroIds) {
    for (int32_t heroId : heroIds) {
        // Looked up for each hero: the port is the hero subsystem's, registered with it.
        co_await HeroWindowsPort::Get().ShowNewHero(heroId);
    }
}

}  // namespace game
