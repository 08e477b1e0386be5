#pragma once
// ScrollView<T>: a single-column list of equal cells (`cellSize` tall), recycled while
// scrolling. Its cells derive from ScrollViewCell<T>; the context tells them how many items
// the last UpdateData gave, so a cell can place itself by the total.

#include <cstdint>
#include <functional>
#include <vector>

#include "game/ui/GridView.h"

namespace game {

struct ScrollViewContext {
    int32_t DataCount = 0;
    int32_t SelectedIndex = -1;
    std::function<void(int32_t)> OnCellClicked;
};

template <class T>
class ScrollViewCell : public RecycledCell<T, ScrollViewContext> {
public:
    engine::Ref<engine::Button> button;

    void Initialize() override { AddCellClick(*this, button.Get()); }
    void RemapReferences(const engine::CloneContext& context) override { button = context.Remap(button); }
};

template <class T>
class ScrollView : public RecycledScrollList<T, ScrollViewContext> {
    using Base = RecycledScrollList<T, ScrollViewContext>;

public:
    float cellSize = 100;

    float PaddingTop() const { return this->GetPaddingHead(); }
    void SetPaddingTop(float v) { this->SetPaddingHead(v); }
    float PaddingBottom() const { return this->GetPaddingTail(); }
    void SetPaddingBottom(float v) { this->SetPaddingTail(v); }
    float Spacing() const { return this->GetSpacing(); }
    void SetSpacing(float v) { Base::SetSpacing(v); }

    // The template's width and `cellSize` tall.
    engine::Vec2 CellSize() const override { return {Base::CellSize().x, cellSize}; }

    // The count is stored before the cells are filled, so that they already see it.
    void UpdateData(std::vector<T> items) {
        this->Context->DataCount = static_cast<int32_t>(items.size());
        this->UpdateContents(std::move(items));
    }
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

}  // namespace game
