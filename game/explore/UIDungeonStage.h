#pragma once
// The dungeon stage window: the chosen kind's ladder of stages, or for a weekly kind the
// stones of the week (a stone's challenge shows that stone's ladder), under a header row of
// the kind and four kind tabs. A stage's challenge opens the entry popup.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/playerui/RewardPreview.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

// A kind row (also the window's header).
class DungeonCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> indexState;
    engine::Ref<engine::Image> imageTitle;
    // The kind's name as text, so that the row reads without its title art.
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textTip;
    engine::Ref<engine::Image> imageBackground;
    engine::Ref<RedDot> redDot;  // optional

    void UpdateContent(const int32_t& dungeonId) override;
    void Bind(ViewBinder& b) override;
};

class DungeonStageCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> stageState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textTip;
    engine::Ref<CompositeStateHolder> costState;
    engine::Ref<CompositeStateHolder> costIconState;
    engine::Ref<engine::Label> textCost;
    engine::Ref<CompositeStateHolder> conditionState;
    engine::Ref<CompositeStateHolder> difficultyState;
    engine::Ref<engine::Button> buttonChallenge;
    engine::Ref<engine::Button> buttonQuickPass;
    engine::Ref<engine::GameObject> maxObj;
    engine::Ref<RewardPreview> rewardPreview;
    int32_t stageId = 0;

    void Initialize() override;
    void UpdateContent(const int32_t& id) override;
    // Selects the stage and opens the entry popup; the stage grid scrolls again (a tutorial
    // highlight stops it).
    void OnButtonChallengeClick();
    // Quick passes are not offered for dungeon stages.
    void OnButtonQuickPassClick() {}
    void Bind(ViewBinder& b) override;
};

class DungeonStoneCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> stageState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textTip;
    engine::Ref<CompositeStateHolder> costState;
    engine::Ref<CompositeStateHolder> elementState;
    engine::Ref<engine::Button> buttonChallenge;
    engine::Ref<RewardPreview> rewardPreview;
    int32_t subType = 0;

    void Initialize() override;
    void UpdateContent(const int32_t& stoneId) override;
    // Shows the stone's ladder in the open stage window (the weekday is not tested).
    void OnButtonChallengeClick();
    void Bind(ViewBinder& b) override;
};

class DungeonGridView : public CellGridView<int32_t, DungeonCell> {};
class DungeonStageGridView : public CellGridView<int32_t, DungeonStageCell> {};
class DungeonStoneGridView : public CellGridView<int32_t, DungeonStoneCell> {};

void DecorateViewElement(DungeonCell& cell);
void DecorateViewElement(DungeonStageGridView& grid);
void DecorateViewElement(DungeonStoneGridView& grid);

// The reward preview of a reward group without the player-experience entries (type 1).
void ShowRewardWithoutExp(RewardPreview* preview, int32_t rewardId);

class UIDungeonStageCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    DungeonStageGridView* stageList = nullptr;
    DungeonStoneGridView* stoneList = nullptr;
    DungeonCell* header = nullptr;
    engine::Label* textTitle = nullptr;
    CompositeStateHolder* viewState = nullptr;
    StateButtonGroup* tabGroup = nullptr;
    RedDot* redDotTab1 = nullptr;
    RedDot* redDotTab2 = nullptr;
    RedDot* redDotTab3 = nullptr;
    RedDot* redDotTab4 = nullptr;
    engine::GameObject* objTabStone = nullptr;
    engine::GameObject* objTabEquip = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIDungeonStage : public UIBase<UIDungeonStageCtrl> {
public:
    explicit UIDungeonStage(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDungeonStage", std::move(param)) {}

    std::vector<int32_t> dungeonStageList;
    std::vector<int32_t> dungeonStoneList;
    int32_t openStoneIndex = 0;

    void UpdateTab();
    void UpdateFunctionality();
    void UpdateDungeonStone();
    void UpdateDungeonStage();
    void OnTabGroupSelectedChanged(int32_t index);
    void OnCloseClick() { Close(); }
    void OnBackClick();

    // "FirstRow": the first stage row's challenge button; "OpenStone": today's stone row's.
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;
    DungeonStageCell* FindFirstCell() const;
    DungeonStoneCell* FindStoneCell() const;

protected:
    void OnLoadSuccess() override;

private:
    void ShowHeader(int32_t dungeonId);
    UIRect GetFisrtCellMaskRect();
    UIRect GetFisrtCellCircleRect();
    UIRect GetStoneCellMaskRect();
    UIRect GetStoneCellCircleRect();
};

}  // namespace game
