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

}  // namespace engine
