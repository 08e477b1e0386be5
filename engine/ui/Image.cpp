/*
 * Draws a sprite's rectangle, whole or in part, as one quad or as a fan of triangles. PopulateMesh
 * takes the area from DrawRect, then picks a full quad, a shortened quad for the linear fills, or
 * a radial fan, for which SweepOf finds the centre and start angle and AddRadial builds the
 * triangles. Texture coordinates are relative to the full drawn area on each path, so the sprite
 * stays in place while the fill changes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// A rect without width or height gives 0 on that axis instead of dividing by zero.
Vec2 UvOf(Vec2 p, const Rect& r) {
    return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? (p.y - r.y) / r.height : 0};
}

// Where a ray from `c` (inside or on the edge of `r`) at `degrees` leaves the rectangle.
Vec2 RayExit(Vec2 c, float degrees, const Rect& r) {
    float rad = degrees * kPi / 180.0f;
    float dx = std::cos(rad), dy = std::sin(rad);
    // In floats the cosine of 90° is a tiny nonzero number. From a centre on the left edge it can
    // pass for a step to the left, which gives distance 0 and leaves the point at the centre, so
    // near-zero parts are cut to 0.
    if (std::fabs(dx) < 1e-6f) dx = 0;
    if (std::fabs(dy) < 1e-6f) dy = 0;
    float t = 1e30f;
    // Only the sides the ray heads for are tested, and the smallest distance is the side it meets
    // first.
    if (dx > 0) t = std::min(t, (r.XMax() - c.x) / dx);
    if (dx < 0) t = std::min(t, (r.XMin() - c.x) / dx);
    if (dy > 0) t = std::min(t, (r.YMax() - c.y) / dy);
    if (dy < 0) t = std::min(t, (r.YMin() - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

struct Sweep {
    Vec2 centre;
    float start;  // degrees, counter-clockwise from +x
    float span;   // degrees
};

Sweep SweepOf(FillMethod method, int origin, bool clockwise, const Rect& r) {
    Vec2 mid = r.Center();
    Sweep s{mid, 0, 360};
    switch (method) {
        case FillMethod::Radial90: {
            static const Vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static const float starts[] = {90, 0, -90, 180};  // clockwise start of each corner
            int o = std::clamp(origin, 0, 3);
            s.centre = {r.x + corners[o].x * r.width, r.y + corners[o].y * r.height};
            s.span = 90;
            // The other direction covers the same quarter from its other end: bottom-left runs
            // from 90° down to 0° clockwise, or from 0° up to 90°.
            s.start = clockwise ? starts[o] : starts[o] - 90;
            break;
        }
        case FillMethod::Radial180: {
            static const Vec2 edges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float starts[] = {180, 90, 0, -90};
            int o = std::clamp(origin, 0, 3);
            s.centre = {r.x + edges[o].x * r.width, r.y + edges[o].y * r.height};
            s.span = 180;
            s.start = clockwise ? starts[o] : starts[o] - 180;
            break;
        }
        default: {
            static const float starts[] = {-90, 0, 90, 180};
            // A full turn starts at the same angle in both directions, so there is no shift as in
            // the cases above.
            s.start = starts[std::clamp(origin, 0, 3)];
            break;
        }
    }
    return s;
}

float Normalise(float degrees) {
    // fmod keeps the sign, so negative results get a turn added: -225 becomes 135.
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

void AddRadial(UIMeshBuilder& mesh, const Rect& r, const Sweep& sweep, float amount, bool clockwise, Color color) {
    float sweepDeg = sweep.span * amount;
    // Angles in sweep order, as offsets from the start in the sweep's direction.
    auto angleAt = [&](float offset) { return clockwise ? sweep.start - offset : sweep.start + offset; };
    std::vector<float> offsets{0};
    // The outline bends at each corner inside the sweep, and without a vertex there the fan would
    // cut the corner off. Half a clockwise turn from the bottom of a square starts at -90°:
    // bottom-left lies at offset 45 and top-left at 135, while the other two lie beyond 180, so
    // the offsets are 0, 45, 135 and 180, which make three triangles.
    for (Vec2 corner : {r.Min(), Vec2{r.XMin(), r.YMax()}, r.Max(), Vec2{r.XMax(), r.YMin()}}) {
        Vec2 d = corner - sweep.centre;
        // A corner that is the sweep's own centre has no direction.
        if (d.Length() < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        float offset = Normalise(clockwise ? sweep.start - a : a - sweep.start);
        if (offset > 0 && offset < sweepDeg) offsets.push_back(offset);
    }
    offsets.push_back(sweepDeg);
    // Corners were visited in a fixed order, but neighbours in this list become triangles, so they
    // must follow the sweep.
    std::sort(offsets.begin(), offsets.end());
    uint32_t centre = mesh.AddVertex(sweep.centre, color, UvOf(sweep.centre, r));
    uint32_t previous = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        Vec2 p = RayExit(sweep.centre, angleAt(offsets[i]), r);
        uint32_t v = mesh.AddVertex(p, color, UvOf(p, r));
        if (i > 0) {
            // Swapping the last two keeps the winding clockwise for both directions, the same as
            // AddRect's quads.
            if (clockwise)
                mesh.AddTriangle(centre, previous, v);
            else
                mesh.AddTriangle(centre, v, previous);
        }
        previous = v;
    }
}
}  // namespace

// std::clamp would let NaN through; NaN and both infinities become 0.
void Image::SetFillAmount(float amount) { fillAmount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

void Image::SetNativeSize() {
    RectTransform* r = Rect();
    if (!sprite || !r) return;
    r->SetSizeWithCurrentAnchors(RectAxis::Horizontal, static_cast<float>(sprite->width));
    r->SetSizeWithCurrentAnchors(RectAxis::Vertical, static_cast<float>(sprite->height));
}

float Image::PreferredSize(RectAxis axis) const {
    if (!sprite) return 0;
    return static_cast<float>(axis == RectAxis::Horizontal ? sprite->width : sprite->height);
}

engine::Rect Image::DrawRect() const {
    RectTransform* rt = Rect();
    if (!rt) return {};
    engine::Rect r = rt->GetRect();
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    // A rect wider than the sprite gives up width, and the pivot decides where the spare space
    // goes: a square sprite in 200 × 100 is drawn 100 wide, 50 in from the left at pivot 0.5.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * rt->Pivot().x, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * rt->Pivot().y, r.width, h};
}

void Image::PopulateMesh(UIMeshBuilder& mesh) const {
    engine::Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (type != ImageType::Filled || fillAmount >= 1) {
        mesh.AddRect(r, color);
        return;
    }
    if (fillAmount <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        engine::Rect part = r;
        engine::Rect uv{0, 0, 1, 1};
        bool fromEnd = fillOrigin == 1;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * fillAmount;
            uv.width = fillAmount;
            if (fromEnd) {
                part.x = r.XMax() - part.width;
                // The uvs move with the bar, so the sprite is cut rather than squeezed: a quarter
                // from the right of a rect from 0 to 100 draws x 75 to 100 with u 0.75 to 1.
                uv.x = 1 - fillAmount;
            }
        } else {
            part.height = r.height * fillAmount;
            uv.height = fillAmount;
            if (fromEnd) {
                part.y = r.YMax() - part.height;
                uv.y = 1 - fillAmount;
            }
        }
        mesh.AddRect(part, color, uv);
        return;
    }
    AddRadial(mesh, r, SweepOf(fillMethod, fillOrigin, fillClockwise, r), fillAmount, fillClockwise, color);
}

}  // namespace engine
