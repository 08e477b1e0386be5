#pragma once
// The preview cell and grid: a reward that may be given, shown like a reward cell with the
// amount as its range ("min-max" in the short number form, one number when they are equal).
// The cell never hides itself; a click shows the information of the preview, also during a
// tutorial.

#include "game/playerui/RewardCell.h"
#include "game/player/RewardPreviewInfo.h"

namespace game {

class RewardPreviewCell : public RewardCellBase<RewardPreviewInfo> {
public:
    void UpdateContent(const RewardPreviewInfo& preview) override;
    void OnClick() override;
};

class RewardPreviewGridView : public CellGridView<RewardPreviewInfo, RewardPreviewCell> {};

}  // namespace game
