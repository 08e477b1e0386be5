#pragma once
// The render system: in the frame's Render phase it builds, for every active camera in
// increasing depth, the list of what that camera draws, and hands the frame to the backend.
// Items are ordered far to near (greater world z first), then by sorting order, then in
// hierarchy order, so a backend draws them as listed.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

struct DrawItem {
    enum class Kind {
        Sprite,
        Text,
        Line
    };
    Kind kind = Kind::Sprite;
    std::string objectName;
    Ref<Renderer> source;
    Affine2D world;  // the object's local-to-world map
    float z = 0;
    int sortingOrder = 0;
    Color color;
    // Sprites.
    std::shared_ptr<const Sprite> sprite;
    Vec2 size;  // local units, before the world map
    bool flipX = false, flipY = false;  // from negative world scales
    bool outlineGlow = false;
    // Text.
    std::string text;
    float fontSize = 0;
    float width = 0;  // measured, local units
    TextAlignment alignment = TextAlignment::Center;
    // Lines (world points).
    std::vector<Vec3> points;
    float startWidth = 0, endWidth = 0;
    Gradient gradient;
    // Drawn only inside `clip` (world units) when `clipped`: under a RectClip2D.
    bool clipped = false;
    Rect clip;
};

struct CameraView {
    Ref<Camera> camera;
    std::string cameraName;
    Vec3 position;
    float orthographicSize = 0;
    Color background;
    std::vector<DrawItem> items;
};

// The interface layer, drawn after every camera view in list order. Positions are screen
// pixels (origin bottom-left, y up).
struct UIVertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1 across the sprite, v up
};

// One run of text in a single style, its top-left corner at (x, y).
struct UITextRun {
    std::string text;
    float x = 0, y = 0;
    float fontSize = 0;  // pixels
    float width = 0;     // pixels, as laid out
    float lineHeight = 0;
    Color color;
    bool bold = false, italic = false;
};

struct UIDrawItem {
    enum class Kind {
        Mesh,
        Text
    };
    Kind kind = Kind::Mesh;
    std::string objectName;
    int canvasOrder = 0;
    // Mesh: triangles over `vertices`, textured by the sprite when there is one.
    std::shared_ptr<const Sprite> sprite;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    // Text.
    std::vector<UITextRun> runs;
    // Drawn only inside `clip` when `clipped` (rect masks).
    bool clipped = false;
    Rect clip;
};

struct RenderFrame {
    uint64_t frame = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraView> views;
    std::vector<UIDrawItem> ui;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
    // Drops every glyph and text picture made so far (they are made again as needed).
    virtual void ResetFontAtlases() {}
};

// Draws nothing; keeps the last frame so that tests can see what would have been drawn.
class NullRenderer : public IRenderBackend {
public:
    void Draw(const RenderFrame& frame) override {
        last = frame;
        ++frames;
    }
    const RenderFrame& LastFrame() const { return last; }
    // The main camera's items of the last frame (or the first camera's).
    const std::vector<DrawItem>& Items() const;
    int FramesDrawn() const { return frames; }

private:
    RenderFrame last;
    int frames = 0;
};

class RenderSystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    static RenderSystem& Of(Engine& engine);

    // Without a backend frames are built but go nowhere.
    void SetBackend(std::shared_ptr<IRenderBackend> backend) { this->backend = std::move(backend); }
    IRenderBackend* Backend() const { return backend.get(); }
    void ResetFontAtlases() {
        if (backend) backend->ResetFontAtlases();
    }

    // What `camera` draws now, in drawing order.
    static std::vector<DrawItem> BuildDrawList(const Scene& scene, const Camera& camera);
    RenderFrame BuildFrame() const;

    // Passes that add to each frame after the camera views (the interface layer); run in
    // the order added. The id removes the pass.
    int AddFramePass(std::function<void(RenderFrame&)> pass);
    void RemoveFramePass(int id);

private:
    void BuildViews(const Scene& scene, RenderFrame& frame) const;

    Engine& engine;
    std::shared_ptr<IRenderBackend> backend;
    int hook = 0;
    std::vector<std::pair<int, std::function<void(RenderFrame&)>>> passes;
    int nextPassId = 1;
};

// Registers the render components with the component registry under their class names
// (done by the render system; idempotent).
void RegisterRenderComponents();

}  // namespace engine
