#pragma once
// RecycledScrollList: a list of equal cells in rows of `cellsPerRow`, shown through a scroll
// rect (on the same object unless `scrollRect` names one). Cells are copies of the cell
// template made under the scroll rect's content and reused while scrolling: only the rows
// that overlap the viewport have cells, so a list never holds more cells than the rows that
// fit plus one, times the row's cells. A cell that keeps its item while the list scrolls is
// not filled again; Refresh fills every shown cell again.
//
// A list scrolls vertically (rows go down, a row's cells left to right) or, once set
// horizontal, sideways (the "rows" are columns that go right, a column's cells top to
// bottom). Scroll positions are canvas units along the scroll axis from the content's head
// (its top, or its left end; 0 shows the head padding). The content is stretched across the
// viewport and hung from its head; its length follows the items: head padding, rows with row
// spacing between them, tail padding.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/RecycledCell.h"

namespace game {

// Where an item comes to rest in the view: its top at the top (0), its middle in the middle
// (0.5), its bottom at the bottom (1), or anything between.
using AlignmentFraction = float;

template <class TItem, class TContext>
class RecycledScrollList : public engine::Component {
public:
    using Cell = RecycledCell<TItem, TContext>;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> cellTemplate;
    std::shared_ptr<TContext> Context = std::make_shared<TContext>();

    RecycledScrollList() = default;
    RecycledScrollList(const RecycledScrollList& other)
        : engine::Component(other),
          scrollRect(other.scrollRect),
          cellTemplate(other.cellTemplate),
          layout(other.layout) {}

    // ---- the layout values; each setter lays the list out again ----
    float GetPaddingHead() const { return layout.paddingHead; }
    float GetPaddingTail() const { return layout.paddingTail; }
    float GetSpacing() const { return layout.spacing; }
    float GetCellSpacing() const { return layout.cellSpacing; }
    int32_t GetCellsPerRow() const { return layout.cellsPerRow; }
    void SetPaddingHead(float v) {
        layout.paddingHead = v;
        Relayout();
    }
    void SetPaddingTail(float v) {
        layout.paddingTail = v;
        Relayout();
    }
    void SetSpacing(float v) {
        layout.spacing = v;
        Relayout();
    }
    void SetCellSpacing(float v) {
        layout.cellSpacing = v;
        Relayout();
    }
    // At least 1. Cells made for another count stay in the pool; ClearPool drops them.
    void SetCellsPerRow(int32_t n) {
        layout.cellsPerRow = std::max(1, n);
        Relayout();
    }
    bool IsHorizontal() const { return layout.horizontal; }
    // The scroll axis; the scroll rect follows it. The content goes back to its head.
    void SetHorizontal(bool horizontal) {
        layout.horizontal = horizontal;
        if (engine::ScrollRect* s = scrollRect.Get()) {
            s->horizontal = horizontal;
            s->vertical = !horizontal;
            if (s->content) s->content->SetAnchoredPosition({0, 0});
        }
        Relayout();
    }

    // ---- the list's operations ----
    virtual engine::GameObject* CellTemplate() const { return cellTemplate.Get(); }
    // Runs once before the first layout.
    virtual void Initialize() {}
    virtual void UpdateContents(std::vector<TItem> items) {
        itemsSource = std::move(items);
        Layout(true);
    }
    // Lays the content and the cells out again; cells that keep their items are not refilled.
    virtual void Relayout() { Layout(false); }
    // Fills every shown cell again.
    virtual void Refresh() { Layout(true); }
    // Scrolls to `position` at once (clamped into the scrollable range).
    virtual void UpdatePosition(float position) {
        EnsureInitialized();
        SetScrollPosition(std::clamp(position, 0.0f, MaxScrollPosition()));
        PlaceCells(false);
    }
    // The cell size: the template's rect.
    virtual engine::Vec2 CellSize() const {
        engine::GameObject* t = CellTemplate();
        engine::RectTransform* rect = t ? engine::RectOf(*t) : nullptr;
        return rect ? rect->Size() : engine::Vec2{100, 100};
    }
    // Whether the content is longer than the view.
    virtual bool Scrollable() const { return MaxScrollPosition() > 0; }
    virtual void JumpTo(int32_t itemIndex, AlignmentFraction alignment) {
        EnsureInitialized();
        animation.reset();
        if (engine::ScrollRect* s = scrollRect.Get()) s->StopMovement();
        UpdatePosition(ToScrollPosition(RowOf(itemIndex), alignment));
    }
    virtual void ScrollTo(int32_t itemIndex, float duration, engine::Ease easing, AlignmentFraction alignment,
                          std::function<void()> onComplete = {}) {
        EnsureInitialized();
        float target = std::clamp(ToScrollPosition(RowOf(itemIndex), alignment), 0.0f, MaxScrollPosition());
        if (engine::ScrollRect* s = scrollRect.Get()) s->StopMovement();
        animation = Animation{ScrollPosition(), target, std::max(0.0f, duration), 0, easing, std::move(onComplete)};
        if (animation->duration <= 0) Animate(0);
    }
    void ScrollTo(int32_t itemIndex, float duration, AlignmentFraction alignment, std::function<void()> onComplete = {}) {
        ScrollTo(itemIndex, duration, engine::Ease::OutCubic, alignment, std::move(onComplete));
    }
    // Destroys every cell; the next layout makes new ones.
    void ClearPool() { window.Clear(); }

    // ---- geometry ----
    int32_t ItemCount() const { return static_cast<int32_t>(itemsSource.size()); }
    const std::vector<TItem>& Items() const { return itemsSource; }
    int32_t RowCount() const {
        int32_t n = layout.cellsPerRow;
        return (ItemCount() + n - 1) / n;
    }
    // A size's extent along the scroll axis, and across it.
    float Along(engine::Vec2 size) const { return layout.horizontal ? size.x : size.y; }
    float Across(engine::Vec2 size) const { return layout.horizontal ? size.y : size.x; }
    float RowStride() const { return Along(CellSize()) + layout.spacing; }
    // The content's and the view's extent along the scroll axis.
    float ContentLength() const {
        int32_t rows = RowCount();
        float cells = rows > 0 ? rows * Along(CellSize()) + (rows - 1) * layout.spacing : 0;
        return layout.paddingHead + cells + layout.paddingTail;
    }
    float ViewLength() const {
        engine::ScrollRect* s = scrollRect.Get();
        if (!s) return 0;
        engine::RectTransform* view = s->viewport ? s->viewport.Get() : engine::RectOf(*s);
        return view ? Along(view->Size()) : 0;
    }
    float MaxScrollPosition() const { return std::max(0.0f, ContentLength() - ViewLength()); }
    // The scroll position that shows `row` at `alignment`, not clamped.
    float ToScrollPosition(int32_t row, AlignmentFraction alignment) const {
        float top = layout.paddingHead + static_cast<float>(row) * RowStride();
        return top - alignment * (ViewLength() - Along(CellSize()));
    }
    float ScrollPosition() const {
        engine::ScrollRect* s = scrollRect.Get();
        engine::RectTransform* content = s ? s->content.Get() : nullptr;
        if (!content) return 0;
        // A sideways list's content moves left as it scrolls on.
        return layout.horizontal ? -content->AnchoredPosition().x : content->AnchoredPosition().y;
    }
    // The cells shown now, in item order.
    std::vector<Cell*> VisibleCells() const { return window.Cells(); }
    size_t PoolSize() const { return window.PoolSize(); }

    void RemapReferences(const engine::CloneContext& context) override {
        scrollRect = context.Remap(scrollRect);
        cellTemplate = context.Remap(cellTemplate);
    }

protected:
    void Awake() override {
        if (!scrollRect) scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    }
    void Update() override {
        if (!animation) return;
        engine::Engine* e = engine::Engine::Current();
        Animate(e ? e->UnscaledDeltaTime() : 0);
    }
    void EnsureInitialized() {
        if (initialized) return;
        initialized = true;
        if (!scrollRect) scrollRect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
        if (engine::ScrollRect* s = scrollRect.Get())
            s->onValueChanged.Add([ref = engine::Ref<RecycledScrollList>(this)](engine::Vec2) {
                if (ref) ref->PlaceCells(false);
            });
        Initialize();
    }
    int32_t RowOf(int32_t itemIndex) const { return std::max(0, itemIndex) / layout.cellsPerRow; }
    const TItem* ItemAt(int32_t index) const {
        if (index < 0 || index >= ItemCount()) return nullptr;
        return &itemsSource[static_cast<size_t>(index)];
    }

    struct Layout_ {
        float paddingHead = 0, paddingTail = 0, spacing = 0, cellSpacing = 0;
        int32_t cellsPerRow = 1;
        bool horizontal = false;
    } layout;

private:
    struct Animation {
        float from = 0, to = 0, duration = 0, elapsed = 0;
        engine::Ease easing = engine::Ease::OutCubic;
        std::function<void()> onComplete;
    };

    void Animate(float dt) {
        if (!animation) return;
        if (engine::ScrollRect* s = scrollRect.Get(); s && s->IsDragging()) {
            animation.reset();  // the player took over
            return;
        }
        animation->elapsed += dt;
        float t = animation->duration > 0 ? std::min(animation->elapsed / animation->duration, 1.0f) : 1.0f;
        SetScrollPosition(animation->from + (animation->to - animation->from) * engine::EaseValue(animation->easing, t));
        PlaceCells(false);
        if (t >= 1) {
            auto done = std::move(animation->onComplete);
            animation.reset();
            if (done) done();
        }
    }

    void SetScrollPosition(float position) {
        engine::ScrollRect* s = scrollRect.Get();
        engine::RectTransform* content = s ? s->content.Get() : nullptr;
        if (!content) return;
        s->StopMovement();
        PutScrollPosition(*content, position);
    }
    void PutScrollPosition(engine::RectTransform& content, float position) {
        if (layout.horizontal)
            content.SetAnchoredPosition({-position, content.AnchoredPosition().y});
        else
            content.SetAnchoredPosition({content.AnchoredPosition().x, position});
    }

    bool SetupPool() {
        if (window.Ready()) return true;
        engine::ScrollRect* s = scrollRect.Get();
        engine::GameObject* templ = CellTemplate();
        if (!s || !s->content || !templ) {
            if (!warned) engine::LogWarning("recycled list {}: no scroll rect, content or cell template", GetGameObject().Name());
            warned = true;
            return false;
        }
        window.Setup(*templ, s->content->GetGameObject());
        return true;
    }

    void Layout(bool force) {
        EnsureInitialized();
        engine::ScrollRect* s = scrollRect.Get();
        engine::RectTransform* content = s ? s->content.Get() : nullptr;
        if (content) {
            if (layout.horizontal) {
                // Hung from the viewport's left, as tall as it, as wide as the items.
                content->SetAnchors({0, 0}, {0, 1});
                content->SetPivot({0, 0.5f});
                content->SetSizeDelta({ContentLength(), 0});
            } else {
                // Hung from the viewport's top, as wide as it, as tall as the items.
                content->SetAnchors({0, 1}, {1, 1});
                content->SetPivot({0.5f, 1});
                content->SetSizeDelta({0, ContentLength()});
            }
            float p = ScrollPosition();
            float clamped = std::clamp(p, 0.0f, MaxScrollPosition());
            if (!s->IsDragging() && clamped != p) PutScrollPosition(*content, clamped);
        }
        PlaceCells(force);
    }

    void PlaceCells(bool force) {
        if (!SetupPool()) return;
        const int32_t n = layout.cellsPerRow;
        const engine::Vec2 size = CellSize();
        const float stride = RowStride();
        const float view = ViewLength();
        const float p = ScrollPosition();
        int32_t first = 0, last = -1;
        if (ItemCount() > 0 && stride > 0) {
            int32_t rows = RowCount();
            int32_t firstRow = static_cast<int32_t>(std::floor((p - layout.paddingHead) / stride));
            // A row whose top lies at or past the view's bottom edge is not visible.
            int32_t lastRow = static_cast<int32_t>(std::ceil((p + view - layout.paddingHead) / stride)) - 1;
            firstRow = std::clamp(firstRow, 0, rows - 1);
            lastRow = std::clamp(lastRow, firstRow, rows - 1);
            first = firstRow * n;
            last = std::min(ItemCount() - 1, (lastRow + 1) * n - 1);
        }
        window.Retain(first, last);
        const float rowWidth = n * Across(size) + (n - 1) * layout.cellSpacing;
        for (int32_t index = first; index <= last; ++index) {
            const TItem* item = ItemAt(index);
            if (!item) continue;
            Cell* cell = window.Show(index, index, *item, Context, GetGameObject().Name(), force);
            if (!cell) return;
            int32_t row = index / n, column = index % n;
            engine::RectTransform* rect = engine::RectOf(*cell);
            engine::Vec2 pivot = rect ? rect->Pivot() : engine::Vec2{0.5f, 0.5f};
            float top = layout.paddingHead + row * stride;
            engine::Vec2 local;
            if (layout.horizontal) {
                // Columns from the content's left end, their cells from the top, centred across.
                if (rect) rect->SetAnchors({0, 0.5f}, {0, 0.5f});
                local = {top + pivot.x * size.x,
                         rowWidth / 2 - column * (size.y + layout.cellSpacing) - (1 - pivot.y) * size.y};
            } else {
                if (rect) rect->SetAnchors({0.5f, 1}, {0.5f, 1});
                local = {-rowWidth / 2 + column * (size.x + layout.cellSpacing) + pivot.x * size.x,
                         -(top + (1 - pivot.y) * size.y)};
            }
            float normalized = view > 0 ? (top + Along(size) / 2 - p) / view : 0;
            cell->UpdatePosition(normalized, local);
        }
        window.SortByKey();
    }

    std::vector<TItem> itemsSource;
    RecycledCellWindow<Cell> window;
    std::optional<Animation> animation;
    bool initialized = false;
    bool warned = false;
};

}  // namespace game
