#pragma once
// GridView<T>: the vertical grid of the feature windows, rows of up to N cells recycled while
// scrolling (RecycledScrollList). A feature derives its grid (XxxGridView) and its cell
// (XxxCell : GridViewCell<T>), and hands its cell template to the grid in SetupCellTemplate.
//
// Alignment and GetAlignment are shared by every list: where the item a scroll aims at comes to
// rest.

#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/BoundCell.h"
#include "game/ui/RecycledScrollList.h"
#include "game/ui/ViewBinder.h"

namespace game {

enum class Alignment : int32_t {
    Upper = 0,
    Middle = 1,
    Lower = 2
};

// Upper 0.0, Middle 0.5, Lower 1.0; any other value 0.5.
float GetAlignment(Alignment alignment);

struct GridViewContext {
    int32_t SelectedIndex = -1;
    std::function<void(int32_t)> OnCellClicked;
};

// The click behaviour every list cell shares: a click on `button` tells the context's
// OnCellClicked the cell's index, when one is set.
template <class CellT>
void AddCellClick(CellT& cell, engine::Button* button) {
    if (!button) return;
    button->onClick.Add([ref = engine::Ref<CellT>(&cell)] {
        CellT* c = ref.Get();
        if (c && c->Context && c->Context->OnCellClicked) c->Context->OnCellClicked(c->Index);
    });
}

// A cell with the shared click behaviour.
template <class T, class TContext>
class ButtonCell : public RecycledCell<T, TContext> {
public:
    engine::Ref<engine::Button> button;

    void Initialize() override { AddCellClick(*this, button.Get()); }
    void RemapReferences(const engine::CloneContext& context) override { button = context.Remap(button); }
};

template <class T>
class GridViewCell : public ButtonCell<T, GridViewContext> {};

// The list operations the grid and the single-column list share: selection, the click
// callback, and scrolls aimed by Alignment.
template <class T, class TContext>
class SelectableScrollList : public RecycledScrollList<T, TContext> {
    using Base = RecycledScrollList<T, TContext>;

public:
    // Refreshes the shown cells only when the selection changes.
    void UpdateSelection(int32_t index) {
        if (index == this->Context->SelectedIndex) return;
        this->Context->SelectedIndex = index;
        this->Refresh();
    }
    void OnCellClicked(std::function<void(int32_t)> callback) { this->Context->OnCellClicked = std::move(callback); }
    void ScrollTo(int32_t index, float duration, engine::Ease easing, Alignment alignment) {
        Base::ScrollTo(index, duration, easing, GetAlignment(alignment));
    }
    void JumpTo(int32_t index, Alignment alignment) { Base::JumpTo(index, GetAlignment(alignment)); }
    using Base::JumpTo;
    using Base::ScrollTo;
};

template <class T>
class GridView : public SelectableScrollList<T, GridViewContext> {
public:
    float PaddingTop() const { return this->GetPaddingHead(); }
    void SetPaddingTop(float v) { this->SetPaddingHead(v); }
    float PaddingBottom() const { return this->GetPaddingTail(); }
    void SetPaddingBottom(float v) { this->SetPaddingTail(v); }
    float SpacingY() const { return this->GetSpacing(); }
    void SetSpacingY(float v) { this->SetSpacing(v); }
    float SpacingX() const { return this->GetCellSpacing(); }
    void SetSpacingX(float v) { this->SetCellSpacing(v); }

    void Initialize() override { SetupCellTemplate(); }

    // The scroll position in rows: 0 with the first row at the top, 1 a row further ...
    float GetIndex() const {
        float p0 = this->ToScrollPosition(0, 0.0f), p1 = this->ToScrollPosition(1, 0.0f);
        return p1 != p0 ? (this->ScrollPosition() - p0) / (p1 - p0) : 0;
    }

    // Sets the cells per row; the cells made for the old count are dropped.
    void MaxCellCount(int32_t count) {
        this->SetCellsPerRow(count);
    }
    // Empties the pool and sets the grid up again (after a change of the cells per row).
    void ForceInitialize() {
        this->ClearPool();
        SetupCellTemplate();
        this->Relayout();
    }

    // A feature grid hands its cell template to SetupCells here.
    virtual void SetupCellTemplate() = 0;

protected:
    // The row set-up: rows of the grid's cells per row made of copies of `cell`'s object.
    void SetupCells(GridViewCell<T>* cell) {
        this->cellTemplate = engine::Ref<engine::GameObject>(cell ? &cell->GetGameObject() : nullptr);
    }
};

// A grid cell that declares its elements in Bind (ViewBinder), as a view does: its template
// (registered with RegisterBoundComponent) names them, and a copy moves them to the copy.
template <class T>
using BoundGridCell = BoundCell<GridViewCell<T>>;

// A grid whose cell template is the list's own "cellTemplate" (set by its template file, or by
// the built parts of a view built from its declaration).
template <class T>
class TemplateGridView : public GridView<T> {
public:
    void SetupCellTemplate() override {}
};

}  // namespace game
