#pragma once
// The quest list: the side commissions (claimable first, then offered, then running, then
// finished) with the day's activeness bar and its five reward flowers, and the achievement
// tasks (open levels first, claimable before the rest) with complete-all. It sends nothing
// itself: the claims go to the commission and achievement services.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/campaign/CommissionCell.h"
#include "game/shop/AchievementTaskCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class UIQuestListCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    UIQuestListCtrl() { hideOtherScreenWhenThisOnTop = true; }

    engine::Button* buttonBack = nullptr;
    CommissionGridView* commissionList = nullptr;
    AchievementTaskGridView* achievementTaskList = nullptr;
    CompositeStateHolder* tabState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    engine::Image* imageProgress = nullptr;
    // Holds the five flowers: each child a state holder with its button.
    engine::GameObject* flowers = nullptr;
    RedDot* redDotAchievementTask = nullptr;
    RedDot* redDotCommission = nullptr;
    engine::Button* buttonCompleteAll = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIQuestList : public UIBase<UIQuestListCtrl> {
public:
    static constexpr int32_t FLOWER_COUNT = 5;
    // The looks of a flower.
    static constexpr int32_t FLOWER_LOCKED = 0;
    static constexpr int32_t FLOWER_CLAIMABLE = 1;
    static constexpr int32_t FLOWER_RECEIVED = 2;

    explicit UIQuestList(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIQuestList", std::move(param)) {}

    void UpdateCommission();
    void UpdateAchievementTask();
    // 0 target reached, 1 offered, 2 accepted and running, 3 finished.
    static int32_t GetOrderOf(const CommissionState& commission);
    // The bar's fill for `activeness`: 0 to 0.32 over 0 to 25, then 0.32 to 1 over 25 to 100.
    static float ActivenessFill(int32_t activeness);
    // Flowers claimable at `activeness` (whole tiers of 20, at most five).
    static int32_t ClaimableFlowers(int32_t activeness);
    // Open levels first, claimable before the rest, then by task and level.
    static void SortAchievementItems(std::vector<AchievementTaskItem>& items);

    const std::vector<CommissionState>& CommissionList() const { return commissionList; }
    const std::vector<AchievementTaskItem>& AchievementTaskList() const { return achievementTaskList; }
    struct Flower {
        CompositeStateHolder* look = nullptr;
        engine::Button* button = nullptr;
    };
    const std::array<Flower, FLOWER_COUNT>& Flowers() const { return flowers; }

protected:
    void OnLoadSuccess() override;

private:
    std::vector<CommissionState> commissionList;
    std::vector<AchievementTaskItem> achievementTaskList;
    std::array<Flower, FLOWER_COUNT> flowers{};
};

}  // namespace game
