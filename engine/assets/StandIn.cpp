#include "engine/assets/StandIn.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

std::vector<Vec2> StandInArt::Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

StandInArt& StandInArt::Add(std::vector<Vec2> points, Color colour, bool square) {
    if (points.size() >= 3) shapes.push_back({std::move(points), colour, square});
    return *this;
}

StandInArt& StandInArt::Fill(Color colour) { return Add(Box(-0.5f, -0.5f, 0.5f, 0.5f), colour); }

StandInArt& StandInArt::Frame(float width, Color colour) {
    // The bars are drawn in the slot's own proportions, so a frame of a tall card is as wide
    // at its sides as at its top only on a square slot; a small difference that keeps the
    // description free of the slot's size.
    const float w = std::clamp(width, 0.0f, 0.5f);
    Add(Box(-0.5f, 0.5f - w, 0.5f, 0.5f), colour);
    Add(Box(-0.5f, -0.5f, 0.5f, -0.5f + w), colour);
    Add(Box(-0.5f, -0.5f + w, -0.5f + w, 0.5f - w), colour);
    return Add(Box(0.5f - w, -0.5f + w, 0.5f, 0.5f - w), colour);
}

StandInArt& StandInArt::Polygon(int sides, float radius, Color colour, float angleDeg, Vec2 centre) {
    std::vector<Vec2> points;
    sides = std::max(3, sides);
    for (int i = 0; i < sides; ++i) {
        const float a = (angleDeg + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * std::numbers::pi_v<float> / 180.0f;
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return Add(std::move(points), colour, true);
}

StandInArt& StandInArt::Star(int tips, float outer, float inner, Color colour, Vec2 centre) {
    tips = std::max(3, tips);
    // A star is not convex: its core polygon and one triangle per tip.
    std::vector<Vec2> core;
    auto at = [&](float deg, float r) {
        const float a = deg * std::numbers::pi_v<float> / 180.0f;
        return Vec2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    };
    const float step = 360.0f / static_cast<float>(tips);
    for (int i = 0; i < tips; ++i) core.push_back(at(90 + step * (static_cast<float>(i) + 0.5f), inner));
    Add(core, colour, true);
    for (int i = 0; i < tips; ++i) {
        const float tip = 90 + step * static_cast<float>(i);
        Add({at(tip - step / 2, inner), at(tip, outer), at(tip + step / 2, inner)}, colour, true);
    }
    return *this;
}

StandInArt& StandInArt::Glyph(std::string text, Color colour, float size, Vec2 at) {
    glyph = std::move(text);
    glyphColour = colour;
    glyphSize = size;
    glyphAt = at;
    return *this;
}

Color Darker(Color c, float by) { return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a}; }

Color Lighter(Color c, float by) { return {c.r + (1 - c.r) * by, c.g + (1 - c.g) * by, c.b + (1 - c.b) * by, c.a}; }

}  // namespace engine
