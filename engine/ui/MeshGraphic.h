#pragma once
// MeshGraphic: an interface graphic with a mesh of its own (charts). A subclass fills the
// mesh in OnPopulateMesh; without one the graphic draws its `quads`. The mesh is built again
// only when it is marked dirty (SetVerticesDirty) or the rect's size changed.

#include <array>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

struct UIQuad {
    std::array<Vec2, 4> corners;  // local space, in order around the quad
    Color color;
};

class MeshGraphic : public Graphic {
public:
    std::vector<UIQuad> quads;

    void SetVerticesDirty() override { dirty = true; }
    void PopulateMesh(UIMeshBuilder& mesh) const override;

protected:
    virtual void OnPopulateMesh(UIMeshBuilder& mesh) const;

private:
    mutable UIMeshBuilder cached;
    mutable bool dirty = true;
    mutable Vec2 cachedSize{-1, -1};
};

}  // namespace engine
