/*
 * Lays out the canvas trees of the current scene and flattens them into a sorted list of draw
 * items. Layout and drawing both start from the cached root canvases but walk the trees
 * separately: one walk gathers layout components, the other carries sorting, alpha and clipping
 * down to the graphics. The constructor hooks both passes into the frame. The layoutFresh flag,
 * cleared by the Update and Animation hooks, tells EnsureLayout whether a pass is due.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Areas that do not meet give a rect of zero size, not a negative one: for x ranges 0 to 10 and 20
// to 30, x0 is 20 and x1 is 10, so the result spans 20 to 20. BuildDrawList skips graphics with
// such a clip.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// State is passed by value, so what an object sets reaches its own graphics and its subtree but
// not its siblings. The batch counter and the found list are shared by the whole walk, across the
// roots.
struct Walk {
    struct State {
        Canvas* canvas = nullptr;
        int order = 0;
        size_t batch = 0;
        float alpha = 1;
        bool clipped = false;
        Rect clip;
    };
    struct Keyed {
        UISystem::GraphicEntry entry;
        size_t batch;
        size_t seq;
    };
    std::vector<Keyed> found;
    size_t batches = 0;

    void Visit(const GameObject& object, State state) {
        if (!object.ActiveSelf()) return;
        if (Canvas* c = object.GetComponent<Canvas>()) {
            state.canvas = c;
            // A nested canvas without overrideSorting stays in the batch of the canvas above, so
            // its graphics keep their place in tree order; an overriding one opens a batch of its
            // own.
            if (c->IsRootCanvas() || c->overrideSorting) {
                state.order = c->sortingOrder;
                state.batch = batches++;
            }
        }
        for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
            if (!g->IsEnabled()) continue;
            float a = std::clamp(g->alpha, 0.0f, 1.0f);
            // Nested groups at 0.5 and 0.5 give 0.25; if the inner one ignores its parents, the
            // result is 0.5.
            state.alpha = g->ignoreParentGroups ? a : state.alpha * a;
        }
        for (RectMask2D* m : object.GetComponents<RectMask2D>()) {
            if (!m->IsEnabled()) continue;
            RectTransform* r = RectOf(object);
            if (!r) continue;
            Rect area = r->WorldRect();
            // The first mask replaces the clip, as there is no earlier area to intersect with.
            // This runs before the graphics are gathered, so a mask also clips its own object.
            state.clip = state.clipped ? Intersect(state.clip, area) : area;
            state.clipped = true;
        }
        // A disabled canvas hides the graphics that have it as nearest canvas, yet the walk goes
        // on, so an enabled canvas nested deeper still draws.
        if (state.canvas && state.canvas->IsEnabled()) {
            for (const auto& c : object.Components()) {
                auto* g = ObjectCast<Graphic>(c.get());
                if (!g || !g->IsAlive() || !g->IsEnabled()) continue;
                UISystem::GraphicEntry e{g, state.canvas, state.order, state.alpha, state.clipped, state.clip};
                found.push_back({e, state.batch, found.size()});
            }
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), state);
    }
};

// Objects of the canvas trees in pre-order (parents before children).
void CollectActive(GameObject& object, std::vector<GameObject*>& out) {
    if (!object.ActiveSelf()) return;
    out.push_back(&object);
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectActive(*object.Child(i), out);
}

// The layout parts of one active object.
struct LayoutNode {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> fitters, groups;
};

// Nodes for the objects (parents first) that have layout parts; the objects are active, so
// an enabled component is an active one.
std::vector<LayoutNode> LayoutNodes(const std::vector<GameObject*>& objects) {
    std::vector<LayoutNode> nodes;
    for (GameObject* o : objects) {
        LayoutNode n;
        for (const auto& c : o->Components()) {
            if (!c->IsAlive() || !c->IsEnabled()) continue;
            // A component that is both an element and a controller is entered in both lists.
            if (auto* e = ObjectCast<ILayoutElement>(c.get())) n.elements.push_back(e);
            if (auto* l = ObjectCast<ILayoutController>(c.get())) (l->IsSelfController() ? n.fitters : n.groups).push_back(l);
        }
        if (!n.elements.empty() || !n.fitters.empty() || !n.groups.empty()) nodes.push_back(std::move(n));
    }
    return nodes;
}
}  // namespace

UISystem::UISystem(Engine& e) : engine(e) {
    RegisterUIComponents();
    Input::Of(engine);  // its Input hook runs before ours
    events = std::make_unique<EventSystem>(engine, *this);
    hooks.push_back(engine.AddPhaseHook(FramePhase::Input, [this] {
        UpdateLayout();
        events->Process();
    }));
    hooks.push_back(engine.AddPhaseHook(FramePhase::Update, [this] { layoutFresh = false; }));
    hooks.push_back(engine.AddPhaseHook(FramePhase::Animation, [this] { layoutFresh = false; }));
    framePass = RenderSystem::Of(engine).AddFramePass([this](RenderFrame& frame) {
        UpdateLayout();
        auto items = BuildDrawList();
        frame.ui.insert(frame.ui.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    });
}

UISystem::~UISystem() {
    // The hooks and the frame pass capture this, so they must be removed before the object is
    // gone.
    for (int id : hooks) engine.RemovePhaseHook(id);
    if (auto* render = engine.Find<RenderSystem>()) render->RemoveFramePass(framePass);
}

UISystem& UISystem::Of(Engine& engine) { return Service<UISystem>(engine); }

std::vector<Canvas*> UISystem::RootCanvases(const Scene& scene) const {
    auto& cache = rootCanvases;
    // A change in any of the three keys rebuilds the list. Callers get a copy, so a rebuild during
    // their loop leaves it intact.
    if (cache.scene != &scene || cache.tree != GameObject::HierarchyEpoch() || cache.canvases != Canvas::SetEpoch()) {
        cache.list.clear();
        for (Canvas* c : scene.FindObjectsOfType<Canvas>())
            if (c->IsRootCanvas()) cache.list.push_back(c);
        cache.scene = &scene;
        cache.tree = GameObject::HierarchyEpoch();
        cache.canvases = Canvas::SetEpoch();
    }
    return cache.list;
}

UISystem* UISystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->Find<UISystem>() : nullptr;
}

std::vector<UISystem::GraphicEntry> UISystem::CollectGraphics() const {
    Scene* scene = engine.Find<Scene>();
    if (!scene) return {};
    Walk walk;
    for (Canvas* root : RootCanvases(*scene)) walk.Visit(root->GetGameObject(), {});
    // Sorting order decides first, then batch, then discovery. With equal orders, a graphic of
    // batch 0 found fourth still comes before one of batch 1 found third, so an overriding canvas
    // is not interleaved with its parent's graphics.
    std::stable_sort(walk.found.begin(), walk.found.end(), [](const Walk::Keyed& a, const Walk::Keyed& b) {
        return std::tie(a.entry.order, a.batch, a.seq) < std::tie(b.entry.order, b.batch, b.seq);
    });
    std::vector<GraphicEntry> out;
    out.reserve(walk.found.size());
    for (auto& k : walk.found) out.push_back(k.entry);
    return out;
}

std::vector<UIDrawItem> UISystem::BuildDrawList() const {
    std::vector<UIDrawItem> items;
    for (const GraphicEntry& e : CollectGraphics()) {
        GraphicDrawContext context;
        context.world = e.graphic->GetTransform().LocalToWorld();
        Color tint = e.graphic->Tint();
        context.multiplier = {tint.r, tint.g, tint.b, tint.a * e.alpha};
        context.canvasOrder = e.order;
        context.clipped = e.clipped;
        context.clip = e.clip;
        if (context.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;  // clipped away
        e.graphic->AppendDrawItems(context, items);
    }
    return items;
}

void UISystem::UpdateLayout() {
    // Set before the work, so an EnsureLayout call made during the pass returns at once instead of
    // starting another.
    layoutFresh = true;
    Scene* scene = engine.Find<Scene>();
    if (!scene) return;
    std::vector<GameObject*> objects;
    for (Canvas* root : RootCanvases(*scene)) CollectActive(root->GetGameObject(), objects);
    std::vector<LayoutNode> nodes = LayoutNodes(objects);
    // The horizontal axis is finished for all nodes before the vertical one starts, so heights can
    // be worked out from final widths.
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        // Sizes bottom-up: the reverse of a pre-order has every child before its parent.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            for (ILayoutElement* e : it->elements) e->CalculateLayoutInput(axis);
        // Placement top-down, a fitter of an object before its group.
        for (LayoutNode& n : nodes) {
            for (ILayoutController* c : n.fitters) c->SetLayout(axis);
            for (ILayoutController* c : n.groups) c->SetLayout(axis);
        }
    }
}

void UISystem::EnsureLayout() {
    if (!layoutFresh) UpdateLayout();
}

GameObject& CreateUIObject(std::string name, GameObject* parent) {
    GameObject& object = Scene::Current().CreateObject(std::move(name), parent);
    object.UseTransform<RectTransform>();
    return object;
}

}  // namespace engine
