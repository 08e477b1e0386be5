#pragma once
// The render system: in the frame's Render phase it builds, for every active camera in
// increasing depth, the list of what that camera draws, and hands the frame to the backend.
// Items are ordered far to near (greater world z first), then by sorting order, then in
// hierarchy order, so a backend draws them as listed.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

struct DrawItem {
    enum class Kind { Sprite, Text, Line };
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
};

struct CameraView {
    Ref<Camera> camera;
    std::string cameraName;
    Vec3 position;
    float orthographicSize = 0;
    Color background;
    std::vector<DrawItem> items;
};

struct RenderFrame {
    uint64_t frame = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<CameraView> views;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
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

    // What `camera` draws now, in drawing order.
    static std::vector<DrawItem> BuildDrawList(const Scene& scene, const Camera& camera);
    RenderFrame BuildFrame() const;

private:
    Engine& engine;
    std::shared_ptr<IRenderBackend> backend;
    int hook = 0;
};

// Registers the render components with the component registry under their class names
// (done by the render system; idempotent).
void RegisterRenderComponents();

}  // namespace engine
