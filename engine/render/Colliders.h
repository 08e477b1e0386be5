#pragma once
// 2D colliders for pointer hits. A shape lies in its object's local space, moved by
// `offset`; OverlapPoint takes a world point, so the object's position, rotation and scale
// (a negative one included) apply. The query of Physics2D orders hits nearest first.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class Collider2D : public Component {
public:
    Vec2 offset;
    bool OverlapPoint(Vec2 world) const;

protected:
    virtual bool ContainsLocal(Vec2 local) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

protected:
    bool ContainsLocal(Vec2 p) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    bool ContainsLocal(Vec2 p) const override;
};

class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;  // the outline, in order; at least three

protected:
    bool ContainsLocal(Vec2 p) const override;
};

namespace Physics2D {
// Enabled colliders on active objects in the layers of `layerMask` that hold `world`,
// nearest the camera first (smaller world z); of equal depth, the one later in the hierarchy
// (drawn on top) first.
std::vector<Collider2D*> OverlapPointAll(const Scene& scene, Vec2 world, uint32_t layerMask = 0xFFFFFFFFu);
Collider2D* OverlapPoint(const Scene& scene, Vec2 world, uint32_t layerMask = 0xFFFFFFFFu);
}  // namespace Physics2D

}  // namespace engine
