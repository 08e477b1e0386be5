/*
 * Ties a list of recycled cells to a scroller and keeps one selected index for both. UpdateData
 * gives the items to the cell view and their count to the scroller; the scroller answers through
 * two callbacks, which place the cells and change the selection. Selecting from code or by a click
 * goes the other way, setting the index and moving the scroller. The context object carries the
 * cell size, the selected index and the click handler to the cells.
 */
#pragma once
// CommonScrollView<T>: the carousel. A Scroller holds the position in item units (drag, inertia,
// snapping, wrapping); the cells follow it and the item the scroller settles on becomes the
// selection. A click on a cell selects it and turns it to the middle in 0.5 s.

#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/GridView.h"
#include "game/ui/PositionedCellView.h"
#include "game/ui/Scroller.h"

namespace game {

struct CommonContext {
    float CellSize = 100;
    int32_t SelectedIndex = -1;
    std::any CustomData;
    std::function<void(int32_t)> OnCellClicked;
};

template <class T>
class CommonCell : public ButtonCell<T, CommonContext> {
public:
    // 0.5 is the middle (x 0); 0 one CellSize to the left, 1 one to the right.
    void UpdatePosition(float position) override {
        float size = this->Context ? this->Context->CellSize : 100;
        engine::Transform& t = this->GetTransform();
        // Linear in the position: with a size of 100, 0.75 gives 2 * 100 * 0.75 - 100 = 50, half a
        // cell right of the middle.
        t.SetLocalPosition({2 * size * position - size, 0, 0});
    }
    using RecycledCell<T, CommonContext>::UpdatePosition;
};

template <class T>
class CommonScrollView : public PositionedCellView<T, CommonContext> {
    using Base = PositionedCellView<T, CommonContext>;

public:
    // Optional: without a scroller a selection places the cells directly, with no animation.
    engine::Ref<Scroller> scroller;
    std::function<void(int32_t)> onSelectionChanged;

    CommonScrollView() = default;
    // The selection callback is left out, so a copy does not report to the original's listener.
    CommonScrollView(const CommonScrollView& other) : Base(other), scroller(other.scroller), cellSize(other.cellSize) {}

    void Initialize() override {
        Base::Initialize();
        // The callbacks hold a Ref and test it, since the scroller may still call them after this
        // view is gone.
        auto self = engine::Ref<CommonScrollView>(this);
        this->Context->OnCellClicked = [self](int32_t index) {
            if (self) self->SelectCell(index);
        };
        if (Scroller* s = scroller.Get()) {
            // Taken over once; a later change of the scroller's loop flag is not followed here.
            this->loop = s->loop;
            s->onValueChanged.Add([self](float position) {
                if (self) self->UpdatePosition(position);
            });
            s->onSelectionChanged.Add([self](int32_t index) {
                if (self) self->UpdateSelection(index);
            });
        }
        this->Context->CellSize = cellSize;
    }

    void UpdateData(std::vector<T> items) {
        // Counted before the move, after which the vector's size can no longer be relied on.
        int32_t count = static_cast<int32_t>(items.size());
        this->UpdateContents(std::move(items));
        if (Scroller* s = scroller.Get()) s->SetTotalCount(count);
    }
    void RefreshData() { this->Refresh(); }
    void SetCustomData(std::any data) { this->Context->CustomData = std::move(data); }

    void UpdateSelection(int32_t index) {
        // Stops the echo: SelectCell sets the index before the scroller moves, so when the
        // scroller reports that same index nothing is refreshed or announced twice.
        if (index == this->Context->SelectedIndex) return;
        this->Context->SelectedIndex = index;
        this->Refresh();
        if (onSelectionChanged) onSelectionChanged(index);
    }
    void OnSelectionChanged(std::function<void(int32_t)> callback) { onSelectionChanged = std::move(callback); }
    void OnCellClicked(std::function<void(int32_t)> callback) {
        // Initialize installs its own click handler, so it has to run first or it would overwrite
        // this one. The callback replaces the default selection on click; a caller that still
        // wants it must call SelectCell itself.
        this->EnsureInitialized();
        this->Context->OnCellClicked = std::move(callback);
    }

    void SelectCell(int32_t index) {
        if (index == this->Context->SelectedIndex) return;
        // The index may lie one past either end, as from SelectNextCell on the last item.
        int32_t k = Circular(index);
        UpdateSelection(k);
        if (Scroller* s = scroller.Get())
            s->ScrollTo(static_cast<float>(k), 0.5f, engine::Ease::OutCubic);
        else
            this->UpdatePosition(static_cast<float>(k));
    }
    void SelectCellNow(int32_t index) {
        if (index == this->Context->SelectedIndex) return;
        int32_t k = Circular(index);
        if (Scroller* s = scroller.Get()) {
            // A scroll still under way is stopped first, so that it does not carry the wheel off
            // the position set next.
            s->StopMovement();
            s->SetPosition(static_cast<float>(k));
        } else {
            this->UpdatePosition(static_cast<float>(k));
        }
        UpdateSelection(k);
    }
    void SelectNextCell() { SelectCell(this->Context->SelectedIndex + 1); }
    void SelectPrevCell() { SelectCell(this->Context->SelectedIndex - 1); }
    // Stops the wheel on the nearest item.
    void StopScroll() {
        Scroller* s = scroller.Get();
        if (!s) return;
        s->StopMovement();
        int32_t nearest = static_cast<int32_t>(std::lround(s->Position()));
        // SelectCellNow returns early for the selected index and would leave the wheel between
        // items. At position 2.6 the nearest is 3: if item 3 is selected, only the position is
        // set; otherwise the selection changes too.
        if (Circular(nearest) == this->Context->SelectedIndex)
            s->SetPosition(static_cast<float>(nearest));  // already selected: settle on it
        else
            SelectCellNow(nearest);
    }

    float CellSize() const { return cellSize; }
    void SetCellSize(float value) {
        // Kept twice: the member is what a copy inherits and Initialize hands on, the context's
        // value is what the cells read. Cells already placed move only at their next position
        // update.
        cellSize = value;
        this->Context->CellSize = value;
    }

    int32_t Circular(int32_t index) const { return CircularIndex(index, this->ItemCount()); }

    void RemapReferences(const engine::CloneContext& context) override {
        Base::RemapReferences(context);
        scroller = context.Remap(scroller);
    }

private:
    float cellSize = 100;
};

}  // namespace game
