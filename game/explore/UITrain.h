#pragma once
// The training modes as a list (form lessons, combo challenge, training combat) with a
// placeholder row at the end; a row opens its mode window and closes the list. The list does
// not ask the feature gates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

struct PropTrain;

// A mode row (id 1 to 3) or the placeholder row (id 0, newState 1).
class TrainCell : public BoundCell<GridViewCell<int32_t>> {
public:
    CompositeStateHolder* indexState = nullptr;
    CompositeStateHolder* newState = nullptr;
    engine::Label* textName = nullptr;
    engine::Label* textTip = nullptr;
    engine::Image* imageTrain = nullptr;
    RedDot* redDot = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const int32_t& trainId) override;
    // The mode's picture at its own size; of overlapping loads the latest wins.
    void UpdateImage(const PropTrain& train);

    std::string loadingPath;
};

class TrainGridView : public CellGridView<int32_t, TrainCell> {};

class UITrainCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    UITrainCtrl() { hideOtherScreenWhenThisOnTop = true; }

    TrainGridView* trainList = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;

    void Bind(ViewBinder& b) override {
        b(trainList, "trainList");
        b(buttonClose, "buttonClose");
        b(buttonBack, "buttonBack");
    }
};

class UITrain : public UIBase<UITrainCtrl> {
public:
    static constexpr int32_t TRAIN_FORM_LESSON = 1;
    static constexpr int32_t TRAIN_COMBO_CHALLENGE = 2;
    static constexpr int32_t TRAIN_COMBAT = 3;

    explicit UITrain(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UITrain", std::move(param)) {}

    void UpdateTrain();
    void OnTrainListCellClicked(int32_t index);

    const std::vector<int32_t>& TrainList() const { return trainList; }

protected:
    void OnLoadSuccess() override;

private:
    std::vector<int32_t> trainList;
};

}  // namespace game
