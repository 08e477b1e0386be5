/*
 * Sets the editor camera's orthographic size from the design height, and does so again when the
 * window size differs from the last one seen.
 */
#include "game/homebase/mapeditor/EditorCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace game::mapeditor {

void EditorCamera::Awake() {
    // Orthographic size is half the visible height, so 26.88 gives 13.44.
    originalOrthographicSize = devHeight * 0.5f;
    Fit();
}

void EditorCamera::Fit() {
    oldScreenWidth = static_cast<float>(engine::Screen::Width());
    oldScreenHeight = static_cast<float>(engine::Screen::Height());
    if (auto* camera = GetComponent<engine::Camera>())
        camera->orthographicSize =
            originalOrthographicSize * 2 < devHeight ? devHeight * 0.5f : originalOrthographicSize;
}

void EditorCamera::Update() {
    if (static_cast<float>(engine::Screen::Width()) != oldScreenWidth ||
        static_cast<float>(engine::Screen::Height()) != oldScreenHeight)
        Fit();
}

}  // namespace game::mapeditor
