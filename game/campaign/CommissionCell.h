#pragma once
// One row of the commission list: its condition text, the progress against the level's target
// as a bar and a text, the fixed activeness it gives, and the go, receive and give-up buttons.
// States: 0 offered, 1 accepted, 2 target reached, 3 finished.

#include <cstdint>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"

namespace game {

class CommissionCell : public BoundCell<GridViewCell<CommissionState>> {
public:
    CompositeStateHolder* commissionState = nullptr;
    engine::Label* textActiveness = nullptr;
    engine::Label* textCond = nullptr;
    engine::Button* buttonGo = nullptr;
    engine::Button* buttonReceive = nullptr;
    engine::Button* buttonGiveUp = nullptr;
    engine::Image* imageProgress = nullptr;
    engine::Label* textProgress = nullptr;

    void Bind(ViewBinder& b) override;
    void Initialize() override;
    void UpdateContent(const CommissionState& state) override;

    CommissionState commission;
    int32_t shownState = 0;
};

// The commission rows, `MaxCellCount` cells per row.
class CommissionGridView : public CellGridView<CommissionState, CommissionCell> {};
void DecorateViewElement(CommissionGridView& grid);

}  // namespace game
