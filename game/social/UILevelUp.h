#pragma once
// The popup of a player level-up: the old and new level revealed one after the other with the
// level-up sound, and the coins the levels passed are worth. Opened by the reward queue.

#include <cstdint>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/player/RewardUIInfo.h"
#include "game/ui/UIBase.h"

namespace game {

class UILevelUpWindowParam : public UIOpenUIParamBase {
public:
    int32_t fromLevel = 0;
    int32_t toLevel = 0;
};

class UILevelUpCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    // The coin reward. The shared reward grid is not part of this build; this label shows the
    // one entry in its place.
    engine::Label* rewardResult = nullptr;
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

    explicit UILevelUp(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UILevelUp", std::move(param)) {}

    // Opens the popup for a queued level-up.
    static void Open(const std::shared_ptr<RewardPopupParam>& param);
    // The coins of every level above `fromLevel` up to `toLevel`; a level without a row adds 0.
    static int64_t CoinReward(int32_t fromLevel, int32_t toLevel);

    int32_t fromLevel = 0;
    int32_t toLevel = 0;

    engine::Task<void> Reveal();
    // A frame later, asks for a level-up window with the same levels.
    engine::Task<void> ShowNew();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
