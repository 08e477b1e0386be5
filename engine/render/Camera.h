#pragma once
// Camera: an orthographic view of the world. `orthographicSize` is half the visible height in
// world units; the visible width follows the screen's aspect. The camera looks along +z from
// its position, so smaller z is nearer. It draws the layers in `cullingMask`.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;  // cameras draw in increasing depth
    uint32_t cullingMask = 0xFFFFFFFFu;

    // The main camera: the one made main last, while it is active; otherwise the active camera
    // of lowest depth in the live scene; or null.
    static Camera* Main();
    void MakeMain();

    // Screen pixels (origin bottom-left) ↔ world. A screen point's z is the distance in front
    // of the camera; a world point's screen z is its distance from the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Half the visible width in world units.
    float HalfWidth() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

protected:
    void OnDestroy() override;
};

}  // namespace engine
