#pragma once
// The rank-up confirmation: the current and the next rank side by side with the material
// cost; after the server accepted, the completion view and the rank-up animation window.

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/hero/RankInfoPanel.h"
#include "game/playerui/CostCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIHeroRankUpCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    // 0 confirm view, 1 completion view.
    CompositeStateHolder* tabState = nullptr;
    // 1 when the hero has reached the top rank.
    CompositeStateHolder* completeState = nullptr;
    RankInfoPanel* rankInfoCurrent = nullptr;
    RankInfoPanel* rankInfoNext = nullptr;
    RankInfoPanel* rankInfoComplete = nullptr;
    engine::Button* buttonRankUp = nullptr;
    engine::Button* buttonContinue = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonClose2 = nullptr;
    CostCell* costCellRankUp = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIHeroRankUp : public UIBase<UIHeroRankUpCtrl> {
public:
    explicit UIHeroRankUp(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIHeroRankUp", std::move(param)) {}

    void UpdateHero();
    void OnRankUpClick();

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> RankUp(std::shared_ptr<UIHeroRankUp> self);
};

class UIHeroRankUpAniCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Label* textFromRank = nullptr;
    engine::Label* textToRank = nullptr;
    // The five attribute lines lie under it, in order.
    engine::GameObject* attrs = nullptr;
    RankInfoPanel* rankInfoPrev = nullptr;
    RankInfoPanel* rankInfoNext = nullptr;
    engine::SkeletonGraphic* ske = nullptr;
    engine::SkeletonGraphic* fxSke = nullptr;
    engine::GameObject* tip = nullptr;

    void Bind(ViewBinder& b) override;
};

// The timed animation of the step from the old rank to the new one; its close button shows
// only at the end.
class UIHeroRankUpAni : public UIBase<UIHeroRankUpAniCtrl> {
public:
    // 1060 + 570 + 530 + 5 × 333 ms before the wait for the "atk" animation.
    static constexpr int64_t STEP_MS[] = {1060, 570, 530};
    static constexpr int64_t ATTR_MS = 333;
    static constexpr int32_t ATTR_COUNT = 5;

    explicit UIHeroRankUpAni(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIHeroRankUpAni", std::move(param)) {}

    void UpdateHero();

protected:
    void OnLoadSuccess() override;

private:
    static engine::Task<void> PlayAni(std::shared_ptr<UIHeroRankUpAni> self, engine::CancelToken token);
};

}  // namespace game
