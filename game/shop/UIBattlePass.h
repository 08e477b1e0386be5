#pragma once
// The battle-pass windows: the pass window (level, experience, season countdown, the reward
// track of every level, the next five-level milestone, the tasks by cycle with claim, "go to"
// and claim-all), the pass purchase window (three payments) and the level purchase dialog
// (150 coin a level). All redraw from the pass data on OnBattlePassChanged.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/SkeletonGraphic.h"
#include "game/shop/BattlePassDataManager.h"
#include "game/shop/ShopViews.h"
#include "game/playerui/RewardCell.h"
#include "game/ui/GridView.h"
#include "game/ui/NumberInput.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

// One reward of a level: 0 locked, 1 still ahead, 2 claimable, 3 received.
class BattlePassRewardIcon : public UISubCtrlBase {
public:
    RewardCell* rewardCell = nullptr;
    CompositeStateHolder* state = nullptr;
    engine::Button* buttonTake = nullptr;

    void Bind(ViewBinder& b) override {
        b(rewardCell, "rewardCell");
        b(state, "state");
        b(buttonTake, "buttonTake");
    }
    void UpdateRewardIcon(const RewardInfo& reward, int32_t shownState);
    int32_t shownState = 0;

private:
    bool wired = false;  // the take button is bound on the first fill
};
inline void DecorateViewElement(BattlePassRewardIcon& icon) { shopview::BuildSubView(icon); }

// One level's rewards: the free one and one or two paid ones.
class BattlePassRewardInfo : public UISubCtrlBase {
public:
    BattlePassRewardIcon* rewardIconNormal = nullptr;
    engine::Label* textLevel = nullptr;
    BattlePassRewardIcon* rewardIconPay1 = nullptr;
    BattlePassRewardIcon* rewardIconPay2 = nullptr;

    void Bind(ViewBinder& b) override {
        b(rewardIconNormal, "rewardIconNormal");
        b(textLevel, "textLevel");
        b(rewardIconPay1, "rewardIconPay1");
        b(rewardIconPay2, "rewardIconPay2");
    }
    void UpdateInfo(int32_t level);
    int32_t shownLevel = 0;
};
inline void DecorateViewElement(BattlePassRewardInfo& info) { shopview::BuildSubView(info); }

// One level of the reward track.
class BattlePassRewardCell : public BoundGridCell<int32_t> {
public:
    BattlePassRewardInfo* rewardInfo = nullptr;

    void Bind(ViewBinder& b) override { b(rewardInfo, "rewardInfo"); }
    void UpdateContent(const int32_t& level) override {
        if (rewardInfo) rewardInfo->UpdateInfo(level);
    }
};

class BattlePassTaskCell : public BoundGridCell<BattlePassTask> {
public:
    CompositeStateHolder* taskState = nullptr;
    engine::Label* textExp = nullptr;
    engine::Label* textCond = nullptr;
    engine::Button* buttonGoto = nullptr;
    engine::Button* buttonReceive = nullptr;
    engine::Image* imageProgress = nullptr;
    engine::Label* textProgress = nullptr;
    BattlePassTask battlePassTask;
    int32_t shownState = 0;  // 0 in progress, 1 reached, 2 claimed

    void Bind(ViewBinder& b) override;
    void Initialize() override;
    void UpdateContent(const BattlePassTask& task) override;
};

class BattlePassRewardGridView : public TemplateGridView<int32_t> {};
class BattlePassTaskGridView : public TemplateGridView<BattlePassTask> {};

class UIBattlePassCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonActivate = nullptr;
    engine::Button* buttonCheck = nullptr;
    engine::Image* imageProgress = nullptr;
    engine::Label* textProgress = nullptr;
    engine::Label* textLevel = nullptr;
    BattlePassTaskGridView* battlePassTaskGridView = nullptr;
    engine::GameObject* heroFigure = nullptr;
    CompositeStateHolder* tabState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    BattlePassRewardGridView* battlePassRewardGridView = nullptr;
    StateButtonGroup* taskGroup = nullptr;
    engine::SkeletonGraphic* levelUpEffect = nullptr;
    engine::SkeletonGraphic* levelUpEffect2 = nullptr;
    engine::SkeletonGraphic* levelUpEffect3 = nullptr;
    engine::Button* buttonBuyLevel = nullptr;
    RedDot* redDotReward = nullptr;
    RedDot* redDotTask = nullptr;
    RedDot* redDotTaskDaily = nullptr;
    RedDot* redDotTaskWeekly = nullptr;
    RedDot* redDotTaskPeriod = nullptr;
    CompositeStateHolder* payState = nullptr;
    engine::Label* textRefreshTime = nullptr;
    engine::Label* textTaskRefreshTime = nullptr;
    BattlePassRewardInfo* nextRewardInfo = nullptr;
    engine::Button* buttonCompleteAll = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBattlePass : public UIBase<UIBattlePassCtrl> {
public:
    explicit UIBattlePass(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattlePass", std::move(param)) {}

    void UpdateBattlePass();
    void UpdateTasks();
    void UpdateTime();
    void PlayLevelUp();
    void OnTaskGroupSelectedChanged(int32_t selectedIndex);
    static int32_t GetOrderOf(const BattlePassTask& task);
    // The level of the milestone preview for a reward track scrolled to `rows` rows: the first
    // multiple of 5 above the level of the third row shown, at most 50.
    static int32_t MilestoneLevel(float rows);
    // The row the reward track starts on: the first level whose reward waits, or the level.
    static int32_t StartRow();

    std::vector<BattlePassTask> taskList;
    int32_t cycleType = 1;
    int32_t prevNextLevel = -1;
    int32_t levelUpsPlayed = 0;

protected:
    void OnLoadSuccess() override;
    void OnClose() override;
};

class UIBattlePassBuyCtrl : public UICtrlBase {
public:
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonBuyNormal = nullptr;
    engine::Button* buttonBuyAdv = nullptr;
    engine::Button* buttonBuyAdv2 = nullptr;
    CompositeStateHolder* payState = nullptr;
    engine::GameObject* subAniObj = nullptr;
    engine::GameObject* uiObj = nullptr;
    engine::SkeletonGraphic* aniBg = nullptr;
    engine::SkeletonGraphic* iconAni1 = nullptr;
    engine::SkeletonGraphic* iconAni2 = nullptr;
    RewardPreview* rewardPreviewAdv = nullptr;
    RewardPreview* rewardPreview = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBattlePassBuy : public UIBase<UIBattlePassBuyCtrl> {
public:
    explicit UIBattlePassBuy(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattlePassBuy", std::move(param)) {}
    void UpdateBattlePass();
    engine::Task<void> PlayStartAni();

protected:
    void OnLoadSuccess() override;
};

class UIBuyBattlePassLevelCtrl : public UICtrlBase {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Image* imageCostIcon = nullptr;
    NumberInput* inputCount = nullptr;
    engine::Label* textPrice = nullptr;
    engine::Button* buttonMax = nullptr;
    RewardPreview* rewardPreview = nullptr;
    engine::Label* textTips = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIBuyBattlePassLevel : public UIBase<UIBuyBattlePassLevelCtrl> {
public:
    explicit UIBuyBattlePassLevel(std::shared_ptr<UIOpenUIParamBase> param)
        : UIBase("UIBuyBattlePassLevel", std::move(param)) {}
    void UpdateBuyItem();
    void UpdatePrice(int32_t count);
    void OnMaxClick();
    void OnOKClick();
    void OnCancelClick() { Close(); }
    // Levels the coin and the top level allow (coin below one level's price still offers 1).
    static int32_t MaxLevels();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
