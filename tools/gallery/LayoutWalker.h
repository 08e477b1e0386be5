#pragma once
// The walk over a window's elements that the layout rules are checked on: where each visible
// element stands (as the masks clip it), in drawing order, sorted by what it is.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "tools/gallery/Placed.h"

namespace engine {
class GameObject;
}

namespace gallery {

// Rounding of layouts: rectangles that share an edge may overlap by a fraction of a pixel.
inline constexpr float kSlack = 1.0f;

// The overlap of two rectangles, or none when they share no more than the slack.
std::optional<engine::Rect> Intersect(const engine::Rect& a, const engine::Rect& b);
// "a/b/element": where `object` sits below `root`.
std::string PathOf(const engine::GameObject& object, const engine::GameObject& root);
bool IsAncestor(const engine::GameObject& maybeAncestor, const engine::GameObject& object);

// The visible elements of the tree under `root` on a screen of `screen` pixels, once Walk
// has run.
class LayoutWalker {
public:
    LayoutWalker(engine::GameObject& root, engine::Vec2 screen) : root(root), screen(screen) {}

    void Walk() { Visit(root, engine::Rect(-1e9f, -1e9f, 2e9f, 2e9f), 1.0f); }

    std::vector<Placed> interactive;
    std::vector<Placed> labels;
    std::vector<Placed> badges;
    std::vector<Placed> opaqueImages;
    // Opaque images smaller than the screen: the panels elements stand on (unclipped rects).
    std::vector<Placed> panels;
    // Visible scroll views (unclipped rects).
    std::vector<Placed> scrollViews;
    std::vector<Placed> layoutGroups;
    // Hero figure slots (unclipped rects).
    std::vector<Placed> figureSlots;
    // Every visible image (clipped rects), and the shown dots of its badges.
    std::vector<Placed> images;
    std::vector<Placed> badgeDots;
    // Tab groups and tab wheels shown.
    std::vector<Placed> tabGroups;
    std::set<std::string> names;

private:
    void Visit(engine::GameObject& object, engine::Rect clip, float alpha);

    engine::GameObject& root;
    engine::Vec2 screen;
    int drawn = 0;
};

}  // namespace gallery
