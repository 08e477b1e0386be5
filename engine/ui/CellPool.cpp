/*
 * Each entry pairs a reference to a scene object with an in-use flag, so handing out or hiding a
 * cell changes just that flag and the object's active state. A template and a container must be
 * set before Acquire can make a cell, and it makes one only when no entry is free. Objects
 * destroyed elsewhere leave null references behind; Acquire and ReleaseAll drop them first, while
 * the counting methods skip them.
 */
#include "engine/ui/CellPool.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

void CellPool::Setup(const GameObject& cellTemplate, GameObject& parent) {
    templateObject = Ref<const GameObject>(&cellTemplate);
    container = Ref<GameObject>(&parent);
}

void CellPool::Setup(std::shared_ptr<const ObjectTemplate> cellTemplate, GameObject& parent) {
    asset = std::move(cellTemplate);
    if (asset && asset->root)
        Setup(*asset->root, parent);
    else
        container = Ref<GameObject>(&parent);
}

void CellPool::Prune() {
    std::erase_if(cells, [](const Cell& c) { return !c.object; });
}

GameObject* CellPool::Acquire() {
    // Pruning first lets the loop dereference each entry without a null check. The earliest free
    // entry wins: with cells 0 and 2 in use, cell 1 is handed out.
    Prune();
    for (Cell& c : cells) {
        if (c.inUse) continue;
        c.inUse = true;
        c.object->SetActive(true);
        return c.object.Get();
    }
    const GameObject* source = templateObject.Get();
    GameObject* parent = container.Get();
    if (!source || !parent || !parent->GetScene()) {
        LogError("cell pool: no template or container to make a cell from");
        return nullptr;
    }
    GameObject& made = parent->GetScene()->Instantiate(*source, parent);
    made.SetActive(true);
    cells.push_back({Ref<GameObject>(&made), true});
    return &made;
}

// An object that did not come from this pool matches no entry and is left untouched.
void CellPool::Release(GameObject& cell) {
    for (Cell& c : cells) {
        if (c.object.Get() != &cell) continue;
        c.inUse = false;
        cell.SetActive(false);
        return;
    }
}

void CellPool::ReleaseAll() {
    Prune();
    for (Cell& c : cells) {
        c.inUse = false;
        c.object->SetActive(false);
    }
}

void CellPool::Clear() {
    for (Cell& c : cells)
        if (GameObject* o = c.object.Get())
            if (Scene* s = o->GetScene()) s->Destroy(*o);
    // The template and container stay set, so a later Acquire builds new cells.
    cells.clear();
}

size_t CellPool::Count() const {
    size_t n = 0;
    for (const Cell& c : cells)
        if (c.object) ++n;
    return n;
}

size_t CellPool::ActiveCount() const {
    size_t n = 0;
    for (const Cell& c : cells)
        if (c.object && c.inUse) ++n;
    return n;
}

std::vector<GameObject*> CellPool::ActiveCells() const {
    std::vector<GameObject*> out;
    for (const Cell& c : cells)
        if (c.object && c.inUse) out.push_back(c.object.Get());
    return out;
}

}  // namespace engine
