#pragma once
// What the editor's panels look like in its window: a canvas of plain buttons and texts over
// the map, drawn from the panels' state (UIMapEditor) every frame. Palette entries, the object
// panel's operations, Save, the list of placed objects and the save list are buttons; the tip,
// the zoom and the selected object are texts.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace game::mapeditor {

class UIMapEditor;

class MapEditorView : public engine::Component {
public:
    engine::Ref<engine::Label> textTip;
    engine::Ref<engine::Label> textScale;
    engine::Ref<engine::Label> textObject;
    engine::Ref<engine::Button> buttonSave;
    engine::Ref<engine::GameObject> palette;
    engine::Ref<engine::GameObject> objectPanel;
    engine::Ref<engine::GameObject> saveList;

    // A button of the view by the text it shows, or null (tests press buttons by their text).
    engine::Button* FindButton(const std::string& text) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Button& AddButton(engine::GameObject& parent, const std::string& text, float x, float y, float width,
                              std::function<void()> click);
    engine::Label& AddLabel(engine::GameObject& parent, float x, float y, float width);
    void RebuildPalette();
    void RebuildSaveList();
    UIMapEditor* Panels() const;
    size_t paletteShown = static_cast<size_t>(-1);
    int32_t paletteTab = -1;
    bool saveListBuilt = false;
    std::vector<engine::Ref<engine::Button>> buttons;
};

}  // namespace game::mapeditor
