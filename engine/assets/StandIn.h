#pragma once
// Stand-in art: what a picture with no file is drawn as. No art ships with the program, so
// a stand-in must say what it stands for: flat shapes in the colours of what it names and a
// glyph (a bead's element, the first glyph of a hero's name, a building's name). It is a
// description, not pixels: each backend draws it at the size of the slot it fills, so that
// an icon the size of a label and a ground the size of the map both read, whatever the slot's
// shape.
//
// Shapes are convex polygons in the unit box: x and y run from -0.5 to 0.5 (y up) across the
// slot. A shape marked `square` is drawn in the largest square centred in the slot (marks
// that must keep their form: a bead's circle, a diamond); the others stretch over the slot
// (grounds, cards, frames). The glyph is centred at `glyphAt` (in the centred square), its
// height `glyphSize` of the slot's shorter side, shrunk to fit the slot's width.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct StandInShape {
    std::vector<Vec2> points;  // convex, in either winding
    Color colour;
    bool square = false;
};

struct StandInArt {
    std::string says;  // what it stands for ("bead 火", "hero head 赤焰"), for logs and checks
    Color base;        // its main colour: what a partly drawn slot (a bar's fill) is drawn in
    std::vector<StandInShape> shapes;  // drawn in order, later over earlier
    std::string glyph;
    Color glyphColour = Color::White();
    float glyphSize = 0.5f;
    Vec2 glyphAt;

    StandInArt& Add(std::vector<Vec2> points, Color colour, bool square = false);
    // The slot filled with `colour`.
    StandInArt& Fill(Color colour);
    // A frame `width` wide (a fraction of the slot's shorter side) along the slot's edges.
    StandInArt& Frame(float width, Color colour);
    // A regular polygon of `sides` corners on a circle of `radius` about `centre`, its first
    // corner at `angleDeg` (90: straight up), in the centred square.
    StandInArt& Polygon(int sides, float radius, Color colour, float angleDeg = 90, Vec2 centre = {});
    StandInArt& Circle(float radius, Color colour, Vec2 centre = {}) { return Polygon(32, radius, colour, 0, centre); }
    // A star of `points` tips between `inner` and `outer` radius, in the centred square.
    StandInArt& Star(int points, float outer, float inner, Color colour, Vec2 centre = {});
    StandInArt& Glyph(std::string text, Color colour, float size = 0.5f, Vec2 at = {});

    static std::vector<Vec2> Box(float x0, float y0, float x1, float y1);
};

// A stand-in with its native pixel size (what a slot with no size of its own takes).
struct StandInPicture {
    StandInArt art;
    int width = 100;
    int height = 100;
};

// Colour helpers for makers of stand-ins (a hex colour is read by TemplateReader::ParseColour).
Color Darker(Color c, float by);   // towards black by `by` (0..1), alpha kept
Color Lighter(Color c, float by);  // towards white

}  // namespace engine
