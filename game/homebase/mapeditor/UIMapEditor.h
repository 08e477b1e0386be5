#pragma once
// The editor's panels, kept as plain state that the window draws: the top bar with its tip
// and Save, the zoom slider, the palette, the selected object's panel with its links, the list
// of placed objects and the save list.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/homebase/mapeditor/BaseMapObject.h"
#include "game/homebase/mapeditor/SaveManager.h"

namespace game::mapeditor {

struct FunctionalObjData {
    std::string name;
    std::string imagePath;
    int32_t type = 0;
};

struct PaletteEntry {
    int32_t id = 0;  // the table row; 0 for a functional entry
    std::string name;
    std::string icon;

    bool operator==(const PaletteEntry&) const = default;
};

class UIMapEditor : public engine::Component {
public:
    // Loading panel.
    bool loadingShown = true;
    std::string loadingText;
    // Top bar.
    std::string textTip;
    bool objectListShown = true;
    // Zoom slider (0 to 1 spans the zoom 0.5 to 5).
    float sliderScale = 0;
    std::string textScale;
    // Palette.
    int32_t tab = 0;
    std::vector<PaletteEntry> buildings;
    std::vector<PaletteEntry> landObjs;
    std::vector<PaletteEntry> surfaces;
    std::vector<FunctionalObjData> functionals;
    // Object panel.
    bool objectInfoShown = false;
    engine::Ref<BaseMapObject> mapObject;
    int32_t typeState = 0;
    std::string textType;
    std::string textName;
    std::string imageIcon;
    std::string inputBuildingPos;
    float sliderPathPosRange = 1;
    bool titleButtonShown = false;
    std::vector<int32_t> linkList;  // otherObjId of each link of the shown node
    int32_t preSelLink = -1;         // index into linkList
    // Placed objects.
    struct MapObjEntry {
        int32_t objId = 0;
        std::string text;

        bool operator==(const MapObjEntry&) const = default;
    };
    std::vector<MapObjEntry> mapObjList;
    // Save list.
    bool saveListShown = false;
    std::vector<SaveFileInfo> saveFiles;
    int32_t selectedSaveIndex = -1;

    void Init();
    // The entries of a palette tab: 0 buildings, 1 land objects, 2 surfaces, 3 functional.
    std::vector<PaletteEntry> PaletteOf(int32_t tabIndex) const;
    void ChangeTip(const std::string& tip) { textTip = tip; }
    void InitScale(float scale);
    void OnSliderChanged(float value);
    // +/- keys move the slider by 0.1 within 0 to 1.
    void OnScaleKey(float step);
    void OnSaveClick() { SaveManager::Instance().Save(); }
    void OnMapObjListClick() { objectListShown = !objectListShown; }
    void OnPaletteClick(int32_t tabIndex, int32_t index);
    void ShowObjInfo(BaseMapObject& obj);
    void HideObjInfo() { objectInfoShown = false; }
    // Applies a typed slot; the field shows the building's slot afterwards either way.
    void OnBuildingPosEdited(const std::string& text);
    void OnDiameterChanged(float value);
    void UpdateLinkList();
    void OnLinkClick(int32_t index);
    void OnDeleteLinkClick();
    void UpdateMapList();
    void OnMapObjClick(int32_t index);
    void ShowSaveFiles(std::vector<SaveFileInfo> saves);
    void OnSaveFileSelect(int32_t index);
    void OnSaveFileOK(int32_t index);
    void OnSaveFileCancel() { selectedSaveIndex = -1; }
    // Leaves the save list for an empty map; the saves stay as they are.
    void OnStartEmpty();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game::mapeditor
