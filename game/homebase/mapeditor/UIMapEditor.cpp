/*
 * Fills the panel state that the window draws and turns the person's clicks, keys and typed values
 * into calls on MapEditorLogic, SaveManager and the map objects. Init builds the palette lists
 * from the config tables; palette clicks then arrive as an index into those lists and are resolved
 * back to table rows. ShowObjInfo stores the object shown, and the later edit and link handlers
 * act on that stored reference, doing nothing to the map when it is gone or of another kind. An
 * edit that alters the map calls MarkChanged, and one that can alter the object list rebuilds it
 * too.
 */
#include "game/homebase/mapeditor/UIMapEditor.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "game/config/ConstWonderland.h"
#include "game/config/PropBuilding.h"
#include "game/config/PropWonderlandObject.h"
#include "game/core/Paths.h"
#include "game/homebase/mapeditor/EditorPaths.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorInput.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"

namespace game::mapeditor {

namespace {
// May be null, so callers test it before they touch the map.
MapEditor* Editor() { return MapEditor::instance; }
}  // namespace

void UIMapEditor::Awake() {
    MapEditorLogic::Instance().uiMapEditor = this;
    // The callback captures this component, which is why OnDestroy clears it again.
    SaveManager::Instance().showSaveList = [this](const std::vector<SaveFileInfo>& saves) { ShowSaveFiles(saves); };
}

void UIMapEditor::Update() {
    // The equals key is the plus key of the main keyboard.
    auto& input = engine::Input::Current();
    // Typing "-" or "=" into a text field must not zoom the map, so this check comes before the
    // keys are read.
    if (TextFieldFocused()) return;
    if (input.GetKeyDown(engine::KeyOf('='))) OnScaleKey(0.1f);
    if (input.GetKeyDown(engine::KeyOf('-'))) OnScaleKey(-0.1f);
}

void UIMapEditor::OnDestroy() {
    // Clears the pointer only while it is still this panel's own; a panel registered later keeps
    // its place.
    if (MapEditorLogic::Instance().uiMapEditor == this) MapEditorLogic::Instance().uiMapEditor = nullptr;
    SaveManager::Instance().showSaveList = nullptr;
}

void UIMapEditor::Init() {
    functionals = {FunctionalObjData{"路径点", EditorPaths::PATH_NODE_IMAGE, ConstWonderland::WOBJ_TYPE_PATH_NODE}};
    buildings.clear();
    landObjs.clear();
    surfaces.clear();
    for (const auto& [id, row] : PropBuilding::GetData())
        if (!row->prefab.empty())
            buildings.push_back({row->id, row->name, std::string(Paths::BUILDING_ICON_ROOT) + row->image});
    for (const auto& [id, row] : PropWonderlandObject::GetData()) {
        // A row without a prefab is not offered in the palette; further down, rows that are
        // neither surface nor land object are dropped as well.
        if (row->prefab.empty()) continue;
        PaletteEntry entry{row->id, row->name, std::string(Paths::WONDERLAND_ICON_ROOT) + row->image};
        if (row->type == ConstWonderland::WOBJ_TYPE_SURFACE)
            surfaces.push_back(entry);
        else if (row->type == ConstWonderland::WOBJ_TYPE_LAND_OBJ)
            landObjs.push_back(entry);
    }
    // Clicks come back as positions in these lists, so sorting by id ties a position to the same
    // row whatever order the tables iterate in.
    auto byId = [](const PaletteEntry& a, const PaletteEntry& b) { return a.id < b.id; };
    std::sort(buildings.begin(), buildings.end(), byId);
    std::sort(landObjs.begin(), landObjs.end(), byId);
    std::sort(surfaces.begin(), surfaces.end(), byId);
}

std::vector<PaletteEntry> UIMapEditor::PaletteOf(int32_t tabIndex) const {
    switch (tabIndex) {
        case 0: return buildings;
        case 1: return landObjs;
        case 2: return surfaces;
        default: break;
    }
    // Every tab index other than 0 to 2 lands here. The entries carry id 0 because they have no
    // table row; OnPaletteClick tells them apart by their position in functionals.
    std::vector<PaletteEntry> out;
    for (const auto& f : functionals) out.push_back({0, f.name, f.imagePath});
    return out;
}

// Takes a zoom set elsewhere into the panel: the slider position is derived from the scale, and
// nothing is sent back to the logic.
void UIMapEditor::InitScale(float scale) {
    textScale = fmt::format("X{:.2f}", scale);
    sliderScale = MapEditorLogic::GetSlideValueByScale(scale);
}

void UIMapEditor::OnSliderChanged(float value) {
    sliderScale = std::clamp(value, 0.0f, 1.0f);
    auto& logic = MapEditorLogic::Instance();
    logic.SetScaleValue(sliderScale);
    // The text shows the scale the logic holds after the call, not the slider value.
    textScale = fmt::format("X{:.2f}", logic.scale);
}

void UIMapEditor::OnScaleKey(float step) {
    const float value = std::clamp(sliderScale + step, 0.0f, 1.0f);
    // At an end of the range the clamped value equals the old one and nothing is called: from 1.0,
    // a step of +0.1 gives 1.0 again, while from 0.95 it still moves to 1.0.
    if (value != sliderScale) OnSliderChanged(value);
}

void UIMapEditor::OnPaletteClick(int32_t tabIndex, int32_t index) {
    auto& logic = MapEditorLogic::Instance();
    // Gives null for an index outside the list, so a stale or negative index prepares nothing.
    auto pick = [&](const std::vector<PaletteEntry>& list) -> const PaletteEntry* {
        return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
    };
    if (tabIndex == 0) {
        if (const auto* e = pick(buildings))
            if (const PropBuilding* row = PropBuilding::Get(e->id)) logic.PrepareBuilding(*row);
    } else if (tabIndex == 1 || tabIndex == 2) {
        if (const auto* e = pick(tabIndex == 1 ? landObjs : surfaces))
            if (const PropWonderlandObject* row = PropWonderlandObject::Get(e->id)) logic.PrepareObject(*row);
    } else if (tabIndex == 3 && index >= 0 && static_cast<size_t>(index) < functionals.size()) {
        if (functionals[static_cast<size_t>(index)].type == ConstWonderland::WOBJ_TYPE_PATH_NODE) logic.PreparePathNode();
    }
}

void UIMapEditor::ShowObjInfo(BaseMapObject& obj) {
    objectInfoShown = true;
    mapObject = &obj;
    // Object types count from 1, the panel state from 0: type 1 gives state 0.
    typeState = obj.type - 1;
    titleButtonShown = false;
    linkList.clear();
    if (auto* b = dynamic_cast<BuildingObj*>(&obj)) {
        const PropBuilding* row = PropBuilding::Get(b->id);
        imageIcon = row ? std::string(Paths::BUILDING_ICON_ROOT) + row->image : "";
        textType = "建筑";
        textName = row ? row->name + " " + std::to_string(row->id) : "";
        inputBuildingPos = std::to_string(b->pos);
        // Needs a table row, and one that is not simple; for other kinds of object the button
        // stays hidden by the reset above.
        titleButtonShown = row && !row->simple;
    } else if (auto* node = dynamic_cast<PathNodeObj*>(&obj)) {
        imageIcon = EditorPaths::PATH_NODE_IMAGE;
        textType = "功能";
        textName = "路径点";
        sliderPathPosRange = node->diameter;
        // Reads the links through mapObject, so mapObject has to be set before this point.
        UpdateLinkList();
        preSelLink = -1;
    } else {
        const PropWonderlandObject* row = PropWonderlandObject::Get(obj.id);
        textType = obj.type == ConstWonderland::WOBJ_TYPE_SURFACE ? "地表" : "物件";
        imageIcon = row ? std::string(Paths::WONDERLAND_ICON_ROOT) + row->image : "";
        textName = row ? row->name : "";
    }
}

void UIMapEditor::OnBuildingPosEdited(const std::string& text) {
    auto* building = dynamic_cast<BuildingObj*>(mapObject.Get());
    if (!building) return;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12a" parses 12 but stops before the end, an empty text
    // gives an error, and so does a value too large for 32 bits. "-3" parses and is then turned
    // down by the range check below.
    const bool whole = ec == std::errc() && end == text.data() + text.size() && !text.empty();
    if (whole && value >= 0 && value != building->pos) {
        building->pos = value;
        SaveManager::Instance().MarkChanged();
        UpdateMapList();
    }
    // Runs for refused input too, so "12a" reverts to the current slot and an accepted "007" is
    // shown as "7".
    inputBuildingPos = std::to_string(building->pos);
}

void UIMapEditor::OnDiameterChanged(float value) {
    auto* node = dynamic_cast<PathNodeObj*>(mapObject.Get());
    sliderPathPosRange = value;
    // An unchanged value returns here, so merely touching the slider leaves no pending change to
    // autosave.
    if (!node || value == node->diameter) return;
    node->diameter = value;
    node->OnDiameterChanged();
    SaveManager::Instance().MarkChanged();
}

// Entry i of linkList stands for links[i] of the node; the click handlers index the node's links
// on that basis, so the list is rebuilt whenever the links or the node change.
void UIMapEditor::UpdateLinkList() {
    linkList.clear();
    if (auto* node = dynamic_cast<PathNodeObj*>(mapObject.Get()))
        for (const auto& link : node->links) linkList.push_back(link.otherObjId);
    preSelLink = -1;
}

void UIMapEditor::OnLinkClick(int32_t index) {
    auto* node = dynamic_cast<PathNodeObj*>(mapObject.Get());
    if (!node || index < 0 || static_cast<size_t>(index) >= node->links.size()) return;
    // The old link is deselected before the new one is selected. Clicking the same link twice
    // therefore ends with it selected; the reverse order would end on the deselect.
    if (preSelLink >= 0 && static_cast<size_t>(preSelLink) < node->links.size())
        node->DeselectLink(node->links[static_cast<size_t>(preSelLink)]);
    node->SelectLink(node->links[static_cast<size_t>(index)]);
    preSelLink = index;
}

void UIMapEditor::OnDeleteLinkClick() {
    auto* node = dynamic_cast<PathNodeObj*>(mapObject.Get());
    if (!node || preSelLink < 0 || static_cast<size_t>(preSelLink) >= node->links.size()) return;
    node->DeleteLink(node->links[static_cast<size_t>(preSelLink)]);
    // Positions behind the deleted link may have shifted, so the list is rebuilt and the selection
    // dropped rather than kept on another link.
    UpdateLinkList();
    preSelLink = -1;
    SaveManager::Instance().MarkChanged();
    // A node that lost its last link now belongs in the object list, which leaves out linked
    // nodes.
    UpdateMapList();
}

void UIMapEditor::UpdateMapList() {
    mapObjList.clear();
    MapEditor* editor = Editor();
    if (!editor) return;
    std::vector<BaseMapObject*> shown;
    for (const auto& [objId, ref] : editor->objs) {
        BaseMapObject* obj = ref.Get();
        if (!obj) continue;
        // Only path nodes without links are listed, so that stray ones can be found.
        if (auto* node = dynamic_cast<PathNodeObj*>(obj); node && !node->links.empty()) continue;
        shown.push_back(obj);
    }
    // Groups by type, then by table row; objId settles ties, so several copies of one object keep
    // a fixed order between rebuilds.
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) {
        if (a->type != b->type) return a->type < b->type;
        if (a->id != b->id) return a->id < b->id;
        return a->objId < b->objId;
    });
    for (auto* obj : shown) {
        std::string text;
        if (auto* b = dynamic_cast<BuildingObj*>(obj)) {
            const PropBuilding* row = PropBuilding::Get(b->id);
            // Building 12 in slot 3 reads as its name followed by "12 pos 3"; without a table row
            // the name part is empty.
            text = (row ? row->name : "") + " " + std::to_string(b->id) + " pos " + std::to_string(b->pos);
        } else if (dynamic_cast<PathNodeObj*>(obj)) {
            text = "落单的路径点";
        } else {
            const PropWonderlandObject* row = PropWonderlandObject::Get(obj->id);
            text = row ? row->name : "";
        }
        // Keeps the objId and not the pointer, since the object may go before the entry is
        // clicked; OnMapObjClick looks it up again.
        mapObjList.push_back({obj->objId, std::move(text)});
    }
}

void UIMapEditor::OnMapObjClick(int32_t index) {
    MapEditor* editor = Editor();
    if (!editor || index < 0 || static_cast<size_t>(index) >= mapObjList.size()) return;
    if (BaseMapObject* obj = editor->GetMapObject(mapObjList[static_cast<size_t>(index)].objId)) {
        editor->Focus(*obj);
        editor->Select(obj);
    }
}

void UIMapEditor::ShowSaveFiles(std::vector<SaveFileInfo> saves) {
    saveFiles = std::move(saves);
    saveListShown = true;
    selectedSaveIndex = -1;
}

void UIMapEditor::OnSaveFileSelect(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < saveFiles.size()) selectedSaveIndex = index;
}

void UIMapEditor::OnSaveFileOK(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= saveFiles.size()) return;
    // The choice is the row passed in, not selectedSaveIndex. SaveManager gets its own copy, so
    // replacing saveFiles later does not affect it.
    SaveManager::Instance().selectedSave = saveFiles[static_cast<size_t>(index)];
    saveListShown = false;
    selectedSaveIndex = -1;
}

void UIMapEditor::OnStartEmpty() {
    // Closing the list alone tells SaveManager nothing; this flag is the answer that stands in for
    // a selectedSave.
    SaveManager::Instance().startEmpty = true;
    saveListShown = false;
    selectedSaveIndex = -1;
}

}  // namespace game::mapeditor
