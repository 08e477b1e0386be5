/*
 * Lays out a scrolled list by recomputing, on each scroll event or content change, which run of
 * items overlaps the view. UpdatePosition is the single path: it totals the heights, sizes the
 * container, picks the first and last index, grows the pool and hands over to UpdateCells, which
 * fills and places the cells. Heights come from the cell on the template object, so without a
 * template nothing is laid out. Pooled cells share one context with the list, through which the
 * click callback and the selected index reach them.
 */
#pragma once
// VHScrollView<T>: a list whose items are of different heights (chat lines, message boards).
// Each item measures its height once through the cell template's cell (GetHeightOf) and keeps
// it (CachedItemHeight); the list shows the items that overlap the view, widened by
// `paddingTop` above and `paddingBottom` below, with cells from a pool that grows to the
// longest run seen and never shrinks. Items that all fit are pressed against the bottom of
// the view (the newest chat line sits lowest).
//
// Positions run from 0 (top) to 1 (bottom). Items are shared objects (T derives VHItemData):
// the list keeps references to the caller's items, so a measured height stays with its item.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/GridView.h"

namespace game {

struct VHItemData {
    virtual ~VHItemData() = default;
    // The value is reused until it is set back to 0, so an item whose content changes keeps its
    // old height unless this is reset.
    float CachedItemHeight = 0;  // 0: not measured yet
};

struct VHContext {
    int32_t SelectedIndex = -1;
    std::function<void(int32_t)> OnCellClicked;
};

// The list calls SetContext, then Initialize, on each pooled cell before its first UpdateContent.
// The template's own cell gets neither call from the list and serves only to measure, so
// GetHeightOf must not depend on them.
template <class T>
class VHCell : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    int32_t Index = -1;
    std::shared_ptr<VHContext> Context;

    virtual bool IsVisible() const { return GetGameObject().ActiveSelf(); }
    virtual void SetContext(std::shared_ptr<VHContext> context) { Context = std::move(context); }
    // The height the item needs in this cell.
    virtual float GetHeightOf(const T& item) = 0;
    virtual void Initialize() { AddCellClick(*this, button.Get()); }
    virtual void SetVisible(bool visible) { GetGameObject().SetActive(visible); }
    virtual void UpdateContent(const T& item) = 0;

    float EnvalueHeight(T& item) {
        // An item that measures 0 looks unmeasured and is measured again on each call.
        if (item.CachedItemHeight == 0) item.CachedItemHeight = GetHeightOf(item);
        return item.CachedItemHeight;
    }

    void RemapReferences(const engine::CloneContext& context) override { button = context.Remap(button); }
};

template <class T>
class VHScrollView : public engine::Component {
public:
    using Item = std::shared_ptr<T>;

    engine::Ref<engine::RectTransform> cellContainer;
    float space = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    engine::Ref<engine::ScrollRect> scroller;
    engine::Ref<engine::GameObject> cellTemplate;
    std::vector<Item> ItemsSource;
    std::shared_ptr<VHContext> Context = std::make_shared<VHContext>();

    VHScrollView() = default;
    // A copy takes only the configuration. Items, pool, context and flags start fresh, so it never
    // drives the original's cells or shares its click callback.
    VHScrollView(const VHScrollView& other)
        : engine::Component(other),
          cellContainer(other.cellContainer),
          space(other.space),
          paddingTop(other.paddingTop),
          paddingBottom(other.paddingBottom),
          scroller(other.scroller),
          cellTemplate(other.cellTemplate) {}

    virtual void Initialize() {}
    // Cells hold the same context object, so the callback can be set before or after they are
    // created.
    void OnCellClicked(std::function<void(int32_t)> callback) { Context->OnCellClicked = std::move(callback); }
    virtual void UpdateContents(std::vector<Item> items) {
        ItemsSource = std::move(items);
        Refresh();
    }
    // Moves the cells but refills only those whose index changed or that were hidden; Refresh
    // refills every shown cell.
    virtual void Relayout() { UpdatePosition(currentPosition, false); }
    virtual void Refresh() { UpdatePosition(currentPosition, true); }
    virtual void UpdatePosition(float position) { UpdatePosition(position, false); }

    void UpdatePosition(float position, bool forceRefresh) {
        if (!initialized) {
            Initialize();
            initialized = true;
        }
        // Stored before the template check, so a later Refresh resumes from this position even if
        // this call returns early.
        currentPosition = position;
        VHCell<T>* measure = TemplateCell();
        if (!measure) {
            if (!warned) engine::LogWarning("variable-height list {}: no cell template to measure with", GetGameObject().Name());
            warned = true;
            return;
        }
        const int32_t count = static_cast<int32_t>(ItemsSource.size());
        float content = 0;
        // Spacing goes between items, not after the last: heights 50, 100 and 50 with space 10
        // give 220. The loop visits the whole list on each update, though measured heights come
        // from the cache.
        for (int32_t i = 0; i < count; ++i) {
            content += Height(*measure, i);
            if (i + 1 < count) content += space;
        }
        if (engine::RectTransform* c = cellContainer.Get()) c->SetSizeDelta({c->SizeDelta().x, content});
        engine::RectTransform* own = engine::RectOf(*this);
        const float view = own ? own->Size().y : 0;
        // This is the scrollable overflow, not the content height: content 1000 in a view of 400
        // gives 600, and it is negative when the items leave room.
        totalHeight = content - view;
        const float s = totalHeight;
        int32_t first = -1, last = -1;
        float firstOffset = 0;
        // Handled first because the other branch divides by s. Content 220 in a view of 300 gives
        // s = -80, so the first item starts 80 down and the last ends at 300. An empty list yields
        // last = -1, which hides every cell.
        if (s <= 0) {
            first = 0;
            last = count - 1;
            currentPosition = 0;
            firstOffset = -s;
        } else {
            float acc = 0;
            // Window and items are measured in fractions of s. With s = 600 and position 0.5, an
            // item 350 down has t = 350/600 - 0.5, about 0.083, which is 50 units below the view's
            // top.
            const float windowStart = -paddingTop / s, windowEnd = view / s + paddingBottom / s;
            for (int32_t i = 0; i < count; ++i) {
                float t = acc - currentPosition;
                float h = Height(*measure, i) / s;
                // Both bounds are inclusive, so an item that just touches the widened window is
                // shown.
                if (t <= windowEnd && t + h >= windowStart) {
                    if (first < 0) {
                        first = i;
                        firstOffset = acc * s;
                    }
                    last = i;
                }
                acc += h + space / s;
            }
        }
        // When no item overlaps, first stays -1: the pool keeps its size and UpdateCells hides all
        // of it.
        if (first >= 0 && static_cast<int32_t>(pool.size()) < last - first + 1) ResizePool(last - first + 1);
        UpdateCells(firstOffset, first, last, forceRefresh);
    }

    float CurrentPosition() const { return currentPosition; }
    float TotalHeight() const { return totalHeight; }
    const std::vector<engine::Ref<VHCell<T>>>& Pool() const { return pool; }

    void RemapReferences(const engine::CloneContext& context) override {
        cellContainer = context.Remap(cellContainer);
        scroller = context.Remap(scroller);
        cellTemplate = context.Remap(cellTemplate);
    }

protected:
    void Awake() override {
        if (engine::ScrollRect* s = scroller.Get())
            s->onValueChanged.Add([ref = engine::Ref<VHScrollView>(this)](engine::Vec2 p) {
                if (ref) ref->UpdatePosition(1 - p.y);
            });
    }

private:
    VHCell<T>* TemplateCell() const {
        engine::GameObject* t = cellTemplate.Get();
        return t ? t->GetComponent<VHCell<T>>() : nullptr;
    }
    float Height(VHCell<T>& measure, int32_t index) {
        const Item& item = ItemsSource[static_cast<size_t>(index)];
        return item ? measure.EnvalueHeight(*item) : 0;
    }

    // May stop short when the template, container, scene or cell component is absent; UpdateCells
    // therefore goes by the pool's actual size. New cells start hidden, which makes UpdateCells
    // fill them on first use.
    void ResizePool(int32_t newPoolSize) {
        engine::GameObject* templ = cellTemplate.Get();
        engine::RectTransform* container = cellContainer.Get();
        engine::Scene* scene = GetScene();
        if (!templ || !container || !scene) return;
        while (static_cast<int32_t>(pool.size()) < newPoolSize) {
            engine::GameObject& made = scene->Instantiate(*templ, &container->GetGameObject());
            VHCell<T>* cell = made.GetComponent<VHCell<T>>();
            if (!cell) return;
            cell->SetContext(Context);
            cell->Initialize();
            cell->SetVisible(false);
            pool.push_back(engine::Ref<VHCell<T>>(cell));
        }
    }

    // Slot k shows item firstIndex + k. When the first index moves from 3 to 4, slot 0 changes
    // from item 3 to item 4, so every slot still in use is refilled.
    void UpdateCells(float firstPosition, int32_t firstIndex, int32_t lastIndex, bool forceRefresh) {
        float y = firstPosition;
        const int32_t count = static_cast<int32_t>(ItemsSource.size());
        VHCell<T>* measure = TemplateCell();
        for (size_t k = 0; k < pool.size(); ++k) {
            VHCell<T>* cell = pool[k].Get();
            if (!cell) continue;
            int32_t index = firstIndex + static_cast<int32_t>(k);
            if (firstIndex < 0 || index > lastIndex || index >= count || !ItemsSource[static_cast<size_t>(index)]) {
                cell->SetVisible(false);
                continue;
            }
            T& item = *ItemsSource[static_cast<size_t>(index)];
            if (forceRefresh || cell->Index != index || !cell->IsVisible()) {
                cell->Index = index;
                cell->SetVisible(true);
                cell->UpdateContent(item);
            }
            // y counts downward from the container's top while the anchored position counts
            // upward, hence the minus sign.
            if (engine::RectTransform* rect = engine::RectOf(*cell)) rect->SetAnchoredPosition({0, -y});
            y += (measure ? measure->EnvalueHeight(item) : 0) + space;
        }
    }

    std::vector<engine::Ref<VHCell<T>>> pool;
    bool initialized = false;
    bool warned = false;
    float currentPosition = 0;
    float totalHeight = 0;
};

}  // namespace game
