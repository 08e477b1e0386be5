/*
 * Shows the level change, fills in the coin reward and reveals the levels in steps. The
 * constructor secures a parameter, OnLoadSuccess copies the levels from it, fills the view and
 * starts Reveal, and OnCloseClick hands the window and its shown cells to the reward queue. Reveal
 * and OpenNextFrame are static coroutines that hold the labels or the parameter themselves, so
 * they can outlast the window.
 */
#include "game/playerui/UILevelUp.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Tasks.h"
#include "game/config/ConstAudio.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstReward.h"
#include "game/config/PropPlayerLevel.h"
#include "game/core/AudioManager.h"
#include "game/player/RewardLogic.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
std::string LevelText(int32_t level) { return std::to_string(level) + "级"; }

// Accepts null because Reveal calls it with a label that may be gone by then.
void Show(engine::Label* label, bool shown) {
    if (label) label->GetGameObject().SetActive(shown);
}
}  // namespace

void UILevelUpCtrl::Bind(ViewBinder& b) {
    b(textFromLevel, "textFromLevel");
    b(textToLevel, "textToLevel");
    b(rewardResult, "rewardResult");
    b(buttonClose, "buttonClose");
    b(ske, "ske");
    b(fxSke, "fxSke");
}

UILevelUp::UILevelUp(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UILevelUp", param) {
    // The base was passed the pointer without a move, so it is still whole here. A missing or
    // differently typed parameter becomes a default one, with both levels 0.
    levelUpParam = std::dynamic_pointer_cast<UILevelUpParam>(std::move(param));
    if (!levelUpParam) levelUpParam = std::make_shared<UILevelUpParam>();
}

void UILevelUp::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    fromLevel = levelUpParam->fromLevel;
    toLevel = levelUpParam->toLevel;
    ctrl->textFromLevel->SetText(LevelText(fromLevel));
    ctrl->textToLevel->SetText(LevelText(toLevel));
    std::vector<RewardInfo> coins{RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, ConstCurrency::CURRENCY_COIN,
                                                      PropPlayerLevel::CoinsForLevels(fromLevel, toLevel))};
    ctrl->rewardResult->SetRewards(coins);
    QueueIdleLoop(ctrl->ske);
    // Hidden before Reveal starts, so neither level is seen ahead of its delay.
    Show(ctrl->textFromLevel, false);
    Show(ctrl->textToLevel, false);
    Reveal(engine::Ref<engine::Label>(ctrl->textFromLevel), engine::Ref<engine::Label>(ctrl->textToLevel)).Forget();
}

void UILevelUp::OnCloseClick() {
    if (!popup.BeginClose() || !ctrl) return;
    // Keeps the window alive until the call returns, as closing may drop the last other owner.
    auto keep = shared_from_this();
    RewardLogic::Instance().CloseRewardUI(*this, ctrl->rewardResult->GetRewardObjects());
}

void UILevelUp::ShowNew() { OpenNextFrame(levelUpParam).Forget(); }

engine::Task<void> UILevelUp::OpenNextFrame(std::shared_ptr<UILevelUpParam> param) {
    co_await engine::NextFrame();
    UIManager::Instance().OpenUI<UILevelUp>(std::move(param));
}

engine::Task<void> UILevelUp::Reveal(engine::Ref<engine::Label> textFromLevel, engine::Ref<engine::Label> textToLevel) {
    co_await engine::Delay(FROM_LEVEL_DELAY_MS);
    if (!textFromLevel) co_return;
    Show(textFromLevel.Get(), true);
    co_await engine::Delay(TO_LEVEL_DELAY_MS);
    AudioManager::Instance().PlaySound(ConstAudio::SOUND_UI_PLAYER_LEVEL_UP);
    Show(textToLevel.Get(), true);
}

}  // namespace game
