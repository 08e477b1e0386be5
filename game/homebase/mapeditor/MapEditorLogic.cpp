/*
 * Holds the zoom and passes requests between the panels and the MapEditor, skipping whichever side
 * is absent. Init applies the stored zoom to both sides; later SetScaleValue takes a slider
 * position, stores the zoom and applies it to the map. The editor and uiMapEditor must be set
 * before Init, or they miss the first zoom.
 */
#include "game/homebase/mapeditor/MapEditorLogic.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "game/homebase/mapeditor/EditorPaths.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/UIMapEditor.h"

namespace game::mapeditor {

namespace {
engine::Preferences* Prefs() {
    auto* engine = engine::Engine::Current();
    return engine ? &engine::Preferences::Of(*engine) : nullptr;
}
}  // namespace

void MapEditorLogic::Init() {
    engine::Preferences* prefs = Prefs();
    scale = prefs && prefs->HasKey(SCALE_KEY) ? prefs->GetFloat(SCALE_KEY) : 1.0f;
    if (MapEditor* editor = MapEditor::instance) editor->SetScale(scale);
    if (uiMapEditor) {
        uiMapEditor->InitScale(scale);
        uiMapEditor->Init();
    }
    ShowTip(Tips::TIP_COMMON);
}

void MapEditorLogic::ShowTip(const char* tip) {
    if (uiMapEditor) uiMapEditor->ChangeTip(tip);
}

// Equal slider steps multiply the zoom by equal factors: 0 gives 0.5, 0.5 gives about 1.58 and 1
// gives 5.
float MapEditorLogic::GetScaleBySlideValue(float value) { return MIN_SCALE * std::pow(MAX_SCALE / MIN_SCALE, value); }

// The inverse of GetScaleBySlideValue, for zooms above zero: zoom 1 gives log 2 / log 10, about
// 0.301.
float MapEditorLogic::GetSlideValueByScale(float s) { return std::log(s / MIN_SCALE) / std::log(MAX_SCALE / MIN_SCALE); }

void MapEditorLogic::SetScaleValue(float value) {
    scale = GetScaleBySlideValue(value);
    // Kept without an explicit save: the store writes it with its next save.
    if (engine::Preferences* prefs = Prefs()) prefs->SetFloat(SCALE_KEY, scale);
    if (MapEditor* editor = MapEditor::instance) editor->SetScale(scale);
}

void MapEditorLogic::PrepareBuilding(const PropBuilding& row) {
    if (MapEditor* editor = MapEditor::instance) editor->PrepareBuilding(row);
}

void MapEditorLogic::PrepareObject(const PropWonderlandObject& row) {
    if (MapEditor* editor = MapEditor::instance) editor->PrepareObject(row);
}

void MapEditorLogic::PreparePathNode() {
    if (MapEditor* editor = MapEditor::instance) editor->PreparePathNode();
}

}  // namespace game::mapeditor
