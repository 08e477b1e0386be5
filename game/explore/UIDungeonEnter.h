#pragma once
// The dungeon entry popup for the chosen stage: its three star conditions, the reward preview
// and the go button that pays the entry and starts the battle. The popup closes itself before
// the entry checks, so a refused entry leaves the stage window showing.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/playerui/RewardPreview.h"
#include "game/player/RewardPreviewInfo.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class UIDungeonEnterCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonGo = nullptr;
    engine::Label* textCondition0 = nullptr;
    engine::Label* textCondition1 = nullptr;
    engine::Label* textCondition2 = nullptr;
    RewardPreview* rewardPreview = nullptr;

    engine::Label* Condition(size_t i) const;
    void Bind(ViewBinder& b) override;
};

class UIDungeonEnter : public UIBase<UIDungeonEnterCtrl> {
public:
    explicit UIDungeonEnter(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDungeonEnter", std::move(param)) {}

    // The preview of a stage's reward group; a group whose first entry draws from an
    // equipment pool (type 5) previews each piece of that pool (type 6, count -1) instead.
    static std::vector<RewardPreviewInfo> StageRewardPreview(int32_t rewardId);

    void OnGoClick();
    void OnCloseClick() { Close(); }
    // "Go": the go button (the circle 50 taller).
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
