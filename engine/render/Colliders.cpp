/*
 * Tests world points against 2D shapes and gathers the colliders hit in a scene. The query filters
 * by activity and layer, then OverlapPoint takes the point back into the object's space, removes
 * the offset and leaves the decision to the shape's ContainsLocal. The single-hit query is the
 * front of the sorted list.
 */
#include "engine/render/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"

namespace engine {

bool Collider2D::OverlapPoint(Vec2 world) const {
    Affine2D m = GetTransform().LocalToWorld();
    // A map with a determinant near zero has no usable inverse, so this test must precede Inverse.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;  // a flattened shape covers nothing
    Vec3 local = m.Inverse().Apply({world.x, world.y, 0});
    return ContainsLocal({local.x - offset.x, local.y - offset.y});
}

bool BoxCollider2D::ContainsLocal(Vec2 p) const {
    return std::fabs(p.x) <= std::fabs(size.x) / 2 && std::fabs(p.y) <= std::fabs(size.y) / 2;
}

bool CircleCollider2D::ContainsLocal(Vec2 p) const { return p.x * p.x + p.y * p.y <= radius * radius; }

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
    if (points.size() < 3) return false;
    // Even-odd rule; a point on an edge counts as inside.
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vec2 a = points[i], b = points[j];
        // The cross product is near zero when p lies on the line through a and b; the range tests
        // then confine it to the segment.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::fabs(cross) < 1e-6f && p.x >= std::min(a.x, b.x) - 1e-6f && p.x <= std::max(a.x, b.x) + 1e-6f &&
            p.y >= std::min(a.y, b.y) - 1e-6f && p.y <= std::max(a.y, b.y) + 1e-6f)
            return true;
        // Comparing a.y and b.y the same way counts a shared corner once and rules out a.y == b.y,
        // so the division is defined. For a square from (0,0) to (2,2) and p (1,1), only the edge
        // at x = 2 flips the flag, giving true.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Scene& scene, Vec2 world, uint32_t layerMask) {
    struct Hit {
        Collider2D* collider;
        float z;
        size_t order;
    };
    std::vector<Hit> hits;
    auto all = scene.FindObjectsOfType<Collider2D>();
    for (size_t i = 0; i < all.size(); ++i) {
        Collider2D* c = all[i];
        int layer = c->GetGameObject().Layer();
        if (!c->IsActiveAndEnabled() || !((layerMask >> layer) & 1u)) continue;
        if (c->OverlapPoint(world)) hits.push_back({c, c->GetTransform().Position().z, i});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.order > b.order;
    });
    std::vector<Collider2D*> out;
    for (auto& h : hits) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(const Scene& scene, Vec2 world, uint32_t layerMask) {
    auto hits = OverlapPointAll(scene, world, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
