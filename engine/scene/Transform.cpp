/*
 * Composes placements into affine maps and splits such maps back into rotation and scale. Reading
 * a world value multiplies local matrices up the parent chain on each call, and nothing is cached;
 * setting one goes back through the inverse of the parent's map. The split needs the sign of the
 * object's own x scale, because a mirrored map can be read in two ways.
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Decomposed {
    float rotation = 0, sx = 1, sy = 1;
};

// Rotation and axis scales of the linear part; skew (from a non-uniform parent scale under
// rotation) is not representable and is dropped.
Decomposed Decompose(const Affine2D& m, bool negativeX) {
    // The map a = -1, d = 1 is either scale (-1, 1) at 0 degrees or scale (1, -1) at 180 degrees;
    // `negativeX` picks the first.
    Decomposed out;
    float len0 = std::hypot(m.a, m.c);
    float det = m.Determinant();
    // With no x axis left, the angle comes from the y axis, which avoids dividing by zero below.
    // The sign of the y scale is lost here.
    if (len0 == 0) {
        out.sx = 0;
        out.sy = std::hypot(m.b, m.d);
        out.rotation = out.sy == 0 ? 0 : std::atan2(-m.b, m.d) * kRadToDeg;
        return out;
    }
    out.sx = negativeX ? -len0 : len0;
    out.rotation = std::atan2(m.c / out.sx, m.a / out.sx) * kRadToDeg;
    out.sy = det / out.sx;
    return out;
}
}  // namespace

Affine2D Affine2D::operator*(const Affine2D& r) const {
    Affine2D o;
    o.a = a * r.a + b * r.c;
    o.b = a * r.b + b * r.d;
    o.c = c * r.a + d * r.c;
    o.d = c * r.b + d * r.d;
    o.tx = a * r.tx + b * r.ty + tx;
    o.ty = c * r.tx + d * r.ty + ty;
    o.sz = sz * r.sz;
    o.tz = sz * r.tz + tz;
    return o;
}

Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    // The determinant of a uniform scale is its square, so scales under about 1e-6 count as
    // singular.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return {};
    Affine2D o;
    o.a = d / det;
    o.b = -b / det;
    o.c = -c / det;
    o.d = a / det;
    o.tx = -(o.a * tx + o.b * ty);
    o.ty = -(o.c * tx + o.d * ty);
    o.sz = sz != 0 ? 1 / sz : 1;
    o.tz = -tz * o.sz;
    return o;
}

Affine2D Affine2D::FromTrs(Vec3 position, float rotationDeg, Vec3 scale) {
    float rad = rotationDeg * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine2D m;
    m.a = cs * scale.x;
    m.b = -sn * scale.y;
    m.c = sn * scale.x;
    m.d = cs * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.sz = scale.z;
    m.tz = position.z;
    return m;
}

Affine2D Transform::ParentToWorld() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetTransform().LocalToWorld() : Affine2D{};
}

Affine2D Transform::LocalToWorld() const { return ParentToWorld() * LocalMatrix(); }

Vec3 Transform::Position() const {
    Affine2D parent = ParentToWorld();
    return parent.Apply(LocalPosition());
}

void Transform::SetPosition(Vec3 world) { SetLocalPosition(ParentToWorld().Inverse().Apply(world)); }

float Transform::Rotation() const { return Decompose(LocalToWorld(), localScale.x < 0).rotation; }

void Transform::SetRotation(float worldDegrees) {
    Affine2D world = LocalToWorld();
    Decomposed now = Decompose(world, localScale.x < 0);
    // Rebuilding from the split parts keeps world position and scale while the angle changes.
    Affine2D wanted = Affine2D::FromTrs({world.tx, world.ty, world.tz}, worldDegrees, {now.sx, now.sy, world.sz});
    SetFromWorld(wanted);
}

Vec3 Transform::LossyScale() const {
    Affine2D world = LocalToWorld();
    Decomposed d = Decompose(world, localScale.x < 0);
    return {d.sx, d.sy, world.sz};
}

void Transform::SetFromWorld(const Affine2D& world) {
    // Under a parent with a singular map the inverse is the identity, so the world values are
    // stored as local ones.
    Affine2D local = ParentToWorld().Inverse() * world;
    Decomposed d = Decompose(local, localScale.x < 0);
    localRotation = d.rotation;
    localScale = {d.sx, d.sy, local.sz};
    SetLocalPosition({local.tx, local.ty, local.tz});
}

}  // namespace engine
