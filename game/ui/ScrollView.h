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
class ScrollViewCell : public ButtonCell<T, ScrollViewContext> {};

template <class T>
class ScrollView : public SelectableScrollList<T, ScrollViewContext> {
    using Base = SelectableScrollList<T, ScrollViewContext>;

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
};

}  // namespace game
