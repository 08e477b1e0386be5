#pragma once
// Keeps the orthographic world camera on its object fitted to the screen, so that the design
// area of 12.42 × 22.08 world units (9:16 portrait) is always fully visible: on a screen
// narrower than 9:16 the full width shows, otherwise the full height.

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class GameCamera : public engine::Component {
public:
    float devWidth = 12.42f;
    float devHeight = 22.08f;
    // The screen size in pixels at the last fit.
    float oldScreenHeight = 0;
    float oldScreenWidth = 0;
    float originalOrthographicSize = 11.04f;

    // The main world camera, handed over by the start-up component when it wakes.
    static inline engine::Ref<engine::Camera> mainCamera;

    void FitScreen();

protected:
    void Awake() override;
    // Fits again whenever the screen size has changed.
    void Update() override;
};

}  // namespace game
