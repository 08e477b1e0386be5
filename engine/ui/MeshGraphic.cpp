/*
 * Hands out a copy of a cached mesh; code that edits `quads` must call SetVerticesDirty, since a
 * change there is not detected.
 */
#include "engine/ui/MeshGraphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void MeshGraphic::OnPopulateMesh(UIMeshBuilder& mesh) const {
    for (const UIQuad& q : quads) mesh.AddQuad(q.corners, q.color);
}

void MeshGraphic::PopulateMesh(UIMeshBuilder& mesh) const {
    RectTransform* r = Rect();
    Vec2 size = r ? r->Size() : Vec2{};
    if (dirty || size != cachedSize) {
        // Emptied first so old quads don't remain.
        cached.Clear();
        OnPopulateMesh(cached);
        cachedSize = size;
        dirty = false;
    }
    mesh = cached;
}

}  // namespace engine
