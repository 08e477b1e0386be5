/*
 * Builds the editor window's widgets in code and keeps them in step with the state held by
 * UIMapEditor. Awake creates the bar, the palette, the right column and the two popups; after that
 * LateUpdate copies the state into them each frame. Input runs the other way: widget callbacks
 * call UIMapEditor or MapEditor, and the result shows at a later LateUpdate. Copies of the last
 * shown lists are kept so that a grid is refilled only when its data changes, and values are
 * written back to sliders and fields without notifying, which keeps the two directions from
 * feeding each other.
 */
#include "game/homebase/mapeditor/MapEditorView.h"

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TimeUtils.h"
#include "game/homebase/mapeditor/MapEditor.h"
#include "game/homebase/mapeditor/MapEditorLogic.h"

namespace game::mapeditor {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

// Canvas units of the window's layout.
constexpr float TOP_H = 60;
// Fits the palette exactly: two cells of 140, a spacing of 16 and margins of 12 make 320. Changing
// it means changing the cells and tabs too.
constexpr float LEFT_W = 320;
// Leaves 316 for the object list's cells between margins of 12, and 308 for the link cells between
// margins of 16.
constexpr float RIGHT_W = 340;
// Height of the object info panel; the object list below starts from it too, so the two move
// together.
constexpr float INFO_H = 480;
constexpr float GAP = 8;
constexpr float ROW_H = 40;
constexpr float BODY = 22;
constexpr float SMALL = 20;

constexpr Color BAR{0.11f, 0.13f, 0.17f, 0.96f};
constexpr Color PANEL{0.16f, 0.19f, 0.24f, 0.94f};
constexpr Color BUTTON{0.22f, 0.42f, 0.72f, 1};
constexpr Color DANGER{0.72f, 0.22f, 0.2f, 1};
constexpr Color CONFIRM{0.2f, 0.58f, 0.3f, 1};
constexpr Color QUIET{0.26f, 0.3f, 0.37f, 1};
constexpr Color FIELD{0.07f, 0.08f, 0.11f, 1};
constexpr Color CELL{0.21f, 0.25f, 0.31f, 1};
constexpr Color PICKED{0.95f, 0.75f, 0.25f, 0.35f};
constexpr Color DIM{0.7f, 0.74f, 0.8f, 1};
constexpr Color MASK{0, 0, 0, 0.6f};

// Looked up at each use and not kept, because the panels' state may be absent; callers test the
// result for null.
UIMapEditor* Panels() { return MapEditorLogic::Instance().uiMapEditor; }

// An element at (x, y) from its parent's upper left corner.
GameObject& At(GameObject& parent, const std::string& name, float x, float y, Vec2 size) {
    GameObject& o = engine::CreateUIObject(name, &parent);
    engine::RectTransform& r = *engine::RectOf(o);
    r.SetAnchors({0, 1}, {0, 1});
    r.SetPivot({0, 1});
    r.SetSizeDelta(size);
    // Layout here counts y downwards while anchored positions grow upwards, hence the minus sign.
    r.SetAnchoredPosition({x, -y});
    return o;
}

// An element at (x, y) from its parent's upper right corner (x counts leftwards to its right edge).
GameObject& AtRight(GameObject& parent, const std::string& name, float x, float y, Vec2 size) {
    // At sets the size and y first, then anchors and pivot move to the right edge. With x = 16 and
    // width 104 the element covers 16 to 120 units from that edge.
    GameObject& o = At(parent, name, 0, y, size);
    engine::RectTransform& r = *engine::RectOf(o);
    r.SetAnchors({1, 1}, {1, 1});
    r.SetPivot({1, 1});
    r.SetAnchoredPosition({-x, -y});
    return o;
}

// An element whose corners hang at `anchorMin` and `anchorMax` of its parent, offset from them.
GameObject& Anchored(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin,
                     Vec2 offsetMax) {
    GameObject& o = engine::CreateUIObject(name, &parent);
    engine::RectTransform& r = *engine::RectOf(o);
    // The anchors come first because both offsets are measured from them.
    r.SetAnchors(anchorMin, anchorMax);
    r.SetOffsetMin(offsetMin);
    r.SetOffsetMax(offsetMax);
    return o;
}

// An element over its parent, inset from each edge.
GameObject& Inset(GameObject& parent, const std::string& name, float left, float top, float right, float bottom) {
    // The upper right offsets are negated so that a positive inset points inwards on all four
    // sides.
    return Anchored(parent, name, {0, 0}, {1, 1}, {left, bottom}, {-right, -top});
}

// Pass false for `blocksPointer` on decoration that lies over a control, so that the press reaches
// the control beneath.
engine::Image& Fill(GameObject& o, Color colour, bool blocksPointer = true) {
    auto& image = o.AddComponent<engine::Image>();
    image.color = colour;
    image.raycastTarget = blocksPointer;
    return image;
}

// Labels do not take the pointer, so a click on a caption reaches the button or cell under it.
engine::Label& Text(GameObject& o, const std::string& text, float size, TextAnchor alignment, Color colour = Color::White()) {
    auto& label = o.AddComponent<engine::Label>();
    label.raycastTarget = false;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = colour;
    label.SetText(text);
    return label;
}

// A panel of `size` centred over a mask that covers the screen and keeps the pointer from what
// lies below; the mask (the panel's parent) shows and hides it.
GameObject& Popup(GameObject& root, const std::string& name, Vec2 size) {
    GameObject& mask = Inset(root, name, 0, 0, 0, 0);
    Fill(mask, MASK);
    // With both anchors at the centre the offsets are half the size each way: 760 by 520 spans
    // -380 to 380 and -260 to 260. The panel is returned, so callers reach the mask through
    // Parent().
    GameObject& panel = Anchored(mask, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, size * -0.5f, size * 0.5f);
    Fill(panel, PANEL);
    return panel;
}

engine::Label& TextAt(GameObject& parent, const std::string& name, const std::string& text, float x, float y, Vec2 size,
                      float fontSize = BODY, TextAnchor alignment = TextAnchor::MiddleLeft, Color colour = Color::White()) {
    return Text(At(parent, name, x, y, size), text, fontSize, alignment, colour);
}

// A button with its caption; `click` may be empty (a cell adds its own when it is made).
engine::Button& MakeButton(GameObject& o, const std::string& caption, Color colour, std::function<void()> click) {
    auto& image = Fill(o, colour);
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    // An empty function is not added.
    if (click) button.onClick.Add(std::move(click));
    Text(Inset(o, "text", 6, 0, 6, 0), caption, BODY, TextAnchor::MiddleCenter);
    return button;
}

engine::Button& ButtonAt(GameObject& parent, const std::string& name, const std::string& caption, float x, float y,
                         Vec2 size, Color colour, std::function<void()> click) {
    return MakeButton(At(parent, name, x, y, size), caption, colour, std::move(click));
}

// A horizontal slider: a dark track, the filled part up to the value and a handle at it. A
// press anywhere on the track sets the value there.
engine::Slider& SliderAt(GameObject& parent, const std::string& name, float x, float y, Vec2 size, float min,
                         float max, std::function<void(float)> changed) {
    GameObject& o = At(parent, name, x, y, size);
    Fill(o, FIELD);
    auto& slider = o.AddComponent<engine::Slider>();
    slider.transition = engine::Transition::None;
    slider.minValue = min;
    slider.maxValue = max;
    // Fill and handle each get an area as large as the track, and the slider is given their rects
    // to place within it.
    GameObject& fill = Inset(Inset(o, "fillArea", 0, 0, 0, 0), "fill", 0, 0, 0, 0);
    Fill(fill, BUTTON, false);
    GameObject& handle = engine::CreateUIObject("handle", &Inset(o, "handleArea", 0, 0, 0, 0));
    engine::RectTransform& h = *engine::RectOf(handle);
    h.SetAnchors({0, 0}, {0, 1});
    // The handle stretches with the track's height, so 10 is added to that height: a track 24 high
    // gets a handle 34 high and 14 wide.
    h.SetSizeDelta({14, 10});
    Fill(handle, Color::White(), false);
    slider.fillRect = engine::RectOf(fill);
    slider.handleRect = &h;
    // Set without notifying and before `changed` is added, so building the window does not report
    // a value nobody chose.
    slider.SetValueWithoutNotify(min);
    slider.onValueChanged.Add(std::move(changed));
    return slider;
}

// A one-line text field.
engine::InputField& InputAt(GameObject& parent, const std::string& name, float x, float y, Vec2 size) {
    GameObject& o = At(parent, name, x, y, size);
    Fill(o, FIELD);
    auto& field = o.AddComponent<engine::InputField>();
    field.textComponent = &Text(Inset(o, "text", 10, 0, 10, 0), "", BODY, TextAnchor::MiddleLeft);
    return field;
}

// A list on `o` (whose rect is already placed) with cells of `cellSize`, `perRow` to a row.
template <class Grid, class CellT>
Grid& ListOn(GameObject& o, void (*buildCell)(GameObject&), int32_t perRow, float spacing,
             std::function<void(int32_t)> clicked) {
    auto& grid = o.AddComponent<Grid>();
    BuildCellGrid<Grid, CellT>(o, grid, buildCell, engine::RectOf(o)->SizeDelta());
    grid.MaxCellCount(perRow);
    grid.SetSpacingY(spacing);
    grid.SetSpacingX(spacing);
    grid.OnCellClicked(std::move(clicked));
    return grid;
}

// Relies on AddCellFrame having put an Image on `o`, which is recoloured here.
template <class CellT>
CellT& CellFrame(GameObject& o, Vec2 size) {
    CellT& cell = AddCellFrame<CellT>(o, size);
    o.GetComponent<engine::Image>()->color = CELL;
    return cell;
}

// The icon is centred with 24 on each side of its 92 and ends at 100; the name starts at 104 below
// it.
template <class CellT>
void BuildPreviewCell(GameObject& o) {
    auto& cell = CellFrame<CellT>(o, {140, 140});
    auto& icon = At(o, "imageIcon", 24, 8, {92, 92}).AddComponent<engine::Image>();
    icon.raycastTarget = false;
    icon.preserveAspect = true;
    cell.imageIcon = &icon;
    cell.textName = &TextAt(o, "textName", "", 4, 104, {132, 30}, SMALL, TextAnchor::MiddleCenter);
}

// A page of the palette: a click on its entry prepares the object of its tab.
template <class Grid, class CellT>
Grid& PalettePage(GameObject& panel, const char* name, int32_t tab) {
    // The top inset of 64 clears the tabs, which end at 12 + 40 = 52. The tab number is captured
    // by value, so each page reports its own tab along with the clicked index.
    return ListOn<Grid, CellT>(Inset(panel, name, 12, 64, 12, 12), &BuildPreviewCell<CellT>, 2, 16, [tab](int32_t index) {
        if (UIMapEditor* ui = Panels()) ui->OnPaletteClick(tab, index);
    });
}

void BuildLinkCell(GameObject& o) {
    auto& cell = CellFrame<LinkCell>(o, {308, 34});
    // Made before the text, so the highlight lies under it, and without taking the pointer, so the
    // cell stays clickable.
    GameObject& picked = Inset(o, "selectObj", 0, 0, 0, 0);
    Fill(picked, PICKED, false);
    cell.selectObj = &picked;
    cell.textName = &Text(Inset(o, "textName", 12, 0, 8, 0), "", SMALL, TextAnchor::MiddleLeft);
}

void BuildMapObjCell(GameObject& o) {
    auto& cell = CellFrame<MapObjCell>(o, {316, 34});
    cell.textName = &Text(Inset(o, "textName", 12, 0, 8, 0), "", SMALL, TextAnchor::MiddleLeft);
}

// Across the 712 units the name takes 16 to 226, the time 236 to 486 and the buttons 500 to 704,
// so nothing overlaps. The two buttons get no click here, because the handler needs the index of
// the cell it belongs to; Initialize adds both.
void BuildSaveFileCell(GameObject& o) {
    auto& cell = CellFrame<SaveFileCell>(o, {712, 52});
    cell.textName = &TextAt(o, "textName", "", 16, 0, {210, 52});
    cell.textTime = &TextAt(o, "textTime", "", 236, 0, {250, 52}, SMALL, TextAnchor::MiddleLeft, DIM);
    GameObject& buttons = AtRight(o, "buttonObj", 8, 6, {204, 40});
    cell.buttonObj = &buttons;
    cell.buttonOK = &ButtonAt(buttons, "buttonOK", "打开", 0, 0, {96, 40}, CONFIRM, {});
    cell.buttonCancel = &ButtonAt(buttons, "buttonCancel", "取消", 108, 0, {96, 40}, QUIET, {});
}

// Skips differences up to a millionth, and does not notify, so showing a value does not come back
// through onValueChanged as if the person had moved the slider.
void SetSliderQuietly(engine::Slider* slider, float value) {
    if (slider && std::fabs(slider->Value() - value) > 1e-6f) slider->SetValueWithoutNotify(value);
}

void SetText(engine::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Called each frame for most panels, so it touches the object only when its state differs.
void SetActive(GameObject* o, bool active) {
    if (o && o->ActiveSelf() != active) o->SetActive(active);
}

}  // namespace

// Zero-padded to a fixed width, so that the times line up in the list: a single-digit hour 7 is
// written as 07.
std::string SaveTimeText(int64_t saveTime) {
    const DateTime t = TimeUtils::ToDateTime(saveTime);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The name shows at once; the picture loads in a task that is not waited for.
void PreviewCell::UpdateContent(const PaletteEntry& entry) {
    SetText(textName.Get(), entry.name);
    if (engine::Image* image = imageIcon.Get(); image && !entry.icon.empty())
        ResourceUtils::LoadImage(entry.icon, std::vector<engine::Image*>{image}).Forget();
}

// Points a copied cell's references at its own children instead of those of the cell it was copied
// from. The base goes first; a reference added to the cell must be added here as well, or copies
// would write into the original's children.
void PreviewCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<PaletteEntry>::RemapReferences(context);
    imageIcon = context.Remap(imageIcon);
    textName = context.Remap(textName);
}

void LinkCell::UpdateContent(const int32_t& otherObjId) {
    SetText(textName.Get(), "连接-路径点" + std::to_string(otherObjId));
    // Without a Context the cell counts as not selected.
    SetActive(selectObj.Get(), Context && Context->SelectedIndex == Index);
}

void LinkCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<int32_t>::RemapReferences(context);
    textName = context.Remap(textName);
    selectObj = context.Remap(selectObj);
}

void MapObjCell::UpdateContent(const UIMapEditor::MapObjEntry& entry) { SetText(textName.Get(), entry.text); }

void MapObjCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<UIMapEditor::MapObjEntry>::RemapReferences(context);
    textName = context.Remap(textName);
}

void SaveFileCell::Initialize() {
    GridViewCell<SaveFileInfo>::Initialize();
    // The callback holds a Ref and not a bare `this`, so a click can be checked against a cell
    // that is gone.
    const engine::Ref<SaveFileCell> self(this);
    if (buttonOK)
        buttonOK->onClick.Add([self] {
            // Index is read at the click, not when the handler is added, so it is the row the cell
            // stands for at that moment.
            if (UIMapEditor* ui = Panels(); ui && self) ui->OnSaveFileOK(self->Index);
        });
    if (buttonCancel)
        buttonCancel->onClick.Add([] {
            if (UIMapEditor* ui = Panels()) ui->OnSaveFileCancel();
        });
}

void SaveFileCell::UpdateContent(const SaveFileInfo& save) {
    SetText(textName.Get(), save.name);
    SetText(textTime.Get(), SaveTimeText(save.saveTime));
    // Only the selected row offers its open and cancel buttons; the others hide them.
    SetActive(buttonObj.Get(), Context && Context->SelectedIndex == Index);
}

// Covers all five references that BuildSaveFileCell sets, the two buttons included, since
// Initialize adds its handlers through them.
void SaveFileCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell<SaveFileInfo>::RemapReferences(context);
    textName = context.Remap(textName);
    textTime = context.Remap(textTime);
    buttonObj = context.Remap(buttonObj);
    buttonOK = context.Remap(buttonOK);
    buttonCancel = context.Remap(buttonCancel);
}

void MapEditorView::Awake() {
    GameObject& root = GetGameObject();
    // A canvas already on the object is kept with its own settings.
    if (!root.GetComponent<engine::Canvas>()) {
        root.AddComponent<engine::CanvasScaler>().referenceResolution = REFERENCE_SIZE;
        root.AddComponent<engine::Canvas>().sortingOrder = 10;
    }
    BuildTop(root);
    BuildPalette(root);
    // The right column: the selected object above, the placed objects below.
    GameObject& column = Anchored(root, "rightColumn", {1, 0}, {1, 1}, {-RIGHT_W, 0}, {0, -TOP_H});
    BuildObjectInfo(column);
    BuildMapObjectList(column);
    // Built after the bar and the columns, so its mask covers them and keeps the pointer off them
    // while loading.
    BuildLoading(root);
    BuildSaveList(root);
}

void MapEditorView::BuildTop(GameObject& root) {
    GameObject& bar = Anchored(root, "uiTop", {0, 1}, {1, 1}, {0, -TOP_H}, {0, 0});
    Fill(bar, BAR);
    // The right inset of 640 leaves room for the controls, which count from the right edge: save
    // 16 to 120, object list 132 to 260, zoom text 276 to 356, slider 364 to 564 and caption 572
    // to 624.
    top.textTip = &Text(Inset(bar, "textTip", 16, 0, 640, 0), "", BODY, TextAnchor::MiddleLeft);
    top.buttonSave = &MakeButton(AtRight(bar, "buttonSave", 16, 10, {104, ROW_H}), "保存", CONFIRM, [] {
        if (UIMapEditor* ui = Panels()) ui->OnSaveClick();
    });
    top.buttonMapObjList = &MakeButton(AtRight(bar, "buttonMapObjList", 132, 10, {128, ROW_H}), "对象列表", BUTTON, [] {
        if (UIMapEditor* ui = Panels()) ui->OnMapObjListClick();
    });
    // The zoom: a caption, the slider (0 to 1 spans the zoom 0.5 to 5) and the zoom as text.
    Text(AtRight(bar, "captionScale", 572, 10, {52, ROW_H}), "缩放", BODY, TextAnchor::MiddleLeft);
    engine::Slider& zoom = SliderAt(bar, "sliderScale", 0, 0, {200, 24}, 0, 1, [](float value) {
        if (UIMapEditor* ui = Panels()) ui->OnSliderChanged(value);
    });
    // SliderAt places from the upper left, so the slider is hung anew from the upper right. The 18
    // centres its height of 24 in the bar: (60 - 24) / 2.
    engine::RectTransform& z = *engine::RectOf(zoom);
    z.SetAnchors({1, 1}, {1, 1});
    z.SetPivot({1, 1});
    z.SetAnchoredPosition({-364, -18});
    mapScale.sliderScale = &zoom;
    mapScale.textScale = &Text(AtRight(bar, "textScale", 276, 10, {80, ROW_H}), "", BODY, TextAnchor::MiddleLeft);
}

void MapEditorView::BuildPalette(GameObject& root) {
    GameObject& panel = Anchored(root, "uiObjectList", {0, 0}, {0, 1}, {0, 0}, {LEFT_W, -TOP_H});
    Fill(panel, PANEL);
    // Tabs step by 76 from 12, so the fourth covers 240 to 308 and leaves the same margin of 12 at
    // the right.
    for (int32_t t = 0; t < 4; ++t)
        objectList.tabs[t] = &ButtonAt(panel, fmt::format("tab{}", t), PALETTE_TABS[t], 12 + 76.0f * static_cast<float>(t),
                                       12, {68, ROW_H}, QUIET, [t] {
                                           // Only the number changes here; ShowLists switches the
                                           // page and recolours the tabs.
                                           if (UIMapEditor* ui = Panels()) ui->tab = t;
                                       });
    // One page per tab, at one place.
    objectList.buildingGridView = &PalettePage<BuildingPreviewGridView, BuildingPreviewCell>(panel, "buildingGridView", 0);
    objectList.landObjGridView = &PalettePage<ObjPreviewGridView, ObjPreviewCell>(panel, "landObjGridView", 1);
    objectList.surfaceGridView = &PalettePage<ObjPreviewGridView, ObjPreviewCell>(panel, "surfaceGridView", 2);
    objectList.functionalGridView = &PalettePage<FunctionalPreviewGridView, FunctionalPreviewCell>(panel, "functionalGridView", 3);
}

// The numbers must match those given to PalettePage in BuildPalette and the order of PALETTE_TABS.
// Any other tab gives null, which ShowLists skips.
GridView<PaletteEntry>* MapEditorView::UIObjectList::GridOf(int32_t tab) const {
    switch (tab) {
        case 0: return buildingGridView.Get();
        case 1: return landObjGridView.Get();
        case 2: return surfaceGridView.Get();
        case 3: return functionalGridView.Get();
        default: return nullptr;
    }
}

// The head with icon, type and name and the delete button serve all objects. The building part and
// the path node part cover the same area below the head, both starting at 104, and ShowObjectInfo
// shows at most one of them.
void MapEditorView::BuildObjectInfo(GameObject& column) {
    GameObject& panel = Anchored(column, "uiObjectInfo", {0, 1}, {1, 1}, {0, -INFO_H}, {0, 0});
    Fill(panel, PANEL);
    objectInfo.panel = &panel;
    auto& icon = At(panel, "imageIcon", 16, 16, {72, 72}).AddComponent<engine::Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    objectInfo.imageIcon = &icon;
    objectInfo.textType = &TextAt(panel, "textType", "", 104, 18, {220, 28}, SMALL, TextAnchor::MiddleLeft, DIM);
    objectInfo.textName = &TextAt(panel, "textName", "", 104, 50, {220, 32});
    // Fetches the editor at the click, so the buttons follow the current instance and do nothing
    // without one.
    auto editor = [] { return MapEditor::instance; };

    GameObject& building = Inset(panel, "building", 0, 0, 0, 0);
    objectInfo.buildingPart = &building;
    TextAt(building, "captionPos", "槽位", 16, 104, {72, ROW_H});
    objectInfo.inputBuildingPos = &InputAt(building, "inputBuildingPos", 96, 104, {128, ROW_H});
    // The typed text goes to UIMapEditor when the edit ends; ShowObjectInfo then writes back the
    // slot held there, which may differ from what was typed.
    objectInfo.inputBuildingPos->onEndEdit.Add([](const std::string& text) {
        if (UIMapEditor* ui = Panels()) ui->OnBuildingPosEdited(text);
    });
    TextAt(building, "hintPos", "回车确认", 236, 104, {90, ROW_H}, SMALL, TextAnchor::MiddleLeft, DIM);
    TextAt(building, "captionAppearance", "外观预览", 16, 156, {100, ROW_H});
    // Makes a click handler for one direction, -1 for the previous appearance and 1 for the next.
    // The cast gives null for no object or one that is not a building, and the click then does
    // nothing.
    auto appearance = [editor](int32_t dif) {
        return [editor, dif] {
            MapEditor* e = editor();
            UIMapEditor* ui = Panels();
            if (!e || !ui) return;
            if (auto* b = dynamic_cast<BuildingObj*>(ui->mapObject.Get())) e->ChangeBuildingAppearance(*b, dif);
        };
    };
    objectInfo.buttonAppearanceLeft =
        &ButtonAt(building, "buttonAppearanceLeft", "上一个", 124, 156, {96, ROW_H}, BUTTON, appearance(-1));
    objectInfo.buttonAppearanceRight =
        &ButtonAt(building, "buttonAppearanceRight", "下一个", 228, 156, {96, ROW_H}, BUTTON, appearance(1));
    objectInfo.buttonChangeTitlePos = &ButtonAt(building, "buttonChangeTitlePos", "调整标题位置", 16, 208, {200, ROW_H}, BUTTON, [editor] {
        if (MapEditor* e = editor()) e->EditBuildingTitle();
    });

    GameObject& node = Inset(panel, "pathNode", 0, 0, 0, 0);
    objectInfo.pathNodePart = &node;
    TextAt(node, "captionDiameter", "直径", 16, 104, {64, ROW_H});
    objectInfo.sliderPathPosRange = &SliderAt(node, "sliderPathPosRange", 84, 112, {172, 24}, PATH_DIAMETER_MIN,
                                              PATH_DIAMETER_MAX, [](float value) {
                                                  if (UIMapEditor* ui = Panels()) ui->OnDiameterChanged(value);
                                              });
    objectInfo.textDiameter = &TextAt(node, "textDiameter", "", 266, 104, {62, ROW_H});
    objectInfo.buttonAddLink = &ButtonAt(node, "buttonAddLink", "添加连接", 16, 156, {148, ROW_H}, BUTTON, [editor] {
        if (MapEditor* e = editor()) e->AddLink();
    });
    objectInfo.buttonDeleteLink = &ButtonAt(node, "buttonDeleteLink", "删除连接", 176, 156, {148, ROW_H}, BUTTON, [] {
        if (UIMapEditor* ui = Panels()) ui->OnDeleteLinkClick();
    });
    TextAt(node, "captionLinks", "连接", 16, 204, {200, 28}, SMALL, TextAnchor::MiddleLeft, DIM);
    // At 34 per cell and 4 between them, four rows take 148 of the 172 units, so part of a fifth
    // shows when there are more links.
    objectInfo.linkGridView = &ListOn<LinkGridView, LinkCell>(At(node, "linkGridView", 16, 236, {308, 172}), &BuildLinkCell,
                                                              1, 4, [](int32_t index) {
                                                                  if (UIMapEditor* ui = Panels()) ui->OnLinkClick(index);
                                                              });

    // Starts at 480 - 56 = 424, 16 below the end of the link list at 408, and leaves 16 under it.
    objectInfo.buttonDelete = &ButtonAt(panel, "buttonDelete", "删除对象", 16, INFO_H - 56, {308, ROW_H}, DANGER, [editor] {
        if (MapEditor* e = editor()) e->DeleteSelectedObj();
    });
    // Stays hidden until ShowObjectInfo finds an object to show.
    panel.SetActive(false);
}

void MapEditorView::BuildMapObjectList(GameObject& column) {
    // Starts 480 + 8 = 488 below the column's top and takes the remaining height, so it grows with
    // the window.
    GameObject& panel = Inset(column, "uiMapObjectList", 0, INFO_H + GAP, 0, 0);
    Fill(panel, PANEL);
    mapObjectList.panel = &panel;
    TextAt(panel, "title", "地图对象", 16, 8, {200, 32});
    mapObjectList.gridView = &ListOn<MapObjGridView, MapObjCell>(Inset(panel, "mapObjGridView", 12, 48, 12, 12),
                                                                 &BuildMapObjCell, 1, 4, [](int32_t index) {
                                                                     if (UIMapEditor* ui = Panels()) ui->OnMapObjClick(index);
                                                                 });
}

void MapEditorView::BuildSaveList(GameObject& root) {
    // Built last, so that it lies above everything.
    GameObject& panel = Popup(root, "uiSelectSaveFile", {760, 520});
    // The mask is kept, not the panel, because switching it hides both and frees the pointer for
    // what lies below.
    selectSaveFile.panel = panel.Parent();
    TextAt(panel, "title", "选择存档", 0, 16, {760, 40}, 28, TextAnchor::MiddleCenter);
    TextAt(panel, "hint", "请选择要打开的存档，或新建空白地图。", 24, 60, {712, 32}, SMALL, TextAnchor::MiddleCenter, DIM);
    // Five rows of 52 with spacings of 6 take 284 of the 320 units; a sixth shows in part.
    selectSaveFile.gridView = &ListOn<SaveFileGridView, SaveFileCell>(At(panel, "saveFileGridView", 24, 104, {712, 320}),
                                                                      &BuildSaveFileCell, 1, 6, [](int32_t index) {
                                                                          if (UIMapEditor* ui = Panels()) ui->OnSaveFileSelect(index);
                                                                      });
    selectSaveFile.buttonStartEmpty = &ButtonAt(panel, "buttonStartEmpty", "新建空白地图", 260, 448, {240, 48}, BUTTON, [] {
        if (UIMapEditor* ui = Panels()) ui->OnStartEmpty();
    });
    panel.Parent()->SetActive(false);
}

void MapEditorView::BuildLoading(GameObject& root) {
    GameObject& panel = Popup(root, "uiLoading", {760, 120});
    // The mask again, as for the save list. It is left active here, and LateUpdate decides from
    // then on.
    loading.panel = panel.Parent();
    TextAt(panel, "title", "正在加载", 0, 12, {760, 40}, 26, TextAnchor::MiddleCenter);
    loading.text = &TextAt(panel, "uiLoadingText", "", 24, 60, {712, 44}, SMALL, TextAnchor::MiddleCenter, DIM);
}

void MapEditorView::ShowObjectInfo(UIMapEditor& ui) {
    SetActive(objectInfo.panel.Get(), ui.objectInfoShown);
    // Nothing below is refreshed while the panel is hidden; it catches up in the frame that shows
    // it again.
    if (!ui.objectInfoShown) return;
    // State 0 shows the building part and 3 the path node part; any other value leaves only the
    // common head and the delete button.
    SetActive(objectInfo.buildingPart.Get(), ui.typeState == 0);
    SetActive(objectInfo.pathNodePart.Get(), ui.typeState == 3);
    SetText(objectInfo.textType.Get(), ui.textType);
    SetText(objectInfo.textName.Get(), ui.textName);
    // Loads the icon once per change of object instead of once per frame. The object is recorded
    // even when it has no icon.
    if (ui.mapObject != shownObject) {
        shownObject = ui.mapObject;
        if (engine::Image* image = objectInfo.imageIcon.Get(); image && !ui.imageIcon.empty())
            ResourceUtils::LoadImage(ui.imageIcon, std::vector<engine::Image*>{image}).Forget();
    }
    // The field keeps what is typed until the edit ends; then it shows the slot that holds.
    if (engine::InputField* field = objectInfo.inputBuildingPos.Get();
        field && !field->IsFocused() && field->Text() != ui.inputBuildingPos)
        field->SetTextWithoutNotify(ui.inputBuildingPos);
    // A missing button gives null, which SetActive accepts.
    SetActive(objectInfo.buttonChangeTitlePos ? &objectInfo.buttonChangeTitlePos->GetGameObject() : nullptr,
              ui.titleButtonShown);
    // Written quietly, or selecting another node would call OnDiameterChanged with that node's own
    // diameter.
    SetSliderQuietly(objectInfo.sliderPathPosRange.Get(), ui.sliderPathPosRange);
    SetText(objectInfo.textDiameter.Get(), fmt::format("{:.2f}", ui.sliderPathPosRange));
}

void MapEditorView::ShowLists(UIMapEditor& ui) {
    // Only the chosen tab's entries are fetched and compared; a hidden page is brought up to date
    // when its tab is opened.
    for (int32_t t = 0; t < 4; ++t) {
        GridView<PaletteEntry>* grid = objectList.GridOf(t);
        if (!grid) continue;
        SetActive(&grid->GetGameObject(), t == ui.tab);
        if (t != ui.tab) continue;
        std::vector<PaletteEntry> entries = ui.PaletteOf(t);
        // A change of tab refills the page even when its entries are equal to those last shown
        // there.
        if (t != shownTab || entries != shownPalette[t]) {
            shownTab = t;
            // `entries` is moved from here, so the grid is filled from the kept copy.
            shownPalette[t] = std::move(entries);
            grid->UpdateContents(shownPalette[t]);
        }
    }
    for (int32_t t = 0; t < 4; ++t)
        if (engine::Button* tab = objectList.tabs[t].Get())
            if (auto* image = tab->GetComponent<engine::Image>()) image->color = t == ui.tab ? BUTTON : QUIET;
    if (LinkGridView* grid = objectInfo.linkGridView.Get()) {
        if (ui.linkList != shownLinks) {
            shownLinks = ui.linkList;
            // The selection must be set before the cells are filled, because
            // LinkCell::UpdateContent compares it with its own index to show the highlight.
            grid->Context->SelectedIndex = ui.preSelLink;
            grid->UpdateContents(shownLinks);
        }
        // Run outside the comparison, since the selected link can change while the list stays the
        // same.
        grid->UpdateSelection(ui.preSelLink);
    }
    SetActive(mapObjectList.panel.Get(), ui.objectListShown);
    if (auto* image = top.buttonMapObjList ? top.buttonMapObjList->GetComponent<engine::Image>() : nullptr)
        image->color = ui.objectListShown ? BUTTON : QUIET;
    if (MapObjGridView* grid = mapObjectList.gridView.Get(); grid && ui.mapObjList != shownMapObjs) {
        shownMapObjs = ui.mapObjList;
        grid->UpdateContents(shownMapObjs);
    }
    SetActive(selectSaveFile.panel.Get(), ui.saveListShown);
    // The save list is compared and filled only while its popup is shown.
    if (SaveFileGridView* grid = selectSaveFile.gridView.Get(); grid && ui.saveListShown) {
        if (ui.saveFiles != shownSaves) {
            shownSaves = ui.saveFiles;
            // As with the links, the index goes in first so that SaveFileCell shows its buttons on
            // the right row as it is filled.
            grid->Context->SelectedIndex = ui.selectedSaveIndex;
            grid->UpdateContents(shownSaves);
        }
        grid->UpdateSelection(ui.selectedSaveIndex);
    }
}

void MapEditorView::LateUpdate() {
    UIMapEditor* ui = Panels();
    // Until the panels' state exists the widgets stay as they were built.
    if (!ui) return;
    SetText(top.textTip.Get(), ui->textTip);
    SetText(mapScale.textScale.Get(), ui->textScale);
    // The slider follows the state without notifying, so a zoom set elsewhere, such as the stored
    // one at start-up, is not sent back as a new choice.
    SetSliderQuietly(mapScale.sliderScale.Get(), ui->sliderScale);
    ShowObjectInfo(*ui);
    ShowLists(*ui);
    // The start-up waits behind the save list while the person chooses.
    SetActive(loading.panel.Get(), ui->loadingShown && !ui->saveListShown);
    SetText(loading.text.Get(), ui->loadingText);
}

}  // namespace game::mapeditor
