/*
 * Measures the running home base in screen pixels and collects whatever breaks its layout rules,
 * without changing the scene. CheckHomeBase takes the open scene and the main camera, gets the
 * covered band from TopBarBottom, and then goes through the renderers, the building titles and the
 * standing walkers in turn. ScreenRect turns a renderer into a rectangle on the screen, and most
 * rules are comparisons of such rectangles, with y growing upwards. Limits are kept in reference
 * units and scaled to the screen by CanvasScale. The scene must be loaded and posed first, since
 * the result describes just the moment of the call.
 */
#include "tools/gallery/HomeBaseCheck.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/homebase/BuildingIcon.h"
#include "game/homebase/Cloud.h"
#include "game/homebase/Wonderland.h"
#include "game/homebase/WonderlandCharacter.h"

namespace gallery {

namespace {

constexpr float kReferenceWidth = 1242, kReferenceHeight = 2208;
// Reference units a title's name is at least drawn high (the small print's size).
constexpr float kSmallPrint = 32;
// An element this close to the top edge (reference units) starts at it: the safe inset.
constexpr float kTopEdge = 60;

const char* kWindow = "Scene-HomeBase";

// Reference units per screen pixel's inverse: the canvas scaler's factor.
float CanvasScale(engine::Vec2 screen) { return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight); }

// Joins the names from below the root down to the object, as in "a/b/c", so that a problem can be
// found in the scene. The root's own name is left out.
std::string PathOf(const engine::GameObject& object, const engine::GameObject& root) {
    std::string path = object.Name();
    for (const engine::GameObject* up = object.Parent(); up && up != &root; up = up->Parent()) path = up->Name() + "/" + path;
    return path;
}

engine::Vec2 ToScreen(const engine::Camera& camera, engine::Vec3 world) { return camera.WorldToScreenPoint(world).XY(); }

// A renderer's drawn rectangle on the screen (its pose left out), or none for a line.
std::optional<engine::Rect> ScreenRect(const engine::Camera& camera, const engine::Renderer& renderer) {
    // Half the size in the renderer's own space, and how far its middle lies to the side of its
    // origin.
    engine::Vec2 half;
    float dx = 0;
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer)) {
        half = sprite->DrawSize() * 0.5f;
    } else if (const auto* text = dynamic_cast<const engine::TextMesh*>(&renderer)) {
        // The height is one font size whatever the text says, so an empty or short text measures
        // as high as a long one.
        half = {text->MeasuredWidth() / 2, text->fontSize / 2};
        // Left-aligned text starts at the origin, so its middle lies half a width to the right: a
        // text 4 wide covers 0 to 4 instead of -2 to 2. Right-aligned text is the mirror of this.
        if (text->alignment == engine::TextAlignment::Left) dx = half.x;
        if (text->alignment == engine::TextAlignment::Right) dx = -half.x;
    } else {
        return std::nullopt;
    }
    const auto& t = renderer.GetTransform();
    // The bounds start inside out, so the first corner sets all four of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // All four corners are carried over because the transform may turn or flip the renderer. The
    // result is the upright box around them, which for a turned renderer is larger than what is
    // drawn.
    for (engine::Vec2 k : {engine::Vec2{-1, -1}, engine::Vec2{1, -1}, engine::Vec2{1, 1}, engine::Vec2{-1, 1}}) {
        const engine::Vec2 p = ToScreen(camera, t.TransformPoint({dx + k.x * half.x, k.y * half.y, 0}));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMax(x0, y0, x1, y1);
}

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap, so an element may
    // end exactly at the bar.
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1) {
    // Each side may stick out by the slack, one pixel unless the caller says otherwise, before the
    // rectangle counts as outside.
    return inner.XMin() >= outer.XMin() - slack && inner.XMax() <= outer.XMax() + slack && inner.YMin() >= outer.YMin() - slack &&
           inner.YMax() <= outer.YMax() + slack;
}

bool UnderCloud(const engine::GameObject& object) {
    // Begins with the object itself and climbs to the top, so a cloud's parts count as well as the
    // cloud.
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<game::Cloud>()) return true;
    return false;
}

std::string Px(const engine::Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + "]";
}

}  // namespace

float TopBarBottom(engine::Vec2 screenSize) {
    // With no engine running or no scene in it, the answer is the same as for a screen without a
    // bar.
    engine::Scene* scene = engine::Engine::Current() ? engine::Engine::Current()->Find<engine::Scene>() : nullptr;
    float bottom = screenSize.y;
    if (!scene) return bottom;
    // On a screen of 1242 x 2208 the factor is 1, so a graphic has to reach y 2148 to count as
    // starting at the top.
    const float edge = screenSize.y - kTopEdge * CanvasScale(screenSize);
    for (engine::Graphic* g : scene->FindObjectsOfType<engine::Graphic>()) {
        // Graphics that are switched off or almost fully transparent cover nothing a player would
        // see.
        if (!g->IsActiveAndEnabled() || g->DrawnColor().a < 0.05f) continue;
        const engine::RectTransform* rect = engine::RectOf(g->GetGameObject());
        if (!rect) continue;
        // Compared with screen pixels as it is, so this relies on the interface's world units
        // being pixels.
        const engine::Rect r = rect->WorldRect();
        // Full-screen backdrops and masks are no bar.
        if (r.YMax() < edge || r.height >= screenSize.y * 0.5f) continue;
        bottom = std::min(bottom, r.YMin());
    }
    return bottom;
}

std::vector<LayoutProblem> CheckHomeBase(engine::Vec2 screenSize, bool startingCamera) {
    std::vector<LayoutProblem> problems;
    auto* home = game::Game::Instance().Get<game::Wonderland>();
    engine::Camera* camera = engine::Camera::Main();
    // Everything below needs both the scene and the camera, so this one problem is the whole
    // answer.
    if (!home || !camera) {
        problems.push_back({kWindow, "", "the home base is not open"});
        return problems;
    }
    const engine::GameObject& root = home->GetGameObject();
    const engine::Rect screen{0, 0, screenSize.x, screenSize.y};
    const float bar = TopBarBottom(screenSize);
    const engine::Rect band = engine::Rect::MinMax(0, bar, screenSize.x, screenSize.y);

    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        const std::string path = PathOf(r->GetGameObject(), root);
        if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(r)) {
            if (!sprite->sprite) {
                problems.push_back({kWindow, path, "draws nothing: the sprite renderer has no picture"});
                // Without a picture there is no size worth measuring, so the remaining rules are
                // skipped.
                continue;
            }
            // No continue here: a plain panel still takes up its place, so it is also checked
            // against the bar.
            if (sprite->sprite->placeholder && !sprite->sprite->standIn)
                problems.push_back({kWindow, path, "is drawn as a plain panel: no stand-in knows " + sprite->sprite->address});
        } else if (const auto* text = dynamic_cast<const engine::TextMesh*>(r); text && text->text.empty()) {
            problems.push_back({kWindow, path, "draws nothing: the text is empty"});
            continue;
        }
        const auto rect = ScreenRect(*camera, *r);
        // Lines have no rectangle. Clouds are let off here and not earlier, so they must still
        // have a picture.
        if (!rect || UnderCloud(r->GetGameObject())) continue;
        // The ground lies under the whole map, and under the bar too.
        if (rect->XMin() <= 0 && rect->XMax() >= screenSize.x && rect->YMin() <= 0 && rect->YMax() >= screenSize.y) continue;
        // Once the view has moved, parts of the map may pass under the bar, so this holds for the
        // starting camera alone.
        if (startingCamera && Overlaps(*rect, screen) && Overlaps(*rect, band))
            problems.push_back({kWindow, path, "lies under the top bar: " + Px(*rect) + " reaches above y " + std::to_string(static_cast<int>(bar))});
    }

    const float minText = kSmallPrint * CanvasScale(screenSize);
    for (game::BuildingIcon* icon : root.GetComponentsInChildren<game::BuildingIcon>()) {
        // Temporary icons and hidden titles show the player no name, so there is nothing to judge.
        if (icon->isTemp || !icon->titleObj || !icon->titleObj->ActiveInHierarchy()) continue;
        const std::string path = PathOf(icon->GetGameObject(), root);
        // The rules after this one measure the name, so they cannot go on without it.
        if (!icon->textName || !icon->textName->IsActiveAndEnabled() || icon->textName->text.empty()) {
            problems.push_back({kWindow, path, "its title shows no name"});
            continue;
        }
        const auto name = ScreenRect(*camera, *icon->textName);
        if (!name) continue;
        // The measured height includes the camera's zoom, so the same title can pass in a close
        // view and fail in a distant one.
        if (name->height < minText)
            // clang-format off
            problems.push_back({kWindow, path + "/textName", "is not readable: " + std::to_string(static_cast<int>(name->height)) +
                                                                  " px high, below " + std::to_string(static_cast<int>(minText))});
            // clang-format on
        if (!icon->imageObject) {
            problems.push_back({kWindow, path, "has no picture"});
        } else {
            // Each sprite of the picture is compared on its own, so one building can report
            // several. A name whose bottom just touches the picture's top passes.
            for (auto* picture : icon->imageObject->GetComponentsInChildren<engine::SpriteRenderer>()) {
                const auto drawn = ScreenRect(*camera, *picture);
                if (drawn && name->YMin() < drawn->YMax())
                    // clang-format off
                    problems.push_back({kWindow, path + "/textName", "is not above the picture: its bottom " + std::to_string(static_cast<int>(name->YMin())) +
                                                                          " lies below the picture's top " + std::to_string(static_cast<int>(drawn->YMax()))});
                    // clang-format on
            }
        }
        // The name reads on its plate: the title's sprite behind it holds it whole.
        bool onPlate = false;
        // One sprite that holds the whole name is enough. Other sprites of the title may be
        // smaller or lie elsewhere.
        for (auto* plate : icon->titleObj->GetComponentsInChildren<engine::SpriteRenderer>())
            if (auto drawn = ScreenRect(*camera, *plate); drawn && Inside(*name, *drawn)) onPlate = true;
        if (!onPlate) problems.push_back({kWindow, path + "/textName", "does not lie on its title's plate"});
    }

    // Walkers standing still (pausing, or idle where they can go nowhere) stand apart: their
    // feet at least a figure's width from each other.
    std::vector<const game::WonderlandCharacter*> standing;
    // State 1 is the one left out, as walking: figures on the move may cross each other.
    for (const game::WonderlandCharacter* walker : root.GetComponentsInChildren<game::WonderlandCharacter>())
        if (walker->state != 1) standing.push_back(walker);
    // The second index starts after the first, so each pair is measured once and reported under
    // the earlier walker.
    for (size_t i = 0; i < standing.size(); ++i)
        for (size_t j = i + 1; j < standing.size(); ++j) {
            // Local positions keep the distance in the map's units, whatever the camera shows.
            // They can be compared only while the walkers share a parent. Depth is ignored.
            const engine::Vec3 a = standing[i]->GetTransform().LocalPosition(), b = standing[j]->GetTransform().LocalPosition();
            const float apart = std::hypot(a.x - b.x, a.y - b.y);
            if (apart < game::WonderlandCharacter::FIGURE_WIDTH)
                problems.push_back({kWindow, PathOf(standing[i]->GetGameObject(), root),
                                    "stands inside the walker " + PathOf(standing[j]->GetGameObject(), root) + ": their feet " +
                                        std::to_string(apart).substr(0, 4) + " apart, a figure is " +
                                        std::to_string(game::WonderlandCharacter::FIGURE_WIDTH).substr(0, 3) + " wide"});
        }
    return problems;
}

}  // namespace gallery
