#pragma once
// The cost cell and grid: one cost with its icon and "owned/needed" (short number forms);
// the state holder shows 1 when the player owns less than needed, else 0. A click opens the
// information window of the cost's currency or item.

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/playerui/CellGridView.h"
#include "game/player/CostInfo.h"
#include "game/playerui/PlayerViewElements.h"  // built views find their grids through it
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"

namespace game {

class CostCell : public GridViewCell<CostInfo> {
public:
    static constexpr int32_t STATE_ENOUGH = 0;
    static constexpr int32_t STATE_SHORT = 1;

    engine::Ref<engine::Label> textNum;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> resObj;
    engine::Ref<CompositeStateHolder> costState;
    CostInfo data;
    // The number's size as the cell was made (0 until its first update).
    float numberSize = 0;

    // The cell's own click, not the grid's.
    void Initialize() override;
    void UpdateContent(const CostInfo& cost) override;
    void OnClick();

    void RemapReferences(const engine::CloneContext& context) override {
        GridViewCell<CostInfo>::RemapReferences(context);
        textNum = context.Remap(textNum);
        icon = context.Remap(icon);
        resObj = context.Remap(resObj);
        costState = context.Remap(costState);
    }
};

class CostGridView : public CellGridView<CostInfo, CostCell> {};

}  // namespace game
