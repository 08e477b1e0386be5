#pragma once
// CellPool: the recycled cells of a list view. Cells are copies of one template made under a
// container and kept: Acquire hands out a free cell (active again) or makes a new one,
// Release hides a cell for later reuse. Cells are never destroyed while the pool lives unless
// Clear is called. The template is a detached template (an asset) or an object in the scene
// (commonly an inactive child that is only copied).

#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class CellPool {
public:
    CellPool() = default;
    CellPool(const GameObject& cellTemplate, GameObject& container) { Setup(cellTemplate, container); }
    void Setup(const GameObject& cellTemplate, GameObject& container);
    // Keeps the asset alive as long as the pool uses its template.
    void Setup(std::shared_ptr<const ObjectTemplate> cellTemplate, GameObject& container);

    // A free cell, or a new one; null without a template or container (logged).
    GameObject* Acquire();
    void Release(GameObject& cell);
    void ReleaseAll();
    // Destroys every cell.
    void Clear();

    size_t Count() const;        // cells made and still alive
    size_t ActiveCount() const;  // cells handed out
    // The cells handed out, in the order they were made.
    std::vector<GameObject*> ActiveCells() const;

private:
    struct Cell {
        Ref<GameObject> object;
        bool inUse = false;
    };
    void Prune();

    std::shared_ptr<const ObjectTemplate> asset;
    Ref<const GameObject> templateObject;
    Ref<GameObject> container;
    std::vector<Cell> cells;
};

}  // namespace engine
