#pragma once
// The cell of a recycled list: a component on each copy of the list's cell template. The list
// tells it its item index, the context shared by the list and all its cells, its item and its
// place; a cell keeps its looks until it is told another item.

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

template <class TItem, class TContext>
class RecycledCell : public engine::Component {
public:
    using ItemType = TItem;
    using ContextType = TContext;

    // The item this cell shows; -1 before it shows one.
    int32_t Index = -1;
    std::shared_ptr<TContext> Context;

    virtual bool IsVisible() const { return GetGameObject().ActiveSelf(); }
    virtual void SetContext(std::shared_ptr<TContext> context) { Context = std::move(context); }
    // Once, when the cell is made.
    virtual void Initialize() {}
    virtual void SetVisible(bool visible) { GetGameObject().SetActive(visible); }
    virtual void UpdateContent(const TItem&) {}
    // The cell's place as a fraction 0..1 across the visible window (carousels).
    virtual void UpdatePosition(float) {}
    // List and grid cells: the fraction across the window, and the local position in the
    // list's content that the list places the cell at.
    virtual void UpdatePosition(float, engine::Vec2 localPosition) {
        if (engine::RectTransform* rect = engine::RectOf(*this)) rect->SetAnchoredPosition(localPosition);
    }
};

}  // namespace game

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CellPool.h"

namespace game {

// The cells a recycled view shows, each under a key (its item's place), made from the view's
// template and reused. A cell is given the context and initialised once, when it is made.
template <class CellT>
class RecycledCellWindow {
public:
    bool Ready() const { return ready; }
    void Setup(const engine::GameObject& cellTemplate, engine::GameObject& container) {
        pool.Setup(cellTemplate, container);
        ready = true;
    }
    // Hides and hands back every cell whose key lies outside first .. last.
    void Retain(int32_t first, int32_t last) {
        std::vector<Entry> kept;
        for (auto& entry : shown) {
            CellT* c = entry.cell.Get();
            if (!c) continue;
            if (entry.key < first || entry.key > last) {
                c->SetVisible(false);
                c->Index = -1;
                pool.Release(c->GetGameObject());
            } else {
                kept.push_back(entry);
            }
        }
        shown = std::move(kept);
    }
    // The cell under `key`, or a free one given that key (`fresh` then tells it must be filled);
    // null when no cell can be made (logged).
    template <class Ctx>
    CellT* Get(int32_t key, const std::shared_ptr<Ctx>& context, const std::string& owner, bool& fresh) {
        auto it = std::find_if(shown.begin(), shown.end(), [&](const Entry& e) { return e.key == key; });
        if (it != shown.end())
            if (CellT* c = it->cell.Get()) {
                fresh = false;
                return c;
            }
        engine::GameObject* object = pool.Acquire();
        if (!object) return nullptr;
        CellT* cell = object->GetComponent<CellT>();
        if (!cell) {
            engine::LogError("list {}: the cell template has no cell of the list's item type", owner);
            pool.Release(*object);
            return nullptr;
        }
        bool known = std::any_of(made.begin(), made.end(), [&](const engine::Ref<engine::GameObject>& m) { return m.Get() == object; });
        if (!known) {
            std::erase_if(made, [](const engine::Ref<engine::GameObject>& m) { return !m; });
            made.push_back(engine::Ref<engine::GameObject>(object));
            cell->SetContext(context);
            cell->Initialize();
        }
        shown.push_back({key, engine::Ref<CellT>(cell)});
        fresh = true;
        return cell;
    }
    // Shows the cell under `key` with the item at `index`: a new cell, one that was hidden, or
    // any with `force` is filled. Null when no cell can be made.
    template <class Ctx, class Item>
    CellT* Show(int32_t key, int32_t index, const Item& item, const std::shared_ptr<Ctx>& context,
                const std::string& owner, bool force) {
        bool fresh = false;
        CellT* cell = Get(key, context, owner, fresh);
        if (!cell) return nullptr;
        bool fill = force;
        if (fresh || !cell->IsVisible()) {
            cell->SetVisible(true);
            fill = true;
        }
        if (fill) {
            cell->Index = index;
            cell->UpdateContent(item);
        }
        return cell;
    }
    void SortByKey() {
        std::sort(shown.begin(), shown.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    }
    std::vector<CellT*> Cells() const {
        std::vector<CellT*> out;
        for (const auto& e : shown)
            if (CellT* c = e.cell.Get()) out.push_back(c);
        return out;
    }
    size_t PoolSize() const { return pool.Count(); }
    void Clear() {
        pool.Clear();
        shown.clear();
        made.clear();
        ready = false;
    }

private:
    struct Entry {
        int32_t key = 0;
        engine::Ref<CellT> cell;
    };
    engine::CellPool pool;
    std::vector<Entry> shown;
    std::vector<engine::Ref<engine::GameObject>> made;
    bool ready = false;
};

}  // namespace game
