#pragma once
// The dispatch-mission list: one row per offered or started mission in display order, with
// its countdown while it runs, the information currency, the refreshes and complete-all.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/TrainViews.h"
#include "game/ui/BoundCell.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class MissionCell : public BoundCell<GridViewCell<Mission>> {
public:
    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_RUNNING = 1;
    static constexpr int32_t STATE_FINISHED = 2;

    engine::Ref<CompositeStateHolder> missionState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textCost;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Label> textRemainTime;
    engine::Ref<engine::Label> textCostSpeedUp;
    engine::Ref<CompositeStateHolder> speeeCostState;
    engine::Ref<engine::Label> textQuality;
    engine::Ref<RewardCell> rewardCell;
    engine::Ref<CompositeStateHolder> qualityState;
    engine::Ref<engine::Button> buttonComplete;
    engine::Ref<engine::Button> buttonStart;
    engine::Ref<engine::Button> buttonSpeedUp;
    int32_t missionIndex = 0;
    // The list's scroll view, switched back on by a start (a tutorial highlight switches it off).
    engine::Ref<engine::ScrollRect> listScroll;

    void Initialize() override;
    void UpdateContent(const Mission& mission) override;
    // The bar and the countdown of a running mission at the device's time.
    void UpdateTime(const Mission& mission);
    // The countdown keeps moving while the row is shown; the look changes only on a redraw.
    void Update() override;
    void Bind(ViewBinder& b) override;
    void RemapReferences(const engine::CloneContext& context) override;

    // "hh:mm:ss" of `ms` (two digits each), led by the whole days as the days text when
    // there are any ("155天 13:16:53").
    static std::string FormatRemain(int64_t ms);

private:
    int64_t shownFinishTime = 0;
    int32_t shownMissionId = 0;
};

class MissionGridView : public CellGridView<Mission, MissionCell> {
public:
    MissionCell* GetCellByIndex(int32_t index) const { return trainview::RowAt<MissionCell>(*this, index); }
};
void DecorateViewElement(MissionGridView& grid);

class UIMissionCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonBack = nullptr;
    MissionGridView* missionList = nullptr;
    engine::Label* textInformation = nullptr;
    engine::Label* textRefreshCount = nullptr;
    engine::Button* buttonCompleteAll = nullptr;
    engine::Button* buttonRefresh = nullptr;
    engine::Button* buttonRefresh2 = nullptr;
    CompositeStateHolder* refreshState = nullptr;
    CompositeStateHolder* refreshCostState = nullptr;
    RedDot* redDotCompleteAll = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonBack, "buttonBack");
        b(missionList, "missionList");
        b(textInformation, "textInformation");
        b(textRefreshCount, "textRefreshCount");
        b(buttonCompleteAll, "buttonCompleteAll");
        b(buttonRefresh, "buttonRefresh");
        b(buttonRefresh2, "buttonRefresh2");
        b(refreshState, "refreshState");
        b(refreshCostState, "refreshCostState");
        b(redDotCompleteAll, "redDotCompleteAll");
        // A built view carries the two looks of each without content.
        if (b.GetMode() == ViewBinder::Mode::Build) {
            refreshState->states->resize(2);
            refreshCostState->states->resize(2);
        }
    }
};

class UIMission : public UIBase<UIMissionCtrl> {
public:
    explicit UIMission(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMission", std::move(param)) {}
    void UpdateMission();
    void UpdateCurrency();
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

protected:
    void OnLoadSuccess() override;

private:
    MissionCell* FirstMission() const;
};

}  // namespace game
