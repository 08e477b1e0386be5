/*
 * Derives what the draw list needs from the renderers' stored state: text width, gradient colour,
 * world-space line points and clip rectangle. Each result is computed from the current fields at
 * the time of the call and nothing is cached.
 */
#include "engine/render/Renderers.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/text/TextMeasurer.h"

namespace engine {

float TextMesh::MeasuredWidth() const { return TextMeasurer().MeasureWidth(text, fontSize); }

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().position) return keys.front().color;
    if (t >= keys.back().position) return keys.back().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.position) {
            float span = b.position - a.position;
            // With keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4 = 0.25 of the way from a
            // to b. The span test keeps the division away from zero.
            return span > 0 ? a.color.Lerp(b.color, (t - a.position) / span) : b.color;
        }
    }
    return keys.back().color;
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return points;
    Affine2D m = GetTransform().LocalToWorld();
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(m.Apply(p));
    return out;
}

Rect RectClip2D::WorldRect() const {
    const Affine2D m = GetTransform().LocalToWorld();
    const float hx = size.x / 2, hy = size.y / 2;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // All four corners are mapped because rotation can make any of them the extreme: a 2 by 2
    // square turned 45 degrees spans about 2.83 each way.
    for (const Vec2 c : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
        const Vec3 p = m.Apply({offset.x + c.x, offset.y + c.y, 0});
        x0 = first ? p.x : std::min(x0, p.x), x1 = first ? p.x : std::max(x1, p.x);
        y0 = first ? p.y : std::min(y0, p.y), y1 = first ? p.y : std::max(y1, p.y);
        first = false;
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
