/*
 * Builds interface geometry in a rect's local space and turns it into draw items in screen space.
 * AppendDrawItems asks the virtual PopulateMesh for a mesh, then moves each vertex through the
 * context's transform and multiplies in the context's colour, so a subclass that overrides only
 * PopulateMesh still gets its placing and tinting. The base hit test uses the rect alone, not the
 * mesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIMeshBuilder::AddQuad(const std::array<Vec2, 4>& corners, Color color, const std::array<Vec2, 4>& uvs) {
    // Indices count from the start of the whole mesh, so they begin at the vertex count before the
    // push: with 4 vertices present the triangles are (4, 5, 6) and (6, 7, 4).
    uint32_t first = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < 4; ++i) vertices.push_back({corners[i], color, uvs[i]});
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UIMeshBuilder::AddQuad(const std::array<UIVertex, 4>& quad) {
    uint32_t first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), quad.begin(), quad.end());
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void UIMeshBuilder::AddRect(const engine::Rect& r, Color color, const engine::Rect& uv) {
    AddQuad({Vec2{r.XMin(), r.YMin()}, Vec2{r.XMin(), r.YMax()}, Vec2{r.XMax(), r.YMax()}, Vec2{r.XMax(), r.YMin()}},
            color,
            {Vec2{uv.XMin(), uv.YMin()}, Vec2{uv.XMin(), uv.YMax()}, Vec2{uv.XMax(), uv.YMax()},
             Vec2{uv.XMax(), uv.YMin()}});
}

RectTransform* Graphic::Rect() const { return RectOf(*this); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetGameObject()); }

void Graphic::PopulateMesh(UIMeshBuilder& mesh) const {
    if (RectTransform* r = Rect()) mesh.AddRect(r->GetRect(), color);
}

bool Graphic::Raycast(Vec2 screen) const {
    RectTransform* r = Rect();
    return r && r->ContainsWorldPoint(screen);
}

void Graphic::AppendDrawItems(const GraphicDrawContext& context, std::vector<UIDrawItem>& out) const {
    UIMeshBuilder mesh;
    PopulateMesh(mesh);
    if (mesh.indices.empty()) return;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Mesh;
    item.objectName = GetGameObject().Name();
    item.canvasOrder = context.canvasOrder;
    item.sprite = MainTexture();
    item.clipped = context.clipped;
    item.clip = context.clip;
    // The multiplier already holds the tint, so PopulateMesh must write the plain colour;
    // DrawnColor there would apply the tint twice.
    Color m = context.multiplier;
    item.vertices.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
        Vec3 p = context.world.Apply({v.position.x, v.position.y, 0});
        item.vertices.push_back({p.XY(), v.color * m, v.uv});
    }
    // Vertices were copied one for one and in order, so the indices stay valid.
    item.indices = std::move(mesh.indices);
    out.push_back(std::move(item));
}

}  // namespace engine
