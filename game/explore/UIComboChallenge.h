#pragma once
// The combo challenge's reward list: one row per combo count, claimable once the best combo
// reaches it, with the battle's start button.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/explore/TrainViews.h"
#include "game/ui/BoundCell.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class ComboRewardCell : public BoundCell<GridViewCell<int32_t>> {
public:
    static constexpr int32_t STATE_CLAIMABLE = 0;
    static constexpr int32_t STATE_CLAIMED = 1;
    static constexpr int32_t STATE_LOCKED = 2;

    engine::Ref<CompositeStateHolder> rewardState;
    engine::Ref<CompositeStateHolder> maxState;
    engine::Ref<engine::Label> textName;
    engine::Ref<RewardGridView> rewardGridView;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::Image> max;
    engine::Ref<engine::Image> buttonLock;
    engine::Ref<engine::Button> buttonReceive;
    int32_t combo = 0;

    void Initialize() override;
    void UpdateContent(const int32_t& comboCount) override;
    // Shows the row claimed at once and sends the claim; a refused claim keeps that look
    // until the list is built again.
    void OnButtonReceiveClick();
    void Bind(ViewBinder& b) override;
};

class ComboRewardGridView : public CellGridView<int32_t, ComboRewardCell> {
public:
    ComboRewardCell* GetCellByIndex(int32_t index) const { return trainview::RowAt<ComboRewardCell>(*this, index); }
};
void DecorateViewElement(ComboRewardGridView& grid);

class UIComboChallengeCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    ComboRewardGridView* comboRewardList = nullptr;
    engine::Button* buttonChallenge = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonBack, "buttonBack");
        b(comboRewardList, "comboRewardList");
        b(buttonChallenge, "buttonChallenge");
    }
};

class UIComboChallenge : public UIBase<UIComboChallengeCtrl> {
public:
    explicit UIComboChallenge(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIComboChallenge", std::move(param)) {}
    void UpdateComboReward();
    // After a battle that raised the best combo: takes the new best and redraws the rows.
    engine::Task<void> PlayUnblock();
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

    const std::vector<int32_t>& ComboList() const { return comboList; }
    // The position the list opens at: the first reached combo not yet taken, else the best.
    static int32_t OpenPosition(const std::vector<int32_t>& combos, int32_t maxCombo);

protected:
    void OnLoadSuccess() override;

private:
    std::vector<int32_t> comboList;
};

}  // namespace game
