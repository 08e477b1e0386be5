/*
 * Turns the scene into a RenderFrame in the Render phase and gives it to the backend. BuildFrame
 * records the frame number and screen size, BuildViews adds a view for each active camera with the
 * items BuildDrawList collects, and the added passes then extend the result. Items copy the values
 * they need from the components, so later changes to a component's fields leave a built frame as
 * it was. Constructing the system also registers the readers that fill render components and
 * colliders from JSON.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Service.h"
#include "engine/render/Colliders.h"
#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateReader.h"

namespace engine {

const std::vector<DrawItem>& NullRenderer::Items() const {
    // The result is a reference, so the empty case needs a list that outlives the call.
    static const std::vector<DrawItem> none;
    Camera* main = Camera::Main();
    // The main camera is looked up now, not when the frame was drawn, so it may have no view here
    // and the first view serves instead. Testing main keeps a null from matching a view whose
    // reference also yields null.
    for (const auto& v : last.views)
        if (v.camera.Get() == main && main) return v.items;
    return last.views.empty() ? none : last.views.front().items;
}

RenderSystem::RenderSystem(Engine& e) : engine(e) {
    RegisterRenderComponents();
    // Without a backend the hook returns before building anything, so the passes do not run
    // either.
    hook = engine.AddPhaseHook(FramePhase::Render, [this] {
        if (!backend) return;
        backend->Draw(BuildFrame());
    });
}

// The hook captures this, so it must be removed before the object goes.
RenderSystem::~RenderSystem() { engine.RemovePhaseHook(hook); }

RenderSystem& RenderSystem::Of(Engine& engine) { return Service<RenderSystem>(engine); }

std::vector<DrawItem> RenderSystem::BuildDrawList(const Scene& scene, const Camera& camera) {
    std::vector<DrawItem> items;
    for (Renderer* r : scene.FindObjectsOfType<Renderer>()) {
        if (!r->IsActiveAndEnabled() || !camera.DrawsLayer(r->GetGameObject().Layer())) continue;
        DrawItem item;
        item.objectName = r->GetGameObject().Name();
        item.source = Ref<Renderer>(r);
        item.world = r->GetTransform().LocalToWorld();
        // Depth is taken before a sprite's pose is applied, so a pose never changes the sorting.
        item.z = item.world.tz;
        item.sortingOrder = r->sortingOrder;
        if (auto* s = ObjectCast<SpriteRenderer>(r)) {
            if (!s->sprite) continue;
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = s->sprite;
            item.color = s->color;
            item.size = s->DrawSize();
            if (!s->pose.IsRest()) {
                // The pose is multiplied on the right, so it acts in local space before the
                // object's own map. With the object at x = 10, scaled by 2 and unrotated, a pose
                // offset of 1 puts the picture at 10 + 2 * 1 = 12.
                item.world = item.world * Affine2D::FromTrs({s->pose.offset.x, s->pose.offset.y, 0}, 0,
                                                            {s->pose.scale.x, s->pose.scale.y, 1});
                item.color = item.color * s->pose.tint;
            }
            // The flips come from the object's scale alone; the pose's scale is only in the world
            // map.
            Vec3 scale = r->GetTransform().LossyScale();
            item.flipX = scale.x < 0;
            item.flipY = scale.y < 0;
            item.outlineGlow = s->outlineGlow;
        } else if (auto* t = ObjectCast<TextMesh>(r)) {
            item.kind = DrawItem::Kind::Text;
            item.text = t->text;
            item.color = t->color;
            item.fontSize = t->fontSize;
            item.width = t->MeasuredWidth();
            item.alignment = t->alignment;
        } else if (auto* l = ObjectCast<LineRenderer>(r)) {
            // A line needs two points to have any length; with fewer no item is made.
            if (l->points.size() < 2) continue;
            item.kind = DrawItem::Kind::Line;
            item.points = l->WorldPoints();
            item.startWidth = l->startWidth;
            item.endWidth = l->endWidth;
            item.gradient = l->colorGradient;
            item.color = l->colorGradient.Evaluate(0);
        } else {
            continue;
        }
        // The walk starts at the renderer's own object and goes up through its parents. It stops
        // at the first enabled clip, so nested clips are not intersected, and a disabled one is
        // passed over.
        for (const GameObject* at = &r->GetGameObject(); at; at = at->Parent())
            if (const auto* clip = at->GetComponent<RectClip2D>(); clip && clip->IsEnabled()) {
                item.clipped = true;
                item.clip = clip->WorldRect();
                break;
            }
        items.push_back(std::move(item));
    }
    // An item at z 5 comes before one at z 2, and at equal z sorting order 0 comes before 1. The
    // sort must be stable, since full ties rely on the order in which the scene returned the
    // renderers.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.z != b.z) return a.z > b.z;
        return a.sortingOrder < b.sortingOrder;
    });
    return items;
}

int RenderSystem::AddFramePass(std::function<void(RenderFrame&)> pass) {
    // Ids start at 1 and only count up, so the id of a removed pass is not given to a later one.
    passes.emplace_back(nextPassId, std::move(pass));
    return nextPassId++;
}

void RenderSystem::RemoveFramePass(int id) {
    std::erase_if(passes, [id](const auto& p) { return p.first == id; });
}

RenderFrame RenderSystem::BuildFrame() const {
    RenderFrame frame;
    frame.frame = engine.FrameCount();
    frame.screenWidth = Screen::Of(engine).PixelWidth();
    frame.screenHeight = Screen::Of(engine).PixelHeight();
    Scene* scene = engine.Find<Scene>();
    // With no scene the frame carries only its number and size: no views are built and no pass
    // runs.
    if (!scene) return frame;
    BuildViews(*scene, frame);
    // Working on a copy also means that a pass removed during the loop still runs this time, and
    // one added waits for the next frame.
    auto running = passes;  // a pass may add or remove passes
    for (auto& [id, pass] : running) pass(frame);
    return frame;
}

void RenderSystem::BuildViews(const Scene& scene, RenderFrame& frame) const {
    std::vector<Camera*> cameras;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Cameras of equal depth keep the order in which the scene returned them.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) {
        CameraView view;
        view.camera = Ref<Camera>(c);
        view.cameraName = c->GetGameObject().Name();
        view.position = c->GetTransform().Position();
        view.orthographicSize = c->orthographicSize;
        view.background = c->backgroundColor;
        view.items = BuildDrawList(scene, *c);
        frame.views.push_back(std::move(view));
    }
}

// Each reader writes its fields with a default for an absent key, so a template needs to name only
// what differs. Registration order does not matter to the readers, as none uses another.
void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Global();
    using TR = TemplateReader;
    r.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& s, const Json& j, TemplateReader& reader) {
        s.color = TR::Colour(j, "color", Color::White());
        // An absent size becomes zero, which makes DrawSize use the sprite's native size.
        Vec3 size = TR::Vector(j, "size", {0, 0, 0});
        s.size = {size.x, size.y};
        s.sortingOrder = TR::Int(j, "sortingOrder", 0);
        s.outlineGlow = TR::Bool(j, "outlineGlow", false);
        std::string sprite = TR::String(j, "sprite");
        // The sprite arrives through the callback; until it is set, BuildDrawList leaves this
        // renderer out.
        if (!sprite.empty())
            reader.NeedAsset<Sprite>(sprite, [&s](std::shared_ptr<const Sprite> loaded) { s.sprite = std::move(loaded); });
    });
    r.Register<TextMesh>("TextMesh", [](TextMesh& t, const Json& j, TemplateReader&) {
        t.text = TR::String(j, "text");
        t.color = TR::Colour(j, "color", Color::White());
        t.fontSize = TR::Float(j, "fontSize", 0.5f);
        t.sortingOrder = TR::Int(j, "sortingOrder", 0);
        std::string align = TR::String(j, "alignment", "center");
        // Any value other than "left" or "right" is taken as centred.
        t.alignment = align == "left"    ? TextAlignment::Left
                      : align == "right" ? TextAlignment::Right
                                         : TextAlignment::Center;
    });
    r.Register<LineRenderer>("LineRenderer", [](LineRenderer& l, const Json& j, TemplateReader&) {
        l.points = TR::Vectors(j, "points");
        l.useWorldSpace = TR::Bool(j, "useWorldSpace", true);
        l.startWidth = TR::Float(j, "startWidth", 0.1f);
        l.endWidth = TR::Float(j, "endWidth", 0.1f);
        l.sortingOrder = TR::Int(j, "sortingOrder", 0);
        l.SetColors(TR::Colour(j, "startColor", Color::White()), TR::Colour(j, "endColor", Color::White()));
    });
    r.Register<Camera>("Camera", [](Camera& c, const Json& j, TemplateReader&) {
        c.orthographicSize = TR::Float(j, "orthographicSize", 5);
        c.backgroundColor = TR::Colour(j, "backgroundColor", c.backgroundColor);
        c.depth = TR::Float(j, "depth", 0);
        // The default of -1 converts to 0xFFFFFFFF, every bit set, so the camera draws all 32
        // layers.
        c.cullingMask = static_cast<uint32_t>(TR::Int(j, "cullingMask", -1));
    });
    // Reads the offset and drops its z. The readers below capture this lambda by value, so they
    // hold no reference to a local of this function.
    auto offset = [](const Json& j) {
        Vec3 o = TR::Vector(j, "offset", {0, 0, 0});
        return Vec2{o.x, o.y};
    };
    r.Register<BoxCollider2D>("BoxCollider2D", [offset](BoxCollider2D& c, const Json& j, TemplateReader&) {
        c.offset = offset(j);
        Vec3 size = TR::Vector(j, "size", {1, 1, 0});
        c.size = {size.x, size.y};
    });
    r.Register<CircleCollider2D>("CircleCollider2D", [offset](CircleCollider2D& c, const Json& j, TemplateReader&) {
        c.offset = offset(j);
        c.radius = TR::Float(j, "radius", 0.5f);
    });
    r.Register<PolygonCollider2D>("PolygonCollider2D", [offset](PolygonCollider2D& c, const Json& j, TemplateReader&) {
        c.offset = offset(j);
        // Clearing first makes the template's outline replace the points already there instead of
        // extending them.
        c.points.clear();
        for (const Vec3& p : TR::Vectors(j, "points")) c.points.push_back({p.x, p.y});
    });
    r.Register<RectClip2D>("RectClip2D", [offset](RectClip2D& c, const Json& j, TemplateReader&) {
        c.offset = offset(j);
        const Vec3 size = TR::Vector(j, "size", {0, 0, 0});
        c.size = {size.x, size.y};
    });
}

}  // namespace engine
