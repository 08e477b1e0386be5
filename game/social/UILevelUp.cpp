/*
 * Shows a level-up popup: a queued reward param is turned into a window param with the two levels,
 * and the window shows both levels and the coins earned between them. OnLoadSuccess fills the
 * texts at once, hides the two level labels and starts Reveal, which brings them back one at a
 * time. The close button goes through RewardLogic, which is handed Close as a callback.
 */
#include "game/social/UILevelUp.h"

#include <algorithm>
#include <limits>

#include "engine/core/Scheduler.h"
#include "game/config/ConstAudio.h"
#include "game/config/PropPlayerLevel.h"
#include "game/core/AudioManager.h"
#include "game/player/RewardLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/UIManager.h"

namespace game {

void UILevelUpCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(rewardResult, "rewardResult");
    b(textFromLevel, "textFromLevel");
    b(textToLevel, "textToLevel");
    b(ske, "ske");
    b(fxSke, "fxSke");
}

void UILevelUp::Open(const std::shared_ptr<RewardPopupParam>& param) {
    auto* levelUp = dynamic_cast<UILevelUpParam*>(param.get());
    auto open = std::make_shared<UILevelUpWindowParam>();
    if (levelUp) {
        open->fromLevel = levelUp->fromLevel;
        open->toLevel = levelUp->toLevel;
    }
    UIManager::Instance().OpenUI<UILevelUp>(std::move(open));
}

int64_t UILevelUp::CoinReward(int32_t from, int32_t to) {
    int64_t coins = 0;
    // Counts in 64 bits so that the loop ends even when `to` is the largest int32. From 3 to 5 it
    // adds the rows of 4 and 5; with `to` at or below `from` it takes no step and the sum stays 0.
    for (int64_t level = static_cast<int64_t>(from) + 1; level <= to; ++level)
        if (const PropPlayerLevel* row = PropPlayerLevel::Get(static_cast<int32_t>(level))) coins += row->rewardCoin;
    return coins;
}

void UILevelUp::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UILevelUpCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] {
        RewardLogic::Instance().CloseRewardUI([this] { Close(); }, [this] { Close(); });
    });
    if (auto* param = Param<UILevelUpWindowParam>()) {
        fromLevel = param->fromLevel;
        toLevel = param->toLevel;
    }
    SetText(view.textFromLevel, std::to_string(fromLevel) + "级");
    SetText(view.textToLevel, std::to_string(toLevel) + "级");
    // The reward count is 32 bits wide, so a larger sum is capped here instead of wrapping in the
    // cast.
    const int64_t coins = std::min<int64_t>(CoinReward(fromLevel, toLevel), std::numeric_limits<int32_t>::max());
    const RewardInfo coin = RewardInfo::ValueOf(3, 1, static_cast<int32_t>(coins));
    SetText(view.rewardResult, RewardLogic::Instance().GetRewardName(coin.rewardType, coin.rewardParam) + " ×" +
                                   std::to_string(coin.rewardNum));
    if (view.ske)
        if (auto* state = view.ske->State()) state->AddAnimation(0, "idle", true, 0);
    SetShown(view.textFromLevel, false);
    SetShown(view.textToLevel, false);
    Reveal().Forget();
}

engine::Task<void> UILevelUp::Reveal() {
    // References taken before the wait stand in for the window, which may close meanwhile. The old
    // level appears after 1000 ms, the new one 500 ms later.
    engine::Ref<engine::Label> from(ctrl ? ctrl->textFromLevel : nullptr);
    engine::Ref<engine::Label> to(ctrl ? ctrl->textToLevel : nullptr);
    co_await engine::Delay(FROM_LEVEL_DELAY_MS);
    if (!from) co_return;
    SetShown(from.Get(), true);
    co_await engine::Delay(TO_LEVEL_DELAY_MS);
    AudioManager::Instance().PlaySound(ConstAudio::SOUND_UI_PLAYER_LEVEL_UP);
    if (to) SetShown(to.Get(), true);
}

engine::Task<void> UILevelUp::ShowNew() {
    // Held in a local, since the window itself may be gone by the next frame.
    auto param = openParam;
    co_await engine::NextFrame();
    UIManager::Instance().OpenUI<UILevelUp>(std::move(param));
}

}  // namespace game
