/*
 * Chooses the main camera and converts between screen pixels and world units. One process-wide
 * slot holds the camera last made main: a lookup tries it first and then searches the current
 * engine's scene, while the camera's destruction or a process reset empties it. The conversions
 * read the screen size and camera position afresh at each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/ProcessReset.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
Ref<Camera>& MainSlot() {
    static Ref<Camera> slot;
    return slot;
}
const int resetId = RegisterProcessReset([] { MainSlot().Reset(); });
}  // namespace

Camera* Camera::Main() {
    (void)resetId;
    if (Camera* c = MainSlot().Get(); c && c->IsActiveAndEnabled()) return c;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    Scene* scene = engine->Find<Scene>();
    if (!scene) return nullptr;
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found among those of equal depth.
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

void Camera::MakeMain() { MainSlot() = Ref<Camera>(this); }

void Camera::OnDestroy() {
    if (MainSlot().Get() == this) MainSlot().Reset();
}

float Camera::HalfWidth() const {
    return orthographicSize * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Vec3 eye = GetTransform().Position();
    float unitsPerPixel = 2 * orthographicSize / h;
    return {eye.x + (screen.x - w / 2) * unitsPerPixel, eye.y + (screen.y - h / 2) * unitsPerPixel, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Vec3 eye = GetTransform().Position();
    // A size of zero or less gives a scale of 0, which puts each point at the screen's centre
    // instead of dividing by zero.
    float pixelsPerUnit = orthographicSize > 0 ? h / (2 * orthographicSize) : 0;
    return {w / 2 + (world.x - eye.x) * pixelsPerUnit, h / 2 + (world.y - eye.y) * pixelsPerUnit, world.z - eye.z};
}

}  // namespace engine
