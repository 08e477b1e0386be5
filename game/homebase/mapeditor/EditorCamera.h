#pragma once
// Fits the editor's camera to the window: half the design height of the view in map units,
// refitted whenever the window's size changes.

#include "engine/scene/Component.h"

namespace game::mapeditor {

class EditorCamera : public engine::Component {
public:
    float devWidth = 26.88f;
    float devHeight = 26.88f;
    float oldScreenHeight = 0;
    float oldScreenWidth = 0;
    float originalOrthographicSize = 0;

    void Fit();

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game::mapeditor
