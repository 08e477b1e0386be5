#include "tools/gallery/SceneCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/render/Colliders.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleField.h"
#include "game/battle/Character.h"
#include "game/battle/Gameplay.h"
#include "game/ui/SpriteProgressBar.h"

namespace gallery {

namespace {

// The interface's reference canvas and the height of its top bar, in reference units.
constexpr float REFERENCE_WIDTH = 1242, REFERENCE_HEIGHT = 2208, TOP_BAR = 180;
// Below this alpha a thing is fading out (or only catches touches) and is not looked at.
constexpr float FAINT = 0.1f;
// How far a figure's feet may be from its stand, in world units.
constexpr float FEET_SLACK = 0.3f;

using Box = ScreenBox;

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Where a camera view puts world points on a screen `w` × `h` pixels.
struct ViewMap {
    engine::Vec3 eye;
    float ppu = 0, w = 0, h = 0;
    engine::Vec2 operator()(engine::Vec3 world) const { return {w / 2 + (world.x - eye.x) * ppu, h / 2 + (world.y - eye.y) * ppu}; }
};

Box BoxOf(const engine::DrawItem& item, const ViewMap& map) {
    std::vector<engine::Vec3> corners;
    switch (item.kind) {
        case engine::DrawItem::Kind::Sprite: {
            const float hx = item.size.x / 2, hy = item.size.y / 2;
            for (engine::Vec3 c : {engine::Vec3{-hx, -hy, 0}, engine::Vec3{hx, -hy, 0}, engine::Vec3{hx, hy, 0}, engine::Vec3{-hx, hy, 0}})
                corners.push_back(item.world.Apply(c));
            break;
        }
        case engine::DrawItem::Kind::Text: {
            const float w = item.width, hy = item.fontSize / 2;
            const float left = item.alignment == engine::TextAlignment::Left ? 0 : item.alignment == engine::TextAlignment::Right ? -w : -w / 2;
            for (engine::Vec3 c : {engine::Vec3{left, -hy, 0}, engine::Vec3{left + w, -hy, 0}, engine::Vec3{left + w, hy, 0}, engine::Vec3{left, hy, 0}})
                corners.push_back(item.world.Apply(c));
            break;
        }
        case engine::DrawItem::Kind::Line: corners = item.points; break;
    }
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 p = map(c);
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    return box;
}

// What a renderer has to draw; empty when it has something.
std::string NothingToDraw(engine::Renderer& r) {
    if (const auto* s = engine::ObjectCast<engine::SpriteRenderer>(&r)) {
        if (!s->sprite) return "draws nothing: its sprite renderer has no picture";
        // A plain panel: the catalogue's stand-in for an address that names nothing known.
        if (s->sprite->placeholder && !s->sprite->standIn) return "draws a plain panel: " + s->sprite->address + " names nothing known";
        const engine::Vec2 size = s->DrawSize();
        if (!(size.x > 0 && size.y > 0)) return "draws nothing: its picture has no size";
    } else if (const auto* t = engine::ObjectCast<engine::TextMesh>(&r)) {
        if (t->text.empty()) return "draws nothing: its world text is empty";
    } else if (const auto* l = engine::ObjectCast<engine::LineRenderer>(&r)) {
        if (l->points.size() < 2) return "draws nothing: its line has fewer than two points";
    }
    return {};
}

class Checker {
public:
    explicit Checker(engine::Engine& engine) : engine(engine) {}

    std::vector<SceneProblem> Run() {
        engine::Scene* scene = engine.Find<engine::Scene>();
        auto* render = engine.Find<engine::RenderSystem>();
        if (!scene || !render) return {};
        frame = render->BuildFrame();
        w = static_cast<float>(frame.screenWidth);
        h = static_cast<float>(frame.screenHeight);
        if (w <= 0 || h <= 0) return {};
        topBarBottom = h - TOP_BAR * std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
        CollectDrawn();
        CheckRenderers(*scene);
        CheckPlaces();
        for (game::BattleField* field : scene->FindObjectsOfType<game::BattleField>()) CheckFighters(*field);
        return std::move(problems);
    }

private:
    struct Drawn {
        const engine::DrawItem* item;
        Box box;
        std::string camera;
        ViewMap map;
    };

    void Add(const engine::GameObject& object, std::string what) { problems.push_back({PathOf(object), std::move(what)}); }

    void CollectDrawn() {
        for (const engine::CameraView& view : frame.views) {
            const ViewMap map{view.position, view.orthographicSize > 0 ? h / (2 * view.orthographicSize) : 0, w, h};
            for (const engine::DrawItem& item : view.items)
                if (const engine::Renderer* r = item.source.Get()) drawn[r].push_back({&item, BoxOf(item, map), view.cameraName, map});
        }
    }

    void CheckRenderers(const engine::Scene& scene) {
        for (engine::Renderer* r : scene.FindObjectsOfType<engine::Renderer>()) {
            if (!r->IsActiveAndEnabled()) continue;
            bool seen = false;
            for (const engine::CameraView& view : frame.views)
                if (const engine::Camera* camera = view.camera.Get(); camera && camera->DrawsLayer(r->GetGameObject().Layer())) seen = true;
            if (!seen) continue;
            if (std::string why = NothingToDraw(*r); !why.empty()) Add(r->GetGameObject(), why);
        }
    }

    void CheckPlaces() {
        for (const auto& [renderer, views] : drawn) {
            if (views.size() > 1) {
                std::string cameras;
                for (const Drawn& d : views) cameras += (cameras.empty() ? "" : ", ") + d.camera;
                Add(renderer->GetGameObject(), "drawn by more than one camera (" + cameras + ")");
            }
            const Drawn& d = views.front();
            if (d.item->color.a < FAINT) continue;
            // Off the screen, or a ground or backdrop as wide as the screen: not a thing on it.
            if (d.box.x1 <= 0 || d.box.x0 >= w || d.box.y1 <= 0 || d.box.y0 >= h || d.box.x1 - d.box.x0 >= w) continue;
            if (d.box.y1 > topBarBottom + 0.5f) Add(renderer->GetGameObject(), "lies under the top bar");
        }
    }

    const Drawn* DrawnOf(const engine::Renderer* r) const {
        auto it = r ? drawn.find(r) : drawn.end();
        return it == drawn.end() ? nullptr : &it->second.front();
    }

    void CheckFighters(const game::BattleField& field) {
        if (!field.GetGameObject().ActiveInHierarchy()) return;
        // The field's floor: the board's top edge while the board shows.
        std::optional<engine::Vec3> floor;
        if (const game::Gameplay* scene = field.GetGameplay())
            if (const engine::GameObject* board = scene->board.Get(); board && board->ActiveInHierarchy())
                if (const auto* area = board->GetComponent<engine::BoxCollider2D>())
                    floor = board->GetTransform().TransformPoint({area->offset.x, area->offset.y + area->size.y / 2, 0});
        for (int32_t side = 0; side < 2; ++side) {
            const game::BattleSide* list = field.sides[static_cast<size_t>(side)].get();
            if (!list) continue;
            for (const game::Character* c : list->List()) CheckFighter(field, *c, floor);
        }
    }

    void CheckFighter(const game::BattleField& field, const game::Character& c, std::optional<engine::Vec3> floorWorld) {
        const engine::GameObject& object = c.GetGameObject();
        if (!object.ActiveInHierarchy()) return;
        const engine::SkeletonAnimation* figure = c.Figure();
        const Drawn* body = figure ? DrawnOf(figure->GetGameObject().GetComponent<engine::SpriteRenderer>()) : nullptr;
        if (!body) {
            Add(object, "its figure is not drawn");
            return;
        }
        const engine::Vec3 standWorld = field.GetTransform().TransformPoint(game::BattleField::GetCharacterPosition(c.side, c.standX, c.standY));
        const engine::Vec2 stand = body->map(standWorld);
        const Box& b = body->box;
        const float floor = floorWorld ? body->map(*floorWorld).y : 0;
        if (b.x0 < 0 || b.x1 > w || b.y1 > topBarBottom + 0.5f || b.y0 < floor - 0.5f)
            Add(object, fmt::format("its figure ({:.0f}..{:.0f}, {:.0f}..{:.0f}) is not on the field", b.x0, b.x1, b.y0, b.y1));
        // One that has hidden its info group is acting (off to strike, or falling): away from
        // its stand, with no bar shown.
        const engine::GameObject* info = c.infoObj.Get();
        if (info && !info->ActiveInHierarchy()) return;
        if (stand.x < b.x0 || stand.x > b.x1 || std::abs(b.y0 - stand.y) > FEET_SLACK * body->map.ppu)
            Add(object, fmt::format("its figure does not stand on its stand ({:.0f}, {:.0f})", stand.x, stand.y));

        const engine::GameObject* team = c.teamInfo.Get();
        if (team && team->ActiveInHierarchy()) return;  // the team setup shows no hp
        const game::SpriteProgressBar* bar = c.hpBar.Get();
        const Drawn* fill = bar ? DrawnOf(bar->bar.Get()) : nullptr;
        if (!fill) {
            Add(object, "its hp bar is not drawn");
            return;
        }
        const Box& f = fill->box;
        const float column = game::BattleField::COLUMN_SPACING / 2 * body->map.ppu;
        if (f.x1 < stand.x - column || f.x0 > stand.x + column || f.y0 < (b.y0 + b.y1) / 2 || f.y1 > topBarBottom + 0.5f)
            Add(object, "its hp bar does not lie over its stand");
    }

    engine::Engine& engine;
    engine::RenderFrame frame;
    float w = 0, h = 0, topBarBottom = 0;
    std::map<const engine::Renderer*, std::vector<Drawn>> drawn;
    std::vector<SceneProblem> problems;
};

}  // namespace

std::vector<SceneProblem> CheckScene(engine::Engine& engine) { return Checker(engine).Run(); }

std::optional<ScreenBox> DrawnBox(engine::Engine& engine, const engine::Renderer& renderer) {
    auto* render = engine.Find<engine::RenderSystem>();
    if (!render) return std::nullopt;
    const engine::RenderFrame frame = render->BuildFrame();
    const float w = static_cast<float>(frame.screenWidth), h = static_cast<float>(frame.screenHeight);
    for (const engine::CameraView& view : frame.views) {
        const ViewMap map{view.position, view.orthographicSize > 0 ? h / (2 * view.orthographicSize) : 0, w, h};
        for (const engine::DrawItem& item : view.items)
            if (item.source.Get() == &renderer) return BoxOf(item, map);
    }
    return std::nullopt;
}

std::string Describe(const SceneProblem& problem) { return problem.object + ": " + problem.what; }

}  // namespace gallery
