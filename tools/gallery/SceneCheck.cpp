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
#include "game/battle/Bead.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/DialogBubble.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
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
            const float left = item.alignment == engine::TextAlignment::Left    ? 0
                               : item.alignment == engine::TextAlignment::Right ? -w
                                                                                : -w / 2;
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
        for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>()) CheckBoard(*battle);
        CheckOverlays();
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

    // Every bead of the board at its template's size, and on its cell while the board waits
    // for a drag; the combo counter over none of them.
    void CheckBoard(const game::Gameplay& battle) {
        const engine::GameObject* board = battle.board.Get();
        if (!board || !board->ActiveInHierarchy()) return;
        const bool atRest = battle.inStage && battle.phase == game::GamePhase::Prepare;
        std::vector<Box> beadBoxes;
        for (int32_t y = 0; y < game::Gameplay::HEIGHT; ++y)
            for (int32_t x = 0; x < game::Gameplay::WIDTH; ++x) {
                const game::Bead* bead = battle.BeadAt(x, y);
                if (!bead || !bead->GetGameObject().ActiveInHierarchy()) continue;
                const engine::Transform& t = bead->GetTransform();
                const std::string cell = fmt::format("({}, {})", x, y);
                if (std::abs(t.LocalScale().x - 1) > 1e-3f || std::abs(t.LocalScale().y - 1) > 1e-3f)
                    Add(bead->GetGameObject(), fmt::format("the bead of cell {} is drawn at {:.2f} of its size", cell, t.LocalScale().x));
                if (atRest) {
                    const engine::Vec3 at = game::Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), -1);
                    if (bead->GetGameObject().Parent() != board || std::abs(t.LocalPosition().x - at.x) > 1e-3f ||
                        std::abs(t.LocalPosition().y - at.y) > 1e-3f)
                        Add(bead->GetGameObject(), "the bead of cell " + cell + " is off its cell");
                }
                if (const Drawn* d = DrawnOf(bead->image.Get())) beadBoxes.push_back(d->box);
            }
        const engine::GameObject* counter = battle.comboInfo.Get();
        if (!counter || !counter->ActiveInHierarchy()) return;
        for (const engine::Renderer* r : counter->GetComponentsInChildren<engine::Renderer>()) {
            const Drawn* d = DrawnOf(r);
            if (!d || d->item->color.a < FAINT) continue;
            for (const Box& bead : beadBoxes)
                if (Overlaps(d->box, bead)) {
                    Add(r->GetGameObject(), "the combo counter covers a bead");
                    break;
                }
        }
    }

    static bool Overlaps(const Box& a, const Box& b, float slack = 1) {
        return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
    }

    // The battle's speech bubbles and the tutorial's explanation: clear of the fighters, the
    // beads, the title bar and each other.
    void CheckOverlays() {
        auto& windows = game::UIManager::Instance();
        game::IUIView* battleWindow = windows.GetUI("UIBattle");
        engine::GameObject* root = battleWindow ? battleWindow->PanelRoot() : nullptr;
        const engine::RectTransform* rootRect = root ? engine::RectOf(*root) : nullptr;
        if (!rootRect) return;
        const engine::Rect screen = rootRect->WorldRect();
        if (!(screen.width > 0 && screen.height > 0)) return;
        auto onScreen = [&](const engine::RectTransform& rect) {
            const engine::Rect r = rect.WorldRect();
            const float kx = w / screen.width, ky = h / screen.height;
            return Box{(r.x - screen.x) * kx, (r.y - screen.y) * ky, (r.x + r.width - screen.x) * kx, (r.y + r.height - screen.y) * ky};
        };
        struct Overlay {
            const engine::GameObject* object;
            Box box;
        };
        std::vector<Overlay> overlays;
        for (const game::DialogBubble* bubble : root->GetComponentsInChildren<game::DialogBubble>())
            if (bubble->GetGameObject().ActiveInHierarchy() && bubble->bubble)
                overlays.push_back({&bubble->GetGameObject(), onScreen(*bubble->bubble)});
        if (game::IUIView* guide = windows.GetUI("UIGuide"))
            if (engine::GameObject* guideRoot = guide->PanelRoot())
                if (engine::GameObject* explain = guideRoot->FindDescendant("explain"); explain && explain->ActiveInHierarchy())
                    if (const engine::RectTransform* rect = engine::RectOf(*explain)) overlays.push_back({explain, onScreen(*rect)});
        if (overlays.empty()) return;
        // What they must not cover: the fighters' figures and bars, the beads.
        std::vector<Overlay> covered;
        auto cover = [&](const engine::Renderer* r) {
            if (const Drawn* d = DrawnOf(r)) covered.push_back({&r->GetGameObject(), d->box});
        };
        engine::Scene* scene = engine.Find<engine::Scene>();
        if (scene) {
            for (game::BattleField* field : scene->FindObjectsOfType<game::BattleField>())
                for (int32_t side = 0; side < 2; ++side)
                    if (const game::BattleSide* list = field->sides[static_cast<size_t>(side)].get())
                        for (const game::Character* c : list->List()) {
                            if (const engine::SkeletonAnimation* figure = c->Figure())
                                cover(figure->GetGameObject().GetComponent<engine::SpriteRenderer>());
                            if (const game::SpriteProgressBar* bar = c->hpBar.Get()) cover(bar->bar.Get());
                        }
            for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>())
                for (int32_t y = 0; y < game::Gameplay::HEIGHT; ++y)
                    for (int32_t x = 0; x < game::Gameplay::WIDTH; ++x)
                        if (const game::Bead* bead = battle->BeadAt(x, y)) cover(bead->image.Get());
        }
        for (size_t i = 0; i < overlays.size(); ++i) {
            const Overlay& o = overlays[i];
            if (o.box.y1 > topBarBottom + 0.5f) Add(*o.object, "reaches under the top bar");
            for (const Overlay& c : covered)
                if (Overlaps(o.box, c.box)) {
                    Add(*o.object, "covers " + PathOf(*c.object));
                    break;
                }
            for (size_t j = i + 1; j < overlays.size(); ++j)
                if (Overlaps(o.box, overlays[j].box)) Add(*o.object, "covers " + PathOf(*overlays[j].object));
        }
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
