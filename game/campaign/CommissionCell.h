#pragma once
// One row of the commission list: its condition text, the progress against the level's target
// as a bar and a text, the fixed activeness it gives, and the go, receive and give-up buttons.
// States: 0 offered, 1 accepted, 2 target reached, 3 finished.

#include <cstdint>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/campaign/CommissionDataManager.h"
#include "game/shop/ShopCellList.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UICtrlBase.h"

namespace game {

class CommissionCell : public UISubCtrlBase {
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
    void UpdateContent(const CommissionState& state);

    // The list's own whole-cell tap; commission cells act through their buttons only.
    engine::Button* button = nullptr;
    int32_t index = 0;
    CommissionState commission;
    int32_t shownState = 0;

private:
    bool wired = false;  // the buttons are bound on the first fill
};

// The commission rows, one cell per held commission.
class CommissionGridView : public ShopCellList<CommissionCell> {
public:
    // Cells per row of the grid's layout.
    int32_t MaxCellCount = 1;

    void UpdateContents(std::vector<CommissionState> states);

private:
    std::vector<CommissionState> items;
};
inline void DecorateViewElement(CommissionGridView& grid) { BuildCellList(grid); }

}  // namespace game
