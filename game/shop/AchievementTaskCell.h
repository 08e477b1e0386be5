#pragma once
// One row of the achievement list (the quest list's achievement tab): the condition text with
// its target, the counter against the target as a bar and a text, the level's rewards, and the
// claim button. States: 0 open, 1 target reached, 2 claimed.

#include <cstdint>
#include <vector>

#include "game/shop/AchievementDataManager.h"
#include "game/shop/ShopCellList.h"
#include "game/shop/ShopViews.h"

namespace game {

class AchievementTaskCell : public UISubCtrlBase {
public:
    engine::Button* button = nullptr;
    CompositeStateHolder* state = nullptr;
    engine::Label* textCond = nullptr;
    engine::Button* buttonReceive = nullptr;
    engine::Image* imageProgress = nullptr;
    engine::Label* textProgress = nullptr;
    RewardPreview* rewardList = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const AchievementTaskItem& item);
    void OnReceiveClick();

    int32_t index = 0;
    AchievementTaskItem taskItem;
    int32_t shownState = 0;

private:
    bool wired = false;  // the claim button is bound on the first fill
};

// The achievement rows, one cell per item.
class AchievementTaskGridView : public ShopCellList<AchievementTaskCell> {
public:
    void UpdateContents(std::vector<AchievementTaskItem> items);
    const std::vector<AchievementTaskItem>& Items() const { return items; }

private:
    std::vector<AchievementTaskItem> items;
};
inline void DecorateViewElement(AchievementTaskGridView& grid) { BuildCellList(grid); }

}  // namespace game
