#pragma once
// The player level-up popup of the reward queue: the old and the new level revealed one after
// the other with the level-up sound, and the coins the levels passed are worth (the sum of
// `rewardCoin` over the levels above `fromLevel` up to `toLevel`). Its close button hands it
// back to the queue (RewardLogic.CloseRewardUI), which opens the next popup or flies the coin
// icon to the resource bar.
//
// Reveal, from the load: after 1000 ms the old level shows (unless the window has closed);
// 500 ms later the sound plays (also when the window closed meanwhile) and the new level shows.

#include <cstdint>
#include <memory>

#include "engine/core/Task.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/playerui/RewardResult.h"
#include "game/playerui/RewardWindowParams.h"
#include "game/playerui/UIReward.h"
#include "game/ui/UIBase.h"

namespace game {

class UILevelUpCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    RewardResult* rewardResult = nullptr;
    engine::Label* textFromLevel = nullptr;
    engine::Label* textToLevel = nullptr;
    engine::SkeletonGraphic* ske = nullptr;
    engine::SkeletonGraphic* fxSke = nullptr;

    void Bind(ViewBinder& b) override;
};

class UILevelUp : public UIBase<UILevelUpCtrl> {
public:
    static constexpr int64_t FROM_LEVEL_DELAY_MS = 1000;
    static constexpr int64_t TO_LEVEL_DELAY_MS = 500;

    explicit UILevelUp(std::shared_ptr<UIOpenUIParamBase> param);

    int32_t fromLevel = 0;
    int32_t toLevel = 0;
    // The open parameter (an empty one when the window was opened without it).
    std::shared_ptr<UILevelUpParam> levelUpParam;
    RewardPopupState popup;

    void OnCloseClick();
    // A frame later, opens a level-up window with the same parameter; while this one is open
    // the window manager only shows it again.
    void ShowNew();

protected:
    void OnLoadSuccess() override;
    void OnClose() override { popup.OnWindowClosed(); }

private:
    static engine::Task<void> Reveal(engine::Ref<engine::Label> textFromLevel, engine::Ref<engine::Label> textToLevel);
    static engine::Task<void> OpenNextFrame(std::shared_ptr<UILevelUpParam> param);
};

}  // namespace game
