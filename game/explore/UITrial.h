#pragma once
// The trial tower window: every floor (the top first) with its look, first-pass reward and
// quick passes left, the progress toward the next progress reward, the quick-pass purchase and
// the top of the ranking. The spare ranking window lists the ranking past the top three.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CmdTrial.pb.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/protocol/Proto.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/RedDot.h"
#include "game/explore/SdFigure.h"
#include "game/explore/UIChallenge.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class TrialStageCell : public BoundCell<GridViewCell<int32_t>> {
public:
    engine::Ref<CompositeStateHolder> qualityState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textQuickPass;
    engine::Ref<engine::Image> imageRewardIcon;
    // The amount of the reward the icon shows.
    engine::Ref<engine::Label> textRewardNum;
    engine::Ref<CompositeStateHolder> trialState;
    engine::Ref<engine::Button> buttonChallenge;
    engine::Ref<engine::Button> buttonQuickPass;
    engine::Ref<RedDot> redDotQuickPass;
    // The floor's guardian: the character of the formation's eighth monster (its first when
    // that slot is empty).
    engine::Ref<SdFigure> characterUI;
    int32_t floor = 0;

    void Initialize() override;
    void UpdateContent(const int32_t& floorId) override;
    // Climbs to the floor above the highest passed, whichever row was pressed.
    void OnButtonChallengeClick();
    void OnButtonQuickPassClick();
    void Bind(ViewBinder& b) override;
};

class TrialRankCell : public RankCellOf<Proto::TrialRankingItemData> {};

class TrialStageGridView : public CellGridView<int32_t, TrialStageCell> {};
class TrialRankGridView : public CellGridView<Proto::TrialRankingItemData, TrialRankCell> {};
void DecorateViewElement(TrialStageGridView& grid);
void DecorateViewElement(TrialRankGridView& grid);

class UITrialCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonBack = nullptr;
    TrialStageGridView* stageList = nullptr;
    engine::Button* buttonReward = nullptr;
    engine::Button* buttonBuyQuickPass = nullptr;
    engine::Label* textProgress = nullptr;
    engine::Label* textQuickPassCount = nullptr;
    engine::Label* textBuyQuickPassCount = nullptr;
    engine::Button* buttonRank = nullptr;
    TrialRankGridView* rankList = nullptr;
    RedDot* redDotProgress = nullptr;
    CompositeStateHolder* progressState = nullptr;

    void Bind(ViewBinder& b) override;
};

class UITrial : public UIBase<UITrialCtrl> {
public:
    static constexpr int32_t RANKING_TRIAL = 1;

    explicit UITrial(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UITrial", std::move(param)) {}

    std::vector<int32_t> floors;

    void UpdateTrial(bool jumpDefault);
    engine::Task<void> UpdateRank();
    static bool HasReward();
    void OnRewardClick();
    void OnBuyQuickPassClick();
    void OnRankClick();
    void OnBackClick() { Close(); }
    void OnTrialChanged() { UpdateTrial(false); }
    // "FirstLevel": the lowest floor's challenge button.
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;
    TrialStageCell* FindFirstCell() const;

protected:
    void OnLoadSuccess() override;

private:
    UIRect GetFisrtCellMaskRect();
    UIRect GetFisrtCellCircleRect();
};

class UITrialRankingCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    TrialRankGridView* rankList = nullptr;
    TrialRankCell* selfRank = nullptr;
    engine::Label* textTopName0 = nullptr;
    engine::Label* textTopName1 = nullptr;
    engine::Label* textTopName2 = nullptr;
    SdFigure* figure0 = nullptr;
    SdFigure* figure1 = nullptr;
    SdFigure* figure2 = nullptr;

    void Bind(ViewBinder& b) override;
};

class UITrialRanking : public UIBase<UITrialRankingCtrl> {
public:
    explicit UITrialRanking(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UITrialRanking", std::move(param)) {}

    void UpdateRank();
    void OnCloseClick() { Close(); }
    void OnBackClick() { Close(); }

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
