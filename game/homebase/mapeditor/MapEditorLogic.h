#pragma once
// The editor's zoom (kept in the preference "mapEditor_scale") and the link between its core
// and its panels.

#include "game/core/Singleton.h"

namespace game {
struct PropBuilding;
struct PropWonderlandObject;
}  // namespace game

namespace game::mapeditor {

class UIMapEditor;

class MapEditorLogic : public Singleton<MapEditorLogic> {
public:
    static constexpr float MIN_SCALE = 0.5f;
    static constexpr float MAX_SCALE = 5;
    static constexpr const char* SCALE_KEY = "mapEditor_scale";

    float scale = 1;
    UIMapEditor* uiMapEditor = nullptr;

    // The stored zoom (1 without one), applied; the panels initialised; the common tip.
    void Init();
    void ShowTip(const char* tip);
    static float GetScaleBySlideValue(float value);
    static float GetSlideValueByScale(float scale);
    void SetScaleValue(float value);
    void PrepareBuilding(const PropBuilding& row);
    void PrepareObject(const PropWonderlandObject& row);
    void PreparePathNode();
};

}  // namespace game::mapeditor
