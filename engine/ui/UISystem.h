#pragma once
// The interface system of an engine: it owns the event system, runs the layout pass and adds
// the interface layer to every rendered frame.
//
// Each frame: in the Input phase, layout, then the event system's processing; when the frame
// is drawn, layout again and the draw list of every active canvas, bottom layer first. Code
// that needs sizes at another time (a scroll rect in LateUpdate, a test) calls UpdateLayout.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;
class Scene;
class Graphic;
class Label;

class UISystem {
public:
    explicit UISystem(Engine& engine);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem& Of(Engine& engine);
    // The live engine's, or null.
    static UISystem* Current();

    EventSystem& Events() { return *events; }

    // Runs the layout groups and size fitters of every active canvas, horizontal then vertical.
    void UpdateLayout();
    // UpdateLayout unless it already ran since the frame's Update phase.
    void EnsureLayout();

    // A graphic that is drawn, with where it is drawn; in drawing order, bottom first.
    struct GraphicEntry {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;  // the nearest canvas
        int order = 0;             // the layer's sorting order
        float alpha = 1;           // the canvas groups' alpha
        bool clipped = false;
        Rect clip;                 // screen pixels
    };
    std::vector<GraphicEntry> CollectGraphics() const;
    // The interface layer as drawn now.
    std::vector<UIDrawItem> BuildDrawList() const;

    // Fired by every label whose text changes.
    CallbackList<Label&> onAnyTextChanged;

private:
    // The scene's root canvases (active objects only) in hierarchy order. The list is kept
    // until the tree or the set of canvases changes: a search of the whole scene, several
    // times a frame, found the same few canvases.
    std::vector<Canvas*> RootCanvases(const Scene& scene) const;

    Engine& engine;
    mutable struct {
        const Scene* scene = nullptr;
        uint64_t tree = 0;
        uint64_t canvases = 0;
        std::vector<Canvas*> list;
    } rootCanvases;
    std::unique_ptr<EventSystem> events;
    std::vector<int> hooks;
    int framePass = 0;
    bool layoutFresh = false;  // no phase that changes interface state has run since the last layout
};

// Registers the interface components with the component registry (idempotent).
void RegisterUIComponents();

// A new interface object (with a rect transform) under `parent`, in the live scene.
GameObject& CreateUIObject(std::string name, GameObject* parent = nullptr);

}  // namespace engine
