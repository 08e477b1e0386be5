/*
 * Recomputes the camera's orthographic size on waking and whenever the screen's pixel size differs
 * from that of the last fit.
 */
#include "game/core/GameCamera.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

namespace game {

void GameCamera::Awake() {
    originalOrthographicSize = devHeight * 0.5f;
    FitScreen();
}

void GameCamera::Update() {
    if (static_cast<float>(engine::Screen::Width()) != oldScreenWidth ||
        static_cast<float>(engine::Screen::Height()) != oldScreenHeight)
        FitScreen();
}

void GameCamera::FitScreen() {
    oldScreenHeight = static_cast<float>(engine::Screen::Height());
    oldScreenWidth = static_cast<float>(engine::Screen::Width());
    const float aspect = oldScreenWidth / oldScreenHeight;  // the screen is never below one pixel
    // The size is half the visible height, so size * 2 * aspect is the visible width. With the
    // default area, a 1080 × 2400 screen has aspect 0.45 and would show only 9.94 units across, so
    // the size grows to 12.42 / 0.9 = 13.8.
    const float size = originalOrthographicSize * 2 * aspect < devWidth ? devWidth / (aspect * 2) : originalOrthographicSize;
    if (auto* camera = GetComponent<engine::Camera>()) camera->orthographicSize = size;
}

}  // namespace game
