/*
 * Checks a scene by building one render frame and measuring in pixels, with y growing upwards,
 * where its draw items land on the screen. The items are first gathered by the renderer they come
 * from; the rules then look up the renderers of the objects they judge and append a sentence to a
 * shared list for what they find. The rules for numbers, bars and overlays also rest on fighters
 * and numbers collected beforehand, so that collecting must precede them. The free functions at
 * the end either run the rules or return the boxes alone.
 */
#include "tools/gallery/SceneCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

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
#include "game/battle/DamageText.h"
#include "game/battle/ElementText.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/DialogBubble.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/SpriteProgressBar.h"

namespace gallery {

namespace {

// The interface's reference canvas and the height of its top bar, in reference units.
constexpr float REFERENCE_WIDTH = 1242, REFERENCE_HEIGHT = 2208, TOP_BAR = 180;
// Below this alpha a thing is fading out (or only catches touches) and is not looked at.
constexpr float FAINT = 0.1f;
// A number below this alpha has begun to fade out: it is on its way and not judged.
constexpr float STANDING = 0.99f;
// How far a figure's feet may be from its stand, in world units.
constexpr float FEET_SLACK = 0.3f;

using Box = ScreenBox;

// The path starts at the topmost parent, unlike the walker's, which stops below a given root.
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Where a camera view puts world points on a screen `w` × `h` pixels.
struct ViewMap {
    engine::Vec3 eye;
    float ppu = 0, w = 0, h = 0;
    // Scales about the middle of the screen: with w = 1000, ppu = 100 and eye.x = 2, a point at x
    // = 3 lands at 500 + 100 = 600. z is dropped. A ppu of 0 puts all points on the middle, so
    // that a box made of them is empty.
    engine::Vec2 operator()(engine::Vec3 world) const { return {w / 2 + (world.x - eye.x) * ppu, h / 2 + (world.y - eye.y) * ppu}; }
};

// Collects the item's corners in world space and takes the smallest upright box round their places
// on the screen, so a tilted picture gets a box larger than itself. An item without points keeps
// the inverted start values, which Empty recognises.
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
            // Text is taken as a rectangle of its width by its font size, centred vertically on
            // its origin. Alignment moves it sideways: a width of 4 runs from 0 to 4 when left
            // aligned, from -4 to 0 when right aligned and from -2 to 2 otherwise.
            const float w = item.width, hy = item.fontSize / 2;
            const float left = item.alignment == engine::TextAlignment::Left    ? 0
                               : item.alignment == engine::TextAlignment::Right ? -w
                                                                                : -w / 2;
            for (engine::Vec3 c : {engine::Vec3{left, -hy, 0}, engine::Vec3{left + w, -hy, 0}, engine::Vec3{left + w, hy, 0}, engine::Vec3{left, hy, 0}})
                corners.push_back(item.world.Apply(c));
            break;
        }
        // The points are used as they are, without the item's world matrix, and nothing is added
        // for a thickness.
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
    // What a clip leaves of it: nothing outside the clip is drawn.
    if (item.clipped) {
        // The two mapped corners are sorted by min and max before the box is cut to them. For an
        // item wholly outside its clip the cut leaves x1 below x0 or y1 below y0, which again
        // counts as empty.
        const engine::Vec2 low = map({item.clip.XMin(), item.clip.YMin(), 0}), high = map({item.clip.XMax(), item.clip.YMax(), 0});
        box.x0 = std::max(box.x0, std::min(low.x, high.x));
        box.y0 = std::max(box.y0, std::min(low.y, high.y));
        box.x1 = std::min(box.x1, std::max(low.x, high.x));
        box.y1 = std::min(box.y1, std::max(low.y, high.y));
    }
    return box;
}

// Written as a negation so that a box with a NaN edge counts as empty too.
bool Empty(const Box& b) { return !(b.x1 > b.x0 && b.y1 > b.y0); }

// What a renderer has to draw; empty when it has something.
std::string NothingToDraw(engine::Renderer& r) {
    // The kinds are tried in turn, and a renderer of a kind not named here passes with an empty
    // answer.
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

// Holds one built frame and what is derived from it. The entries of drawn point at draw items
// inside frame, so frame must not be rebuilt or changed once CollectDrawn has run. A checker
// serves a single Run: its lists are not cleared at the start, and the problems are moved out at
// the end.
class Checker {
public:
    explicit Checker(engine::Engine& engine) : engine(engine) {}

    // Every rule, or (`fieldOnly`) those of the battle field read at a glance, which hold at
    // every moment of a battle.
    std::vector<SceneProblem> Run(bool fieldOnly) {
        engine::Scene* scene = engine.Find<engine::Scene>();
        auto* render = engine.Find<engine::RenderSystem>();
        if (!scene || !render) return {};
        frame = render->BuildFrame();
        w = static_cast<float>(frame.screenWidth);
        h = static_cast<float>(frame.screenHeight);
        if (w <= 0 || h <= 0) return {};
        // The bar scales by the smaller of the two ratios. At 621 × 1104 both are 0.5, so the bar
        // takes 90 pixels and its lower edge lies at 1014.
        topBarBottom = h - TOP_BAR * std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
        CollectDrawn();
        if (!fieldOnly) {
            CheckRenderers(*scene);
            CheckPlaces();
            for (game::BattleField* field : scene->FindObjectsOfType<game::BattleField>()) CheckFighters(*field);
            for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>()) CheckBoard(*battle);
        }
        // Needs the boxes of CollectDrawn and fills the fighters and numbers that the rules after
        // it read; the rules above use neither, so the full run may do them first.
        CollectField();
        CheckNumbers();
        CheckOuterParts();
        for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>()) CheckRefills(*battle);
        CheckOverlays();
        return std::move(problems);
    }

private:
    // One appearance of a renderer in a camera's view. The view's map is kept so that other world
    // points, such as a fighter's stand, can be placed in the same picture and compared with the
    // box.
    struct Drawn {
        const engine::DrawItem* item;
        Box box;
        std::string camera;
        ViewMap map;
    };

    void Add(const engine::GameObject& object, std::string what) { problems.push_back({PathOf(object), std::move(what)}); }

    void CollectDrawn() {
        for (const engine::CameraView& view : frame.views) {
            // The orthographic size is half the view's height in world units, so a screen 2000
            // pixels high at size 10 has 100 pixels to the unit. A view without such a size gets
            // 0, and its items drop out below as empty.
            const ViewMap map{view.position, view.orthographicSize > 0 ? h / (2 * view.orthographicSize) : 0, w, h};
            // Items whose renderer is gone and items with an empty box are skipped. A renderer
            // therefore has an entry in drawn just when at least one box of it is left, which is
            // why front() can be called on an entry without a test.
            for (const engine::DrawItem& item : view.items)
                if (const engine::Renderer* r = item.source.Get())
                    if (const Box box = BoxOf(item, map); !Empty(box)) drawn[r].push_back({&item, box, view.cameraName, map});
        }
    }

    void CheckRenderers(const engine::Scene& scene) {
        // Goes through the scene's renderers and not the frame's items, because a renderer with
        // nothing to draw may have left no item to find. One whose layer no camera of the frame
        // draws is not expected to show and is passed over.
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
            // The place is judged by the first view alone.
            const Drawn& d = views.front();
            if (d.item->color.a < FAINT) continue;
            // Off the screen, or a ground or backdrop as wide as the screen: not a thing on it.
            if (d.box.x1 <= 0 || d.box.x0 >= w || d.box.y1 <= 0 || d.box.y0 >= h || d.box.x1 - d.box.x0 >= w) continue;
            // The half pixel takes up rounding, so that a thing whose upper edge just touches the
            // bar is not reported.
            if (d.box.y1 > topBarBottom + 0.5f) Add(renderer->GetGameObject(), "lies under the top bar");
        }
    }

    // Gives the first entry of a renderer, or null when the renderer is null or has no box. Faint
    // items are returned as well; DrawnBox is the variant that leaves them out.
    const Drawn* DrawnOf(const engine::Renderer* r) const {
        auto it = r ? drawn.find(r) : drawn.end();
        return it == drawn.end() ? nullptr : &it->second.front();
    }

    void CheckFighters(const game::BattleField& field) {
        if (!field.GetGameObject().ActiveInHierarchy()) return;
        // The field's floor: the board's top edge while the board shows.
        std::optional<engine::Vec3> floor;
        // The upper edge is worked out in the board's own space and then turned into world space:
        // a collider with offset 1 and height 10 has it at y = 6. When there is no gameplay, no
        // active board or no collider, floor stays empty and CheckFighter uses the lower edge of
        // the screen instead.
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

    // Judges a fighter in steps that return as soon as the next ones make no sense: without a
    // drawn figure there is nothing to measure, with the info group hidden neither the stand nor
    // the bar applies, and in the team setup the bar does not. The order matters, since the test
    // against the field's edges must also reach fighters that are acting.
    void CheckFighter(const game::BattleField& field, const game::Character& c, std::optional<engine::Vec3> floorWorld) {
        const engine::GameObject& object = c.GetGameObject();
        if (!object.ActiveInHierarchy()) return;
        const engine::SkeletonAnimation* figure = c.Figure();
        const Drawn* body = figure ? DrawnOf(figure->GetGameObject().GetComponent<engine::SpriteRenderer>()) : nullptr;
        if (!body) {
            Add(object, "its figure is not drawn");
            return;
        }
        // Stand and floor go through the map of the view that drew the body, so they are in the
        // same pixels as its box.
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
        // The lower edge of the box stands for the feet and may be up to 0.3 world units above or
        // below the stand, which is 30 pixels at 100 pixels to the unit. Sideways the stand has to
        // lie between the box's edges, with no slack.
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
        // Half a column's spacing to either side of the stand is the fighter's own column. The
        // fill has to reach into it, but need not be centred; its lower edge may not be below the
        // middle of the figure's box.
        const float column = game::BattleField::COLUMN_SPACING / 2 * body->map.ppu;
        if (f.x1 < stand.x - column || f.x0 > stand.x + column || f.y0 < (b.y0 + b.y1) / 2 || f.y1 > topBarBottom + 0.5f)
            Add(object, "its hp bar does not lie over its stand");
    }

    // Every bead of the board at its template's size, and on its cell while the board waits
    // for a drag; the combo counter over none of them.
    void CheckBoard(const game::Gameplay& battle) {
        const engine::GameObject* board = battle.board.Get();
        if (!board || !board->ActiveInHierarchy()) return;
        // In other phases a bead may rightly be away from its cell, so its position is then left
        // alone while its size is still checked.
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
                    // A local position tells the cell only under the bead layer, so a bead with
                    // another parent counts as off its cell whatever its coordinates are. The
                    // tolerance of 1e-3 takes up float rounding.
                    if (bead->GetGameObject().Parent() != battle.BeadParent() || std::abs(t.LocalPosition().x - at.x) > 1e-3f ||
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
                    // One report for each part of the counter is enough, so the search ends at the
                    // first bead covered.
                    Add(r->GetGameObject(), "the combo counter covers a bead");
                    break;
                }
        }
    }

    // The shared span has to exceed the slack in both directions, so neighbours that touch or
    // share a pixel pass. Across, 0..10 and 9..20 share 1 and do not overlap, while 0..10 and
    // 8..20 share 2 and do, provided they also meet in height.
    static bool Overlaps(const Box& a, const Box& b, float slack = 1) {
        return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > slack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > slack;
    }

    // ---- the battle field read at a glance ---------------------------------------------------

    struct Fighter {
        const game::Character* c;
        bool atRest;  // on its stand, its info shown: not walking in, striking or falling
        engine::Vec2 stand;  // on the screen
    };
    // One or more texts judged as a single number: the box encloses all parts that were drawn, and
    // object names the number in a report.
    struct Number {
        const engine::GameObject* object;
        Box box;
        int32_t ownerId;  // 0: nobody's known
        bool standing;    // at full strength, not fading out
    };
    // Used for the overlays and also for the things they must not cover; object is there to give
    // the path for the report.
    struct Overlay {
        const engine::GameObject* object;
        Box box;
    };

    // DrawnOf without the faint: an item below alpha 0.1 is treated like one that is not drawn.
    // Null may be passed in, which lets callers hand over parts that do not exist.
    const Drawn* DrawnBox(const engine::Renderer* r) const {
        const Drawn* d = DrawnOf(r);
        return d && d->item->color.a >= FAINT ? d : nullptr;
    }
    static Box Union(const Box& a, const Box& b) {
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }

    // Gathers the active fields and their fighters first and the numbers last, since
    // CollectNumbers goes through both lists.
    void CollectField() {
        engine::Scene* scene = engine.Find<engine::Scene>();
        if (!scene) return;
        for (game::BattleField* field : scene->FindObjectsOfType<game::BattleField>()) {
            if (!field->GetGameObject().ActiveInHierarchy()) continue;
            fields.push_back(field);
            for (int32_t side = 0; side < 2; ++side) {
                const game::BattleSide* list = field->sides[static_cast<size_t>(side)].get();
                if (!list) continue;
                for (const game::Character* c : list->List()) {
                    if (!c->GetGameObject().ActiveInHierarchy()) continue;
                    const engine::GameObject* info = c->infoObj.Get();
                    const engine::GameObject* team = c->teamInfo.Get();
                    if (team && team->ActiveInHierarchy()) continue;  // the team setup's
                    const engine::Vec3 standWorld =
                        field->GetTransform().TransformPoint(game::BattleField::GetCharacterPosition(c->side, c->standX, c->standY));
                    const engine::Vec3 at = c->GetTransform().Position();
                    // Three things are asked at once: not walking in, the info group shown, and
                    // the position within 1e-3 of the stand in x and y. The rules that measure
                    // from a stand or protect a fighter's parts skip those for which this is
                    // false.
                    const bool atRest = !c->walkingIn && info && info->ActiveInHierarchy() &&
                                        std::abs(at.x - standWorld.x) < 1e-3f && std::abs(at.y - standWorld.y) < 1e-3f;
                    // Mapped by the world camera and not by the fighter's own draw item, so the
                    // stand is known even when the figure is not drawn.
                    fighters.push_back({c, atRest, WorldMap()(standWorld)});
                }
            }
        }
        CollectNumbers(*scene);
    }

    // The world camera's map (the first view that draws the field).
    const ViewMap& WorldMap() {
        // Worked out on the first call and kept, so the reference handed out stays good as long as
        // the checker lives. The view taken is the first in the frame's order with an orthographic
        // size and at least one item. If there is none, the default map remains, whose scale and
        // screen size are 0.
        if (!worldMap) {
            worldMap = ViewMap{};
            for (const engine::CameraView& view : frame.views)
                if (view.orthographicSize > 0 && !view.items.empty()) {
                    worldMap = ViewMap{view.position, h / (2 * view.orthographicSize), w, h};
                    break;
                }
        }
        return *worldMap;
    }

    // The numbers drawn on the field: each hero's value lines, the damage and cure numbers.
    void CollectNumbers(const engine::Scene& scene) {
        // Joins the drawn, non-empty texts of one number into a single box. One part below the
        // STANDING alpha makes the whole number count as fading. If no part is drawn, nothing is
        // recorded, so an entry in numbers has a real box.
        auto add = [&](const engine::GameObject& object, std::initializer_list<const engine::Renderer*> parts, int32_t owner) {
            std::optional<Box> box;
            bool standing = true;
            for (const engine::Renderer* r : parts) {
                const Drawn* d = DrawnBox(r);
                if (!d) continue;
                if (const auto* t = dynamic_cast<const engine::TextMesh*>(r); t && t->text.empty()) continue;
                box = box ? Union(*box, d->box) : d->box;
                standing &= d->item->color.a >= STANDING;
            }
            if (box) numbers.push_back({&object, *box, owner, standing});
        };
        for (const Fighter& f : fighters) {
            const game::Character& c = *f.c;
            // The attack and the recovery line are handled alike: when the holder is shown, the
            // value and its added text are boxed together as one number of this hero.
            for (const auto& [holder, label] : {std::pair{c.attackObj.Get(), c.attackText.Get()}, std::pair{c.recoveryObj.Get(), c.recoveryText.Get()}})
                if (holder && label && holder->ActiveInHierarchy()) add(*holder, {label->text.Get(), label->addText.Get()}, c.id);
            if (const engine::GameObject* cure = c.cureNumber.Get())
                add(*cure, {cure->GetComponentInChildren<engine::TextMesh>(true)}, c.id);
        }
        // The combo counter, once it has come to rest at its place.
        for (game::BattleField* field : fields)
            if (const game::Gameplay* battle = field->GetGameplay())
                if (const engine::TextMesh* counter = battle->comboText.Get();
                    counter && counter->GetGameObject().ActiveInHierarchy() &&
                    (counter->GetTransform().LocalPosition() - battle->comboPos).Length() < 1e-3f)
                    add(counter->GetGameObject(), {counter}, 0);
        // Remembers the objects recorded so far, so that the search through the field's children
        // below does not enter a hero's cure number a second time. Entered twice, it would be
        // reported as covering itself.
        std::set<const engine::GameObject*> cures;
        for (const Number& n : numbers) cures.insert(n.object);
        for (const game::DamageText* number : scene.FindObjectsOfType<game::DamageText>())
            if (number->GetGameObject().ActiveInHierarchy()) add(number->GetGameObject(), {number->textNum.Get()}, number->ownerId);
        // Cure numbers no fighter holds any more (its rise is ending).
        for (game::BattleField* field : fields)
            for (const engine::GameObject* child : field->GetGameObject().Children())
                if (child->ActiveInHierarchy() && !child->GetComponent<game::Character>() && !child->GetComponent<game::DamageText>() &&
                    !cures.contains(child))
                    if (const auto* text = child->GetComponent<engine::TextMesh>()) add(*child, {text}, 0);
    }

    // Where the glyph of a fighter's name is drawn on its figure (a stand-in's), if it is.
    std::optional<Box> NameOf(const game::Character& c) const {
        const engine::SkeletonAnimation* figure = c.Figure();
        const engine::SpriteRenderer* sprite = figure ? figure->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
        const Drawn* d = DrawnBox(sprite);
        if (!d || !d->item->sprite || !d->item->sprite->standIn || d->item->sprite->standIn->glyph.empty()) return std::nullopt;
        const engine::StandInArt& art = *d->item->sprite->standIn;
        // The glyph's place and size are fractions of the picture's shorter side. On a picture of
        // 4 × 6 units a glyphSize of 0.5 gives a square with sides of 2, reaching 1 to each side
        // of its centre. abs keeps this valid for a negative size.
        const float shorter = std::min(std::abs(d->item->size.x), std::abs(d->item->size.y));
        const float half = art.glyphSize * shorter / 2;
        const engine::Vec3 c0 = d->item->world.Apply({art.glyphAt.x * shorter - half, art.glyphAt.y * shorter - half, 0});
        const engine::Vec3 c1 = d->item->world.Apply({art.glyphAt.x * shorter + half, art.glyphAt.y * shorter + half, 0});
        const engine::Vec2 a = d->map(c0), b = d->map(c1);
        // The corners are sorted again because the item's matrix may mirror the picture and swap
        // left and right.
        return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    // Each number stands over its own fighter, inside the window, clear of every other number
    // and of every fighter's name; one fading out is not looked at.
    void CheckNumbers() {
        // Names are taken from fighters at rest alone; one that walks, strikes or falls may pass
        // under a number without a report.
        std::vector<std::pair<const game::Character*, Box>> names;
        for (const Fighter& f : fighters)
            if (f.atRest)
                if (auto name = NameOf(*f.c)) names.emplace_back(f.c, *name);
        for (size_t i = 0; i < numbers.size(); ++i) {
            const Number& n = numbers[i];
            if (!n.standing) continue;
            const std::string says = SaysOf(n) + (n.ownerId ? fmt::format(" of fighter {}", n.ownerId) : std::string()) +
                                     fmt::format(" ({:.0f}..{:.0f}, {:.0f}..{:.0f})", n.box.x0, n.box.x1, n.box.y0, n.box.y1);
            if (n.box.x0 < -0.5f || n.box.x1 > w + 0.5f || n.box.y1 > topBarBottom + 0.5f)
                Add(*n.object, fmt::format("the number \"{}\" is cut at the window's edge", says));
            // Starting at i + 1 reports a pair once, under the number that was recorded first.
            for (size_t j = i + 1; j < numbers.size(); ++j)
                if (numbers[j].standing && Overlaps(n.box, numbers[j].box))
                    Add(*n.object, fmt::format("the number \"{}\" covers \"{}\"", says, SaysOf(numbers[j])));
            for (const auto& [c, name] : names)
                if (Overlaps(n.box, name))
                    Add(*n.object, fmt::format("the number \"{}\" covers the name of fighter {} ({:.0f}..{:.0f}, {:.0f}..{:.0f})", says, c->id,
                                               name.x0, name.x1, name.y0, name.y1));
            // Over its own fighter: in its row (a rising number a little above it), within a
            // column's spacing of its stand.
            for (const Fighter& f : fighters) {
                if (f.c->id != n.ownerId || !f.atRest) continue;
                const ViewMap& map = WorldMap();
                const engine::Vec2 c = n.box.Centre();
                // The number's centre may lie from the stand up to one and a quarter rows above
                // it, and one column's spacing to either side. With rows of 200 pixels and a stand
                // at y = 500 that allows 500 to 750.
                const float row = game::BattleField::ROW_SPACING * map.ppu, column = game::BattleField::COLUMN_SPACING * map.ppu;
                if (c.y < f.stand.y || c.y > f.stand.y + row * 1.25f || std::abs(c.x - f.stand.x) > column)
                    Add(*n.object, fmt::format("the number \"{}\" does not stand over its fighter", says));
            }
        }
    }

    // Joins the texts below the number's object with spaces for the report, so that a value "120"
    // with an added "+30" reads "120 +30".
    std::string SaysOf(const Number& n) const {
        std::string says;
        for (const engine::TextMesh* t : n.object->GetComponentsInChildren<engine::TextMesh>())
            if (!t->text.empty()) says += (says.empty() ? "" : " ") + t->text;
        return says;
    }

    // The bars and icons of every fighter at rest inside the window (the outer columns' too).
    void CheckOuterParts() {
        for (const Fighter& f : fighters) {
            if (!f.atRest) continue;
            // A fighter may lack any of these parts. The null entries are dropped by DrawnBox, and
            // r is not dereferenced unless a box came back.
            const engine::Renderer* parts[] = {f.c->hpBar ? f.c->hpBar->bar.Get() : nullptr, f.c->energyBar ? f.c->energyBar->bar.Get() : nullptr,
                                               f.c->elementImg.Get()};
            for (const engine::Renderer* r : parts)
                if (const Drawn* d = DrawnBox(r); d && (d->box.x0 < -0.5f || d->box.x1 > w + 0.5f))
                    Add(r->GetGameObject(), fmt::format("fighter {}'s {} is cut at the window's edge", f.c->id, r->GetGameObject().Name()));
        }
    }

    // The board's beads are drawn inside the board alone (a refill comes in at its top edge),
    // but for one carried or flying to a hero, which has left it.
    void CheckRefills(const game::Gameplay& battle) {
        const engine::GameObject* board = battle.board.Get();
        const auto* area = board ? board->GetComponent<engine::BoxCollider2D>() : nullptr;
        if (!area || !board->ActiveInHierarchy()) return;
        const ViewMap& map = WorldMap();
        const engine::Vec3 low = board->GetTransform().TransformPoint({area->offset.x - area->size.x / 2, area->offset.y - area->size.y / 2, 0});
        const engine::Vec3 high = board->GetTransform().TransformPoint({area->offset.x + area->size.x / 2, area->offset.y + area->size.y / 2, 0});
        const engine::Vec2 a = map(low), b = map(high);
        // The board's box is widened by half a pixel here, so the comparisons below need no slack
        // of their own.
        const Box inside{std::min(a.x, b.x) - 0.5f, std::min(a.y, b.y) - 0.5f, std::max(a.x, b.x) + 0.5f, std::max(a.y, b.y) + 0.5f};
        const engine::GameObject* layer = battle.BeadParent();
        if (!layer) return;
        for (const game::Bead* bead : layer->GetComponentsInChildren<game::Bead>()) {
            for (const engine::Renderer* r : bead->GetGameObject().GetComponentsInChildren<engine::Renderer>())
                if (const Drawn* d = DrawnBox(r);
                    d && (d->box.x0 < inside.x0 || d->box.y0 < inside.y0 || d->box.x1 > inside.x1 || d->box.y1 > inside.y1))
                    Add(r->GetGameObject(), fmt::format("a bead is drawn outside the board ({:.0f}..{:.0f}, {:.0f}..{:.0f})", d->box.x0,
                                                        d->box.x1, d->box.y0, d->box.y1));
        }
    }

    // The battle's speech bubbles and the tutorial's explanation. A bubble's paper lies inside
    // the window, below its top bar and above the board, clear of every fighter at rest (its
    // figure, bars and icon), every number, every bead and every other bubble, with a tail to its
    // speaker, one for each speaker; the explanation covers no fighter and no bead.
    void CheckOverlays() {
        // The interface's rectangles are first brought into the frame's pixels, then the overlays
        // and the things they must keep clear of are gathered, and last the two are compared.
        // Without a battle window there is no root to scale by, and nothing is judged, the
        // explanation included.
        auto& windows = game::UIManager::Instance();
        game::IUIView* battleWindow = windows.GetUI("UIBattle");
        engine::GameObject* root = battleWindow ? battleWindow->PanelRoot() : nullptr;
        const engine::RectTransform* rootRect = root ? engine::RectOf(*root) : nullptr;
        if (!rootRect) return;
        const engine::Rect screen = rootRect->WorldRect();
        if (!(screen.width > 0 && screen.height > 0)) return;
        // The root's rectangle is spread over the whole screen. With a root 1242 units wide on a
        // screen of 621 pixels, kx is 0.5, and an element 100 units from the root's left edge
        // lands at x = 50.
        const float kx = w / screen.width, ky = h / screen.height;
        auto onScreen = [&](const engine::Rect& r) {
            return Box{(r.x - screen.x) * kx, (r.y - screen.y) * ky, (r.x + r.width - screen.x) * kx, (r.y + r.height - screen.y) * ky};
        };
        std::vector<Overlay> bubbles, explains;
        std::map<std::pair<int32_t, int32_t>, int> speakers;
        auto* shown = dynamic_cast<game::UIBattle*>(battleWindow);
        for (const game::DialogBubble* bubble : root->GetComponentsInChildren<game::DialogBubble>()) {
            if (!bubble->GetGameObject().ActiveInHierarchy() || !bubble->paper) continue;
            const auto* paper = bubble->paper->GetComponent<engine::Image>();
            // Leaving here also keeps a faint bubble out of the speaker count below, so a line
            // fading out beside its successor does not make two lines of one speaker.
            if (paper && paper->color.a < FAINT) continue;
            const Box box = onScreen(bubble->paper->WorldRect());
            bubbles.push_back({&bubble->GetGameObject(), box});
            // Its speaker, and whether its tail reaches the speaker.
            if (!shown) continue;
            for (const game::ShownBubble& s : shown->shownBubbles) {
                if (s.bubble.Get() != bubble) continue;
                // Counted before the speaker is looked up, so two lines for one stand are noticed
                // even if no fighter is found there.
                ++speakers[{s.side, s.pos}];
                const game::Character* speaker = game::UIBattle::Speaker(s.side, s.pos);
                const auto tip = bubble->TailTip();
                if (!speaker) continue;
                if (!tip) {
                    Add(bubble->GetGameObject(), "a line has no tail to its speaker");
                    continue;
                }
                // The tip is given in the bubble's own space. It is turned into world space and
                // passed on as a rectangle of no size, so that onScreen can map it like the
                // others.
                const engine::Vec3 tipWorld = bubble->GetTransform().TransformPoint({tip->x, tip->y, 0});
                const Box tipBox = onScreen(engine::Rect(tipWorld.x, tipWorld.y, 0, 0));
                const engine::Vec2 point = WorldMap()(speaker->SpeakingPoint());
                // The tip comes from the interface and the speaking point from the world camera,
                // but both are in screen pixels by now. The tolerance is 0.1 world units, which is
                // 10 pixels at 100 pixels to the unit.
                if (std::hypot(tipBox.x0 - point.x, tipBox.y0 - point.y) > 0.1f * WorldMap().ppu)
                    Add(bubble->GetGameObject(), fmt::format("a line's tail does not reach its speaker, fighter {}", speaker->id));
            }
        }
        // The key is the pair of side and stand, hence the swapped order in the message. No single
        // object is at fault here, so the problem is filed under the window's name and not through
        // Add.
        for (const auto& [speaker, count] : speakers)
            if (count > 1) problems.push_back({"UIBattle", fmt::format("the speaker at stand {} of side {} has {} lines on show", speaker.second, speaker.first, count)});
        if (game::IUIView* guide = windows.GetUI("UIGuide"))
            if (engine::GameObject* guideRoot = guide->PanelRoot())
                if (engine::GameObject* explain = guideRoot->FindDescendant("explain"); explain && explain->ActiveInHierarchy())
                    if (const engine::RectTransform* rect = engine::RectOf(*explain)) explains.push_back({explain, onScreen(rect->WorldRect())});
        if (bubbles.empty() && explains.empty()) return;

        // What they must not cover: the fighters at rest (figures, bars, icons), the numbers, the beads.
        std::vector<Overlay> fighterParts, beads;
        auto part = [&](std::vector<Overlay>& into, const engine::Renderer* r) {
            if (const Drawn* d = DrawnBox(r)) into.push_back({&r->GetGameObject(), d->box});
        };
        for (const Fighter& f : fighters) {
            if (!f.atRest) continue;
            if (const engine::SkeletonAnimation* figure = f.c->Figure()) part(fighterParts, figure->GetGameObject().GetComponent<engine::SpriteRenderer>());
            // A bar is measured here by its child "back", not by the fill that CheckFighter looks
            // at. A bar without that child adds nothing.
            for (const game::SpriteProgressBar* bar : {f.c->hpBar.Get(), f.c->energyBar.Get()})
                if (bar)
                    if (const engine::GameObject* back = bar->GetGameObject().FindChild("back")) part(fighterParts, back->GetComponent<engine::SpriteRenderer>());
            part(fighterParts, f.c->elementImg.Get());
        }
        if (engine::Scene* scene = engine.Find<engine::Scene>())
            for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>())
                for (int32_t y = 0; y < game::Gameplay::HEIGHT; ++y)
                    for (int32_t x = 0; x < game::Gameplay::WIDTH; ++x)
                        if (const game::Bead* bead = battle->BeadAt(x, y)) part(beads, bead->image.Get());
        // Is 0 when no board is shown, so the test below then asks that a bubble stays above the
        // screen's lower edge.
        const float floor = BoardTop();
        for (size_t i = 0; i < bubbles.size(); ++i) {
            const Overlay& o = bubbles[i];
            if (o.box.y1 > topBarBottom + 0.5f) Add(*o.object, "reaches under the top bar");
            if (o.box.x0 < -0.5f || o.box.x1 > w + 0.5f) Add(*o.object, "is cut at the window's edge");
            if (o.box.y0 < floor - 0.5f) Add(*o.object, "reaches over the board");
            // For a bubble there is no break: each part and bead it covers is reported by its
            // path.
            for (const std::vector<Overlay>* list : {&fighterParts, &beads})
                for (const Overlay& c : *list)
                    if (Overlaps(o.box, c.box)) Add(*o.object, "covers " + PathOf(*c.object));
            for (const Number& n : numbers)
                if (n.standing && Overlaps(o.box, n.box)) Add(*o.object, "covers the number \"" + SaysOf(n) + "\"");
            for (size_t j = i + 1; j < bubbles.size(); ++j)
                if (Overlaps(o.box, bubbles[j].box)) Add(*o.object, "covers " + PathOf(*bubbles[j].object));
            for (const Overlay& e : explains)
                if (Overlaps(o.box, e.box)) Add(*o.object, "covers " + PathOf(*e.object));
        }
        for (const Overlay& e : explains) {
            if (e.box.y1 > topBarBottom + 0.5f) Add(*e.object, "reaches under the top bar");
            for (const std::vector<Overlay>* list : {&fighterParts, &beads})
                for (const Overlay& c : *list)
                    if (Overlaps(e.box, c.box)) {
                        Add(*e.object, "covers " + PathOf(*c.object));
                        // Ends the search in this list alone, so an explanation is reported for at
                        // most one fighter part and one bead, however many it covers.
                        break;
                    }
        }
    }

    // The top of the board and of the time bar over it, on the screen (0 without a board).
    float BoardTop() {
        float top = 0;
        engine::Scene* scene = engine.Find<engine::Scene>();
        if (!scene) return top;
        for (game::Gameplay* battle : scene->FindObjectsOfType<game::Gameplay>()) {
            const engine::GameObject* board = battle->board.Get();
            const auto* area = board ? board->GetComponent<engine::BoxCollider2D>() : nullptr;
            if (!area || !board->ActiveInHierarchy()) continue;
            // Only the height matters, so x is left at 0. With several boards the highest edge
            // wins.
            top = std::max(top, WorldMap()(board->GetTransform().TransformPoint({0, area->offset.y + area->size.y / 2, 0})).y);
            // The time bar raises the result when its back is drawn: a board up to 900 with a bar
            // up to 940 gives 940. Otherwise the board's own edge stands.
            if (const game::SpriteProgressBar* bar = battle->timeBar.Get())
                if (const engine::GameObject* back = bar->GetGameObject().FindChild("back"))
                    if (const Drawn* d = DrawnBox(back->GetComponent<engine::SpriteRenderer>())) top = std::max(top, d->box.y1);
        }
        return top;
    }

    engine::Engine& engine;
    engine::RenderFrame frame;
    float w = 0, h = 0, topBarBottom = 0;
    // Sorted by the renderer's address, so the reports of CheckPlaces come in no order of the
    // scene and may differ between runs.
    std::map<const engine::Renderer*, std::vector<Drawn>> drawn;
    std::optional<ViewMap> worldMap;
    std::vector<game::BattleField*> fields;
    std::vector<Fighter> fighters;
    std::vector<Number> numbers;
    std::vector<SceneProblem> problems;
};

}  // namespace

std::vector<SceneProblem> CheckScene(engine::Engine& engine) { return Checker(engine).Run(false); }

std::vector<SceneProblem> CheckBattleField(engine::Engine& engine) { return Checker(engine).Run(true); }

std::optional<ScreenBox> DrawnBox(engine::Engine& engine, const engine::Renderer& renderer) {
    // The list returned is as long as the one passed in, even when there is no render system, so
    // front() exists.
    return DrawnBoxes(engine, {&renderer}).front();
}

// Answers in the order of `renderers`, with an empty entry for one that is not drawn. All are
// looked up in one frame, so asking for several at once avoids building a frame for each.
std::vector<std::optional<ScreenBox>> DrawnBoxes(engine::Engine& engine, const std::vector<const engine::Renderer*>& renderers) {
    std::vector<std::optional<ScreenBox>> boxes(renderers.size());
    auto* render = engine.Find<engine::RenderSystem>();
    if (!render || renderers.empty()) return boxes;
    const engine::RenderFrame frame = render->BuildFrame();
    const float w = static_cast<float>(frame.screenWidth), h = static_cast<float>(frame.screenHeight);
    // Kept apart from boxes because a renderer can be found and still have an empty box. The first
    // item then settles it, and a later camera's is not taken instead.
    std::vector<bool> found(renderers.size(), false);
    for (const engine::CameraView& view : frame.views) {
        const ViewMap map{view.position, view.orthographicSize > 0 ? h / (2 * view.orthographicSize) : 0, w, h};
        for (const engine::DrawItem& item : view.items)
            for (size_t i = 0; i < renderers.size(); ++i)
                if (!found[i] && item.source.Get() == renderers[i]) {
                    // The first camera that draws it.
                    found[i] = true;
                    const Box box = BoxOf(item, map);
                    if (!Empty(box)) boxes[i] = box;
                }
    }
    return boxes;
}

std::string Describe(const SceneProblem& problem) { return problem.object + ": " + problem.what; }

}  // namespace gallery
