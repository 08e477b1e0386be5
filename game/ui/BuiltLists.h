#pragma once
// The list parts of a view built from its declaration (ViewBinder's Build mode, a template
// without a file): a masked scroll rect over a content rect and a hidden cell template whose
// elements come from the cell's own Bind. In the other modes these do nothing.

#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/GridView.h"
#include "game/ui/VHScrollView.h"
#include "game/ui/ViewBinder.h"

namespace game {

// In a view built from its declaration: the list element becomes a masked scroll rect of
// `size` over a content rect, and gets one hidden cell template of kind CellT of `cellSize`,
// its elements built from the cell's own Bind and a button over it for clicks. Returns the
// scroll rect's content and the template cell; nothing in the other modes.
engine::ScrollRect* BuildScrollParts(ViewBinder& b, engine::Component* list, engine::Vec2 size);
template <class CellT>
CellT* BuildCellTemplate(ViewBinder& b, engine::Component* list, engine::Vec2 cellSize) {
    if (b.GetMode() != ViewBinder::Mode::Build || !list) return nullptr;
    engine::GameObject& object = list->GetGameObject().CreateChild("cellTemplate");
    auto& rect = object.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(cellSize);
    object.AddComponent<engine::Image>().color = {0.2f, 0.2f, 0.25f, 1};
    auto& button = object.AddComponent<engine::Button>();
    CellT& cell = object.AddComponent<CellT>();
    cell.button = engine::Ref<engine::Button>(&button);
    auto builder = ViewBinder::Builder(object);
    cell.Bind(builder);
    object.SetActive(false);
    return &cell;
}
// A grid with its scroll parts and cell template built.
template <class CellT, class T>
void BuildGrid(ViewBinder& b, GridView<T>* grid, engine::Vec2 size, engine::Vec2 cellSize, int32_t perRow = 1) {
    if (b.GetMode() != ViewBinder::Mode::Build || !grid) return;
    BuildScrollParts(b, grid, size);
    grid->scrollRect = engine::Ref<engine::ScrollRect>(grid->template GetComponent<engine::ScrollRect>());
    if (CellT* cell = BuildCellTemplate<CellT>(b, grid, cellSize)) grid->cellTemplate = engine::Ref<engine::GameObject>(&cell->GetGameObject());
    grid->SetCellsPerRow(perRow);
}
// A variable-height list with its scroll parts and cell template built.
template <class CellT, class T>
void BuildVHList(ViewBinder& b, VHScrollView<T>* list, engine::Vec2 size, engine::Vec2 cellSize) {
    if (b.GetMode() != ViewBinder::Mode::Build || !list) return;
    engine::ScrollRect* scroll = BuildScrollParts(b, list, size);
    list->scroller = engine::Ref<engine::ScrollRect>(scroll);
    list->cellContainer = scroll->content;
    if (CellT* cell = BuildCellTemplate<CellT>(b, list, cellSize)) list->cellTemplate = engine::Ref<engine::GameObject>(&cell->GetGameObject());
}

}  // namespace game
