#pragma once
// A plain list of cells made from one cell template, one cell per item, each reporting its
// tap with its index. Used by the shop's lists, which are short (a store's pool, the packs,
// the paid goods), so cells are kept and reused by position rather than recycled on scroll.
// In a view built from its declaration the template is built from the cell's declaration.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ShopViews.h"

namespace game {

template <class Cell>
class ShopCellList : public engine::Component {
public:
    engine::Ref<engine::GameObject> cellTemplate;

    // Shows `count` cells (making those that are missing, hiding the rest) and fills each with
    // fill(cell, index).
    void Show(int32_t count, const std::function<void(Cell&, int32_t)>& fill) {
        for (int32_t i = 0; i < count; ++i) {
            Cell* cell = CellAt(i);
            if (!cell) cell = Make(i);
            if (!cell) return;
            cell->GetGameObject().SetActive(true);
            cell->index = i;
            fill(*cell, i);
        }
        for (size_t i = static_cast<size_t>(count); i < cells.size(); ++i)
            if (cells[i]) cells[i]->GetGameObject().SetActive(false);
        shown = count;
    }
    void OnCellClicked(std::function<void(int32_t)> callback) { onCellClicked = std::move(callback); }
    Cell* CellAt(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= cells.size()) return nullptr;
        return cells[static_cast<size_t>(index)].Get();
    }
    int32_t Shown() const { return shown; }
    // A tap on the cell at `index`, as its button reports it.
    void Click(int32_t index) {
        if (onCellClicked && index >= 0 && index < shown) onCellClicked(index);
    }

    void RemapReferences(const engine::CloneContext& context) override { cellTemplate = context.Remap(cellTemplate); }

private:
    Cell* Make(int32_t index) {
        engine::GameObject* templ = cellTemplate.Get();
        if (!templ) return nullptr;
        engine::GameObject& object = engine::Instantiate(*templ, &GetGameObject());
        if (auto* rect = engine::RectOf(object)) rect->SetAnchoredPosition({0, -130.0f * static_cast<float>(index)});
        Cell* cell = object.GetComponent<Cell>();
        if (!cell) return nullptr;
        if (cell->button)
            cell->button->onClick.Add([ref = engine::Ref<ShopCellList>(this), cell = engine::Ref<Cell>(cell)] {
                if (ref && cell) ref->Click(cell->index);
            });
        cells.resize(static_cast<size_t>(index) + 1);
        cells[static_cast<size_t>(index)] = engine::Ref<Cell>(cell);
        return cell;
    }

    std::vector<engine::Ref<Cell>> cells;
    std::function<void(int32_t)> onCellClicked;
    int32_t shown = 0;
};

// The cell template of a built list: a hidden child with the cell's declared elements.
template <class Cell>
void BuildCellList(ShopCellList<Cell>& list) {
    engine::GameObject& root = list.GetGameObject();
    if (auto* rect = engine::RectOf(root)) rect->SetSizeDelta({1100, 900});
    engine::GameObject& cellObject = root.CreateChild("cell");
    auto& rect = cellObject.UseTransform<engine::RectTransform>();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({1000, 120});
    Cell& cell = cellObject.AddComponent<Cell>();
    shopview::BuildSubView(cell);
    cellObject.SetActive(false);
    list.cellTemplate = engine::Ref<engine::GameObject>(&cellObject);
}

template <class Cell>
void DecorateViewElement(ShopCellList<Cell>& list) {
    BuildCellList(list);
}

}  // namespace game
