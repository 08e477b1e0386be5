#pragma once
// One row of the achievement list (the quest list's achievement tab): the condition text with
// its target, the counter against the target as a bar and a text, the level's rewards, and the
// claim button. States: 0 open, 1 target reached, 2 claimed.

#include <cstdint>
#include <vector>

#include "game/shop/AchievementDataManager.h"
#include "game/shop/ShopViews.h"
#include "game/ui/GridView.h"

namespace game {

class AchievementTaskCell : public BoundGridCell<AchievementTaskItem> {
public:
    CompositeStateHolder* state = nullptr;
    engine::Label* textCond = nullptr;
    engine::Button* buttonReceive = nullptr;
    engine::Image* imageProgress = nullptr;
    engine::Label* textProgress = nullptr;
    RewardPreview* rewardList = nullptr;

    void Bind(ViewBinder& b) override;
    void Initialize() override;
    void UpdateContent(const AchievementTaskItem& item) override;
    void OnReceiveClick();

    AchievementTaskItem taskItem;
    int32_t shownState = 0;
};

// The achievement rows.
class AchievementTaskGridView : public TemplateGridView<AchievementTaskItem> {};
// In a view built from its declaration: the grid's scroll parts and a row template.
void DecorateViewElement(AchievementTaskGridView& grid);

}  // namespace game
