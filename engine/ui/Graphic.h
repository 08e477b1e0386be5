#pragma once
// Graphic: the base of everything an interface element draws (images, labels, meshes). A
// graphic builds its geometry in its rect's local space; the interface system places it on
// the screen, multiplies its colour by the tint of the control that drives it and by the
// alpha of the canvas groups above it, and clips it by the rect masks above it.
//
// A graphic that is a raycast target takes pointer hits inside its rectangle (subclasses may
// narrow that); hits then travel up the hierarchy to the first object that handles them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;
class RectTransform;

// Geometry in local space: vertices and triangles.
class UIMeshBuilder {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t AddVertex(Vec2 position, Color color, Vec2 uv = {}) {
        vertices.push_back({position, color, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners in order around the quad; two triangles (0, 1, 2) and (2, 3, 0).
    void AddQuad(const std::array<Vec2, 4>& corners, Color color,
                 const std::array<Vec2, 4>& uvs = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
    void AddQuad(const std::array<UIVertex, 4>& quad);
    // The rectangle `r` with uvs from `uv` (a rectangle of the texture).
    void AddRect(const Rect& r, Color color, const Rect& uv = {0, 0, 1, 1});

    size_t VertexCount() const { return vertices.size(); }
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
};

// Where a graphic is drawn this frame (filled in by the interface system).
struct GraphicDrawContext {
    Affine2D world;        // local → screen pixels
    Color multiplier;      // tint × canvas-group alpha
    int canvasOrder = 0;
    bool clipped = false;
    Rect clip;             // screen pixels
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The tint a control's transition lays over the colour (pressed, grey); white for none.
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }
    // The colour as drawn, before canvas-group alpha.
    Color DrawnColor() const { return color * tint; }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;

    // Geometry in local space; the base fills the rectangle with the colour.
    virtual void PopulateMesh(UIMeshBuilder& mesh) const;
    // The texture of the mesh; null draws vertex colours only.
    virtual std::shared_ptr<const Sprite> MainTexture() const { return nullptr; }
    // Whether a hit at `screen` counts for this graphic (its rectangle, by default).
    virtual bool Raycast(Vec2 screen) const;
    // Appends what the graphic draws; the base turns PopulateMesh into one mesh item.
    virtual void AppendDrawItems(const GraphicDrawContext& context, std::vector<UIDrawItem>& out) const;
    // The mesh must be rebuilt (a graphic that caches its geometry listens).
    virtual void SetVerticesDirty() {}

private:
    Color tint = Color::White();
};

}  // namespace engine
