/*
 * Fills the cells of a carousel of draw types and builds the view they sit in. A draw type leads
 * through its draw state to a pool row, whose picture is loaded into the cell, while the position
 * given by the scroll view decides whether the cell is lit. DecorateViewElement puts together one
 * inactive cell as the template, and RemapReferences carries a cell's references over to its
 * clone.
 */
#include "game/shop/DrawPoolCell.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/config/PropDraw.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/shop/DrawDataManager.h"

namespace game {

void DrawPoolCell::UpdateContent(const int32_t& type) {
    shownType = type;
    const DrawState* state = DrawDataManager::Instance().FindState(type);
    // A type with no state or no pool row starts no load, and the picture is left as it is.
    const PropDraw* pool = state ? PropDraw::Get(state->pool) : nullptr;
    if (pool && image)
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_POOL_ROOT) + pool->image,
                                 std::vector<engine::Image*>{image.Get()})
            .Forget();
}

void DrawPoolCell::UpdatePosition(float position) {
    CommonCell<int32_t>::UpdatePosition(position);
    // The middle is 0.5: a cell at 0.5005 is lit and one at 0.502 is not, so it lights up only
    // when it has all but come to rest.
    highlighted = std::fabs(position - 0.5f) < 0.001f;
    if (selectState) selectState->SetCurrentState(highlighted ? 1 : 0);
}

void DrawPoolCell::RemapReferences(const engine::CloneContext& context) {
    CommonCell<int32_t>::RemapReferences(context);
    image = context.Remap(image);
    selectState = context.Remap(selectState);
}

void DecorateViewElement(DrawPoolScrollView& view) {
    engine::GameObject& root = view.GetGameObject();
    if (auto* rect = engine::RectOf(root)) rect->SetSizeDelta({1000, 200});
    auto& scroller = root.AddComponent<Scroller>();
    scroller.scrollSensitivity = 200;
    engine::GameObject& cell = root.CreateChild("cell");
    auto& cellRect = cell.UseTransform<engine::RectTransform>();
    cellRect.SetSizeDelta({150, 150});
    cell.AddComponent<engine::Image>();
    auto& button = cell.AddComponent<engine::Button>();
    auto& poolCell = cell.AddComponent<DrawPoolCell>();
    poolCell.button = engine::Ref<engine::Button>(&button);
    engine::GameObject& image = cell.CreateChild("image");
    image.UseTransform<engine::RectTransform>().SetSizeDelta({140, 140});
    poolCell.image = engine::Ref<engine::Image>(&image.AddComponent<engine::Image>());
    engine::GameObject& select = cell.CreateChild("selectState");
    select.UseTransform<engine::RectTransform>();
    poolCell.selectState = engine::Ref<CompositeStateHolder>(&select.AddComponent<CompositeStateHolder>());
    // The template is only a pattern for cells, so it stays out of sight.
    cell.SetActive(false);
    view.cellTemplate = engine::Ref<engine::GameObject>(&cell);
    view.scroller = engine::Ref<Scroller>(&scroller);
    view.SetCellSize(400);
}

}  // namespace game
