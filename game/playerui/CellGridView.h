#pragma once
// A grid view whose cell template is a cell component of its own kind, as the reward, preview
// and cost grids are.

#include <algorithm>
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/GridView.h"
#include "game/ui/UIWidgets.h"

namespace game {

template <class T, class CellT>
class CellGridView : public GridView<T> {
public:
    // The cell template; a list read from a template file names its cell template's object
    // ("cellTemplate"), whose cell this becomes.
    engine::Ref<CellT> cell;

    void SetupCellTemplate() override {
        if (!cell)
            if (engine::GameObject* given = this->cellTemplate.Get()) cell = engine::Ref<CellT>(given->template GetComponent<CellT>());
        this->SetupCells(cell.Get());
    }
    void RemapReferences(const engine::CloneContext& context) override {
        GridView<T>::RemapReferences(context);
        cell = context.Remap(cell);
    }
};

// A cell whose button calls its own OnClick rather than the grid's click callback.
template <class CellT>
void AddOwnClick(CellT& cell, engine::Button* button) {
    if (!button) return;
    button->onClick.Add([ref = engine::Ref<CellT>(&cell)] {
        if (CellT* live = ref.Get()) live->OnClick();
    });
}

// The cell component of a built cell template on `cellObject`, sized `size`: a frame image
// whose button reports the cell's clicks.
template <class CellT>
CellT& AddCellFrame(engine::GameObject& cellObject, engine::Vec2 size) {
    if (auto* rect = engine::RectOf(cellObject)) rect->SetSizeDelta(size);
    auto& frame = cellObject.AddComponent<engine::Image>();
    auto& button = cellObject.AddComponent<engine::Button>();
    button.targetGraphic = &frame;
    auto& cell = cellObject.AddComponent<CellT>();
    cell.button = &button;
    return cell;
}

// The grid on `object` of a view built from a declaration: `size`, a masked vertical scroll
// rect over a content child, and an inactive cell template built by `buildCell`.
template <class Grid, class CellT>
void BuildCellGrid(engine::GameObject& object, Grid& grid, void (*buildCell)(engine::GameObject&), engine::Vec2 size) {
    if (auto* rect = engine::RectOf(object)) rect->SetSizeDelta(size);
    object.AddComponent<engine::Image>().color = {0, 0, 0, 0};
    object.AddComponent<engine::RectMask2D>();
    auto& content = object.CreateChild("content");
    content.UseTransform<engine::RectTransform>();
    auto& scroll = object.AddComponent<engine::ScrollRect>();
    scroll.content = engine::Ref<engine::RectTransform>(engine::RectOf(content));
    scroll.horizontal = false;
    grid.scrollRect = engine::Ref<engine::ScrollRect>(&scroll);
    auto& cellObject = object.CreateChild("cell");
    cellObject.UseTransform<engine::RectTransform>();
    buildCell(cellObject);
    cellObject.SetActive(false);
    grid.cell = engine::Ref<CellT>(cellObject.GetComponent<CellT>());
}

// Lays a grid out in one line that scrolls sideways, or vertically with `cellsPerRow` (at
// least 1) cells per row; then re-initialises it (its pool emptied) for the new layout.
template <class Grid>
void LayOutGrid(Grid& grid, bool sideways, int32_t cellsPerRow) {
    grid.SetHorizontal(sideways);
    grid.MaxCellCount(sideways ? 1 : std::max(1, cellsPerRow));
    grid.ForceInitialize();
}

// Registers a cell grid under its class name for templates: the shared list parameters and
// "cell", the path of the cell template's object, whose CellT is the cell (once per type).
template <class Grid, class CellT>
void RegisterCellGridComponent() {
    static const bool registered = [] {
        engine::ComponentRegistry::Global().Register<Grid>(
            detail::ShortTypeName(typeid(Grid)), [](Grid& grid, const engine::Json& j, engine::TemplateReader& reader) {
                ReadRecycledScrollList(grid, j, reader);
                grid.cell = RefTo<CellT>(j, "cell", reader);
            });
        return true;
    }();
    (void)registered;
}

}  // namespace game
