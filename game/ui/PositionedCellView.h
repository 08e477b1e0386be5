#pragma once
// PositionedCellView: a recycled view whose cells are placed by a position in item units (a
// carousel). The cell of item i stands at (i − position) × `cellInterval` + `scrollOffset`
// across the visible window (0..1; 0.5 is the middle with the default offset); the cells whose
// place falls inside the window are shown and each is told its place, which it turns into its
// own placement. With `loop` the items repeat without end, each cell showing its item index
// wrapped into the count. Cells are copies of the cell template under `cellContainer` (the
// view's own object when unset), made as needed and reused.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/ui/RecycledCell.h"
#include "game/ui/Scroller.h"

namespace game {

template <class TItem, class TContext>
class PositionedCellView : public engine::Component {
public:
    using Cell = RecycledCell<TItem, TContext>;

    engine::Ref<engine::GameObject> cellContainer;
    engine::Ref<engine::GameObject> cellTemplate;
    float cellInterval = 0.25f;
    float scrollOffset = 0.5f;
    bool loop = false;
    std::shared_ptr<TContext> Context = std::make_shared<TContext>();

    PositionedCellView() = default;
    PositionedCellView(const PositionedCellView& other)
        : engine::Component(other),
          cellContainer(other.cellContainer),
          cellTemplate(other.cellTemplate),
          cellInterval(other.cellInterval),
          scrollOffset(other.scrollOffset),
          loop(other.loop) {}

    virtual engine::GameObject* CellTemplate() const { return cellTemplate.Get(); }
    // Runs once before the first layout.
    virtual void Initialize() {}
    virtual void UpdateContents(std::vector<TItem> items) {
        itemsSource = std::move(items);
        Place(currentPosition, true);
    }
    virtual void Relayout() { Place(currentPosition, false); }
    virtual void Refresh() { Place(currentPosition, true); }
    virtual void UpdatePosition(float position) { Place(position, false); }

    int32_t ItemCount() const { return static_cast<int32_t>(itemsSource.size()); }
    const std::vector<TItem>& Items() const { return itemsSource; }
    float CurrentPosition() const { return currentPosition; }
    std::vector<Cell*> VisibleCells() const { return window.Cells(); }
    size_t PoolSize() const { return window.PoolSize(); }
    void ClearPool() { window.Clear(); }

    void RemapReferences(const engine::CloneContext& context) override {
        cellContainer = context.Remap(cellContainer);
        cellTemplate = context.Remap(cellTemplate);
    }

protected:
    void EnsureInitialized() {
        if (initialized) return;
        initialized = true;
        Initialize();
    }

private:
    bool SetupPool() {
        if (window.Ready()) return true;
        engine::GameObject* templ = CellTemplate();
        engine::GameObject* container = cellContainer ? cellContainer.Get() : &GetGameObject();
        if (!templ) {
            if (!warned) engine::LogWarning("carousel {}: no cell template", GetGameObject().Name());
            warned = true;
            return false;
        }
        window.Setup(*templ, *container);
        return true;
    }

    void Place(float position, bool force) {
        EnsureInitialized();
        if (std::isfinite(position)) currentPosition = position;
        if (!SetupPool()) return;
        const int32_t count = ItemCount();
        const float interval = cellInterval > 0 ? cellInterval : 1;
        const float eps = 1e-4f;
        int32_t firstSlot = static_cast<int32_t>(std::ceil(currentPosition - scrollOffset / interval - eps));
        int32_t lastSlot = static_cast<int32_t>(std::floor(currentPosition + (1 - scrollOffset) / interval + eps));
        if (!loop) {
            firstSlot = std::max(firstSlot, 0);
            lastSlot = std::min(lastSlot, count - 1);
        }
        if (count == 0) lastSlot = firstSlot - 1;
        window.Retain(firstSlot, lastSlot);
        for (int32_t slot = firstSlot; slot <= lastSlot; ++slot) {
            int32_t index = loop ? CircularIndex(slot, count) : slot;
            if (index < 0 || index >= count) continue;
            Cell* cell = window.Show(slot, index, itemsSource[static_cast<size_t>(index)], Context, GetGameObject().Name(), force);
            if (!cell) return;
            cell->UpdatePosition((static_cast<float>(slot) - currentPosition) * interval + scrollOffset);
        }
        window.SortByKey();
    }

    std::vector<TItem> itemsSource;
    float currentPosition = 0;
    RecycledCellWindow<Cell> window;
    bool initialized = false;
    bool warned = false;
};

}  // namespace game
