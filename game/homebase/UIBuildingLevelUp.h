#pragma once
// Building a level-0 building or raising a built one a level: the current and next level's
// production, the special reward and the item cost; the cost is checked, confirmed in a popup
// and the level-up request sent. Acts on WonderlandLogic::buildingPos.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CostCell.h"
#include "game/playerui/RewardCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBuildingLevelUpCtrl : public UICtrlBase {
public:
    CompositeStateHolder* tabState = nullptr;
    engine::Button* buttonLevelUp = nullptr;
    engine::Button* buttonLevelUp2 = nullptr;
    engine::Button* buttonBuild = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonClose = nullptr;
    CompositeStateHolder* levelUpState = nullptr;
    engine::Label* textLevel = nullptr;
    engine::Label* textLevel2 = nullptr;
    engine::Image* buildingIcon = nullptr;
    engine::Image* buildingIcon2 = nullptr;
    engine::Image* buildingIcon3 = nullptr;
    engine::Image* nextBuildingIcon = nullptr;
    RewardCell* specialReward = nullptr;
    engine::Image* currentRewardIcon = nullptr;
    engine::Image* currentRewardIcon2 = nullptr;
    engine::Label* currentRewardNum = nullptr;
    engine::Label* currentRewardNum2 = nullptr;
    engine::Image* nextRewardIcon2 = nullptr;
    engine::Label* nextRewardNum2 = nullptr;
    CostCell* costCell = nullptr;
    CostCell* costCell2 = nullptr;
    engine::GameObject* popup = nullptr;
    engine::Button* buttonPopupClose = nullptr;
    engine::Button* buttonConfirm = nullptr;
    engine::GameObject* needItem = nullptr;
    RedDot* redDotLevelUp = nullptr;
    RedDot* redDotLevelUp2 = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textTitle2 = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuildingLevelUp : public UIBase<UIBuildingLevelUpCtrl> {
public:
    explicit UIBuildingLevelUp(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBuildingLevelUp", std::move(param)) {}

    // The states set last (the holders' states come with the art).
    int32_t tabStateValue = 0;
    int32_t levelUpStateValue = 0;

    void Refresh();
    void OnLevelUpClick();
    void OnConfirmClick();
    engine::Task<void> LevelUpSequence();
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;

private:
    // The player holds the current level's cost; shows error 601 when not.
    bool CheckCost() const;
};

}  // namespace game
