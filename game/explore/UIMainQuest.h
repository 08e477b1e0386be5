#pragma once
// The main quest's panel (its text, rewards and state with the go-to and the claim) and the
// toast that announces a reached target for a few seconds.

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/shop/ShopViews.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class UIMainQuestCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonGo = nullptr;
    engine::Button* buttonComplete = nullptr;
    engine::Label* textQuest = nullptr;
    RewardPreview* rewardPreview = nullptr;
    CompositeStateHolder* questState = nullptr;
    engine::GameObject* wnd = nullptr;
    engine::GameObject* tip = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonGo, "buttonGo");
        b(buttonComplete, "buttonComplete");
        b(textQuest, "textQuest");
        b(rewardPreview, "rewardPreview");
        b(questState, "questState");
        // A built view carries the two looks (target not met, met) without content.
        if (b.GetMode() == ViewBinder::Mode::Build) questState->states->resize(2);
        b(wnd, "wnd");
        b(tip, "tip");
    }
};

class UIMainQuest : public UIBase<UIMainQuestCtrl> {
public:
    explicit UIMainQuest(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMainQuest", std::move(param)) {}
    // Shows the main quest; without one the panel keeps its last look.
    void UpdateQuest();
    void OnGoClick();
    void OnCompleteClick();
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;
};

class UIQuestCompleteCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonOpenQuest = nullptr;
    engine::Label* textCompleteCondition = nullptr;
    ShopRewardCell* rewardCell = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonOpenQuest, "buttonOpenQuest");
        b(textCompleteCondition, "textCompleteCondition");
        b(rewardCell, "rewardCell");
    }
};

class UIQuestComplete : public UIBase<UIQuestCompleteCtrl> {
public:
    // How long the toast stays, in milliseconds of the frame clock.
    static constexpr int64_t SHOW_MS = 4000;

    explicit UIQuestComplete(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIQuestComplete", std::move(param)) {}
    void UpdateQuest();

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> DelayClose(engine::CancelToken viewLifetime);
};

}  // namespace game
