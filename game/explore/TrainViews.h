#pragma once
// What the training mode windows share: the row grid of a built view (a masked vertical list
// with an inactive cell template), the looks of a built row, the scroll reward of a row, and
// the row of a grid index among the rows on screen.

#include <cstdint>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/playerui/RewardCell.h"
#include "game/ui/CompositeStateHolder.h"

namespace game {

namespace trainview {

// `count` looks that change nothing in a built view; a layout gives them content.
CompositeStateHolder& AddLooks(engine::GameObject& parent, const std::string& name, int32_t count);
engine::Label& AddLabel(engine::GameObject& parent, const std::string& name);
// The reward of `scroll` scrolls, shown in a row's reward list.
void ShowScrolls(RewardGridView* grid, int32_t scroll);

// The alpha of a picture or a text to `alpha` over `seconds`, ending with it.
engine::TweenPtr Fade(engine::Graphic& graphic, float alpha, float seconds);
// White at `alpha`.
void SetWhite(engine::Graphic& graphic, float alpha);
// The looks of a row's state holder stop or go on following the row's state.
void SwitchLooks(CompositeStateHolder* holder, bool on);

// The list of a built view: masked, scrolling vertically, over rows built by `buildRow`.
template <class Grid, class CellT>
void BuildRowGrid(Grid& grid, void (*buildRow)(engine::GameObject&)) {
    BuildCellGrid<Grid, CellT>(grid.GetGameObject(), grid, buildRow, {800, 700});
}
// The frame of a built row: its image, its click button and the cell component.
template <class CellT>
CellT& AddRow(engine::GameObject& cellObject) {
    return AddCellFrame<CellT>(cellObject, {800, 140});
}

// The row on screen whose grid index is `index`, or null (only rows on screen have cells).
template <class CellT, class Grid>
CellT* RowAt(const Grid& grid, int32_t index) {
    for (auto* cell : grid.VisibleCells()) {
        auto* row = dynamic_cast<CellT*>(cell);
        if (row && row->Index == index && row->GetGameObject().ActiveInHierarchy()) return row;
    }
    return nullptr;
}

}  // namespace trainview

}  // namespace game
