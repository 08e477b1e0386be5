#pragma once
// Transform: the placement of an object relative to its parent. Position in world units
// (x, y, and z for depth: smaller z is nearer the camera), rotation about the view axis in
// degrees (counter-clockwise), scale per axis (a negative x mirrors). World values are
// computed through the parents on each call. A later layout component (a rect transform)
// derives from this class and takes its place through GameObject::UseTransform<T>().

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A 2D affine map with an independent depth: (x, y) → (a·x + b·y + tx, c·x + d·y + ty),
// z → sz·z + tz.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;

    Vec3 Apply(Vec3 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec3 ApplyVector(Vec3 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y, sz * v.z}; }
    Affine2D operator*(const Affine2D& r) const;  // this after r
    // Identity where the map is singular (a zero scale), so that callers get finite values.
    Affine2D Inverse() const;
    float Determinant() const { return a * d - b * c; }
    static Affine2D FromTrs(Vec3 position, float rotationDeg, Vec3 scale);
};

class Transform : public Component {
public:
    // Virtual so that a layout kind can keep its own position rule (a rect transform keeps
    // its position relative to its anchors).
    virtual Vec3 LocalPosition() const { return localPosition; }
    virtual void SetLocalPosition(Vec3 p) { localPosition = p; }
    float LocalRotation() const { return localRotation; }
    void SetLocalRotation(float degrees) { localRotation = degrees; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // World rotation in degrees; under a mirrored parent the angle is measured as drawn.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // World scale of the axes (lengths, with the sign of the own x mirror).
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return LocalToWorld().Inverse().Apply(world); }
    Vec3 TransformVector(Vec3 local) const { return LocalToWorld().ApplyVector(local); }

    virtual Affine2D LocalMatrix() const { return Affine2D::FromTrs(LocalPosition(), localRotation, localScale); }
    Affine2D LocalToWorld() const;
    Affine2D ParentToWorld() const;
    // True when the world map flips the picture (an odd number of negative x/y scales).
    bool IsMirrored() const { return LocalToWorld().Determinant() < 0; }

    // Sets the local values so that the world map becomes `world` (keeping the own sign of
    // the x scale where the map allows).
    void SetFromWorld(const Affine2D& world);

    // Copies the stored values as they are (the new transform need not be attached yet).
    void CopyPoseFrom(const Transform& other) {
        localPosition = other.localPosition;
        localRotation = other.localRotation;
        localScale = other.localScale;
    }

protected:
    Vec3 localPosition;
    float localRotation = 0;
    Vec3 localScale{1, 1, 1};
};

}  // namespace engine
