#pragma once
// What the world draws: sprites, world text and lines. They hold state only; the render
// system collects them each frame into a draw list, far to near (greater z first), then by
// sorting order, then in hierarchy order.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// Base of everything drawn in the world.
class Renderer : public Component {
public:
    int sortingOrder = 0;
};

// A placement of a sprite's picture over its object's own: what moves a skeletal figure's
// stand-in picture without moving the object (colliders, children and the game's positions
// stay where they are).
struct DrawPose {
    Vec2 offset;        // local units
    Vec2 scale{1, 1};   // about the picture's centre, after the offset
    Color tint = Color::White();
    bool IsRest() const { return offset == Vec2{} && scale == Vec2{1, 1} && tint == Color::White(); }
};

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<const Sprite> sprite;  // nothing is drawn without one
    Color color = Color::White();
    Vec2 size;                // drawn size in local units; zero: the sprite's native size
    bool outlineGlow = false;  // drawn with the highlight outline
    DrawPose pose;             // set by a skeletal figure on the same object

    Vec2 DrawSize() const {
        if (size.x > 0 && size.y > 0) return size;
        return sprite ? sprite->NativeSize() : Vec2{};
    }
    void SetAlpha(float alpha) { color.a = alpha; }
};

enum class TextAlignment {
    Left,
    Center,
    Right
};

class TextMesh : public Renderer {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 0.5f;  // line height in local units
    TextAlignment alignment = TextAlignment::Center;

    // Width of the widest line in local units, by the process's text measurer.
    float MeasuredWidth() const;
};

// Colours along a line, by position 0..1 (keys sorted by position; between keys the colour
// blends linearly, outside them the end keys hold).
struct Gradient {
    struct Key {
        float position;
        Color color;
    };
    std::vector<Key> keys{{0, Color::White()}, {1, Color::White()}};
    Color Evaluate(float t) const;
    static Gradient TwoColour(Color start, Color end) { return Gradient{{{0, start}, {1, end}}}; }
};

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;  // false: points are local to the object
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;

    void SetColors(Color start, Color end) { colorGradient = Gradient::TwoColour(start, end); }
    // Width at the fraction `t` (0 start, 1 end) of the line.
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
    // The points in world space.
    std::vector<Vec3> WorldPoints() const;
};

// A window onto the world that the renderers under its object (its own included) are drawn
// through: nothing of them shows outside its rectangle, `size` about `offset` in its object's
// space, taken as the axis-aligned box of its corners in the world. What moves into it (a bead
// falling onto a board) is cut at its edges rather than drawn over what lies around it. The
// nearest one above a renderer is the one that clips it.
class RectClip2D : public Component {
public:
    Vec2 size;
    Vec2 offset;

    Rect WorldRect() const;
};

}  // namespace engine
