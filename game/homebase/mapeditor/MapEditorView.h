#pragma once
// The editor's window: its panels drawn with the interface toolkit over the map, laid out for
// a desktop window (a top bar; the palette at the left; the selected object and the list of
// placed objects at the right; the save list and the loading panel centred above all), and
// kept in step with the panels' state (UIMapEditor) every frame. Every control calls the
// operation of UIMapEditor or the editor that it stands for.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/homebase/mapeditor/UIMapEditor.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/GridView.h"

namespace game::mapeditor {

// A palette entry: its picture and name; a click prepares the object. The palette's pages
// each have their cell: buildings, map objects (land objects and surfaces) and functional
// objects.
class PreviewCell : public GridViewCell<PaletteEntry> {
public:
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Label> textName;

    void UpdateContent(const PaletteEntry& entry) override;
    void RemapReferences(const engine::CloneContext& context) override;
};
class BuildingPreviewCell : public PreviewCell {};
class ObjPreviewCell : public PreviewCell {};
class FunctionalPreviewCell : public PreviewCell {};

// One link of the shown path node; the selected link shows its frame.
class LinkCell : public GridViewCell<int32_t> {
public:
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::GameObject> selectObj;

    void UpdateContent(const int32_t& otherObjId) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

// One placed object; a click centres the view on it and selects it.
class MapObjCell : public GridViewCell<UIMapEditor::MapObjEntry> {
public:
    engine::Ref<engine::Label> textName;

    void UpdateContent(const UIMapEditor::MapObjEntry& entry) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

// One save with its time; the selected row shows the buttons that open it or take the
// selection back.
class SaveFileCell : public GridViewCell<SaveFileInfo> {
public:
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textTime;
    engine::Ref<engine::GameObject> buttonObj;
    engine::Ref<engine::Button> buttonOK;
    engine::Ref<engine::Button> buttonCancel;

    void Initialize() override;
    void UpdateContent(const SaveFileInfo& save) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class BuildingPreviewGridView : public CellGridView<PaletteEntry, BuildingPreviewCell> {};
class ObjPreviewGridView : public CellGridView<PaletteEntry, ObjPreviewCell> {};
class FunctionalPreviewGridView : public CellGridView<PaletteEntry, FunctionalPreviewCell> {};
class LinkGridView : public CellGridView<int32_t, LinkCell> {};
class MapObjGridView : public CellGridView<UIMapEditor::MapObjEntry, MapObjCell> {};
class SaveFileGridView : public CellGridView<SaveFileInfo, SaveFileCell> {};

// A save time as the list shows it: local time, "yyyy-MM-dd HH:mm:ss".
std::string SaveTimeText(int64_t saveTime);

class MapEditorView : public engine::Component {
public:
    // Design size of the window's canvas; the canvas scales it to the window.
    static constexpr engine::Vec2 REFERENCE_SIZE{1600, 900};
    static constexpr const char* PALETTE_TABS[4] = {"建筑", "物件", "地表", "功能"};
    // The range of the path-node diameter slider, in map units.
    static constexpr float PATH_DIAMETER_MIN = 0.1f;
    static constexpr float PATH_DIAMETER_MAX = 5;

    struct UITop {
        engine::Ref<engine::Label> textTip;
        engine::Ref<engine::Button> buttonSave;
        engine::Ref<engine::Button> buttonMapObjList;
    } top;
    struct UIMapScale {
        engine::Ref<engine::Slider> sliderScale;
        engine::Ref<engine::Label> textScale;
    } mapScale;
    // The palette: a tab and a page of entries per kind; the selected tab's page shows.
    struct UIObjectList {
        engine::Ref<engine::Button> tabs[4];
        engine::Ref<BuildingPreviewGridView> buildingGridView;
        engine::Ref<ObjPreviewGridView> landObjGridView;
        engine::Ref<ObjPreviewGridView> surfaceGridView;
        engine::Ref<FunctionalPreviewGridView> functionalGridView;
        // The page of tab 0 to 3, or null.
        GridView<PaletteEntry>* GridOf(int32_t tab) const;
    } objectList;
    struct UIObjectInfo {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Image> imageIcon;
        engine::Ref<engine::Label> textType;
        engine::Ref<engine::Label> textName;
        engine::Ref<engine::Button> buttonDelete;
        engine::Ref<engine::GameObject> buildingPart;
        engine::Ref<engine::InputField> inputBuildingPos;
        engine::Ref<engine::Button> buttonAppearanceLeft;
        engine::Ref<engine::Button> buttonAppearanceRight;
        engine::Ref<engine::Button> buttonChangeTitlePos;
        engine::Ref<engine::GameObject> pathNodePart;
        engine::Ref<engine::Slider> sliderPathPosRange;
        engine::Ref<engine::Label> textDiameter;
        engine::Ref<engine::Button> buttonAddLink;
        engine::Ref<engine::Button> buttonDeleteLink;
        engine::Ref<LinkGridView> linkGridView;
    } objectInfo;
    struct UIMapObjectList {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<MapObjGridView> gridView;
    } mapObjectList;
    struct SelectSaveFile {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<SaveFileGridView> gridView;
        engine::Ref<engine::Button> buttonStartEmpty;
    } selectSaveFile;
    struct Loading {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Label> text;
    } loading;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void BuildTop(engine::GameObject& root);
    void BuildPalette(engine::GameObject& root);
    void BuildObjectInfo(engine::GameObject& column);
    void BuildMapObjectList(engine::GameObject& column);
    void BuildSaveList(engine::GameObject& root);
    void BuildLoading(engine::GameObject& root);
    void ShowObjectInfo(UIMapEditor& ui);
    void ShowLists(UIMapEditor& ui);

    // What the lists show, to fill them only when the panels' state changes.
    int32_t shownTab = -1;
    std::vector<PaletteEntry> shownPalette[4];
    std::vector<int32_t> shownLinks;
    std::vector<UIMapEditor::MapObjEntry> shownMapObjs;
    std::vector<SaveFileInfo> shownSaves;
    engine::Ref<BaseMapObject> shownObject;
};

}  // namespace game::mapeditor
