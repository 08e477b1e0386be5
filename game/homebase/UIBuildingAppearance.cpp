/*
 * Shows the appearances of one building in a grid and lets the player choose one. Entries() works
 * out the list from the building at WonderlandLogic's buildingPos, UpdateBuilding() lays out the
 * grid and hands the list over, and each cell draws its own entry. A press on a cell's use button
 * goes to WonderlandLogic, and the window refreshes itself through the appearanceSelected callback
 * that it sets there while open.
 */
#include "game/homebase/UIBuildingAppearance.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/ui/UIWidgets.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"

namespace game {

void BuildingAppearanceCell::Initialize() {
    GridViewCell::Initialize();
    if (!buttonUse) return;
    // Holds a Ref instead of `this`, so a click that comes after the cell is gone does nothing.
    // The appearance is read at the click, so a cell given new content sends the current one.
    buttonUse->onClick.Add([ref = engine::Ref<BuildingAppearanceCell>(this)] {
        if (BuildingAppearanceCell* cell = ref.Get())
            WonderlandLogic::Instance().SelectBuildingAppearance(cell->data.appearance).Forget();
    });
}

void BuildingAppearanceCell::UpdateContent(const BuildingAppearanceInfo& info) {
    data = info;
    const PropBuildingAppearance* row = PropBuildingAppearance::Get(info.appearance);
    picture = row ? std::string(Paths::BUILDING_ICON_ROOT) + row->preview : std::string();
    // Locked is tested first and wins over selected.
    shownState = !info.unlocked  ? STATE_LOCKED
                 : info.selected ? STATE_IN_USE
                                 : STATE_UNLOCKED;
    if (state) state->SetCurrentState(shownState);
    // The locked state has its own image, so the picture is loaded only into the one that belongs
    // to the state chosen above.
    engine::Image* target = (shownState == STATE_LOCKED ? iconLock : icon).Get();
    if (target && !picture.empty()) ResourceUtils::LoadImage(picture, true, std::vector<engine::Image*>{target}).Forget();
}

// Without this, a cloned cell would go on pointing at the widgets of the cell it was copied from.
void BuildingAppearanceCell::RemapReferences(const engine::CloneContext& context) {
    GridViewCell::RemapReferences(context);
    state = context.Remap(state);
    icon = context.Remap(icon);
    iconLock = context.Remap(iconLock);
    buttonUse = context.Remap(buttonUse);
}

void UIBuildingAppearance::RegisterComponents() {
    // A function-local static is initialised once, so repeated calls register the types a single
    // time.
    static const bool registered = [] {
        using TR = engine::TemplateReader;
        engine::ComponentRegistry::Global().Register<BuildingAppearanceCell>(
            "BuildingAppearanceCell", [](BuildingAppearanceCell& c, const engine::Json& j, TR& reader) {
                c.button = RefTo<engine::Button>(j, "button", reader);
                c.state = RefTo<CompositeStateHolder>(j, "state", reader);
                c.icon = RefTo<engine::Image>(j, "icon", reader);
                c.iconLock = RefTo<engine::Image>(j, "iconLock", reader);
                c.buttonUse = RefTo<engine::Button>(j, "buttonUse", reader);
            });
        RegisterCellGridComponent<BuildingAppearanceGridView, BuildingAppearanceCell>();
        return true;
    }();
    (void)registered;
}

void UIBuildingAppearanceCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(gridView, "gridView");
}

std::vector<BuildingAppearanceInfo> UIBuildingAppearance::Entries() {
    std::vector<BuildingAppearanceInfo> out;
    const Building* building = WonderlandDataManager::Instance().GetBuilding(WonderlandLogic::Instance().buildingPos);
    if (!building) return out;
    for (const PropBuildingAppearance* row : PropBuildingAppearance::GetByBuildingId(building->buildingId)) {
        // Rows of level 0 are not offered in the list.
        if (row->level == 0) continue;
        BuildingAppearanceInfo info;
        info.appearance = row->id;
        // A building at level 3 unlocks the rows of level 3 and below.
        info.unlocked = building->level >= row->level;
        info.selected = building->appearance == row->id;
        out.push_back(info);
    }
    return out;
}

void UIBuildingAppearance::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    WonderlandLogic::Instance().appearanceSelected = [this] { UpdateBuilding(); };
    UpdateBuilding();
}

// The callback captures `this`, so it must be dropped before the window goes away.
void UIBuildingAppearance::OnClose() { WonderlandLogic::Instance().appearanceSelected = nullptr; }

void UIBuildingAppearance::UpdateBuilding() {
    entries = Entries();
    // Four entries give a horizontal grid with a count of 1; three give a count of 3, and an empty
    // list still gives 1.
    horizontal = entries.size() > 3;
    maxCellCount = horizontal ? 1 : std::max<int32_t>(1, static_cast<int32_t>(entries.size()));
    if (!ctrl || !ctrl->gridView) return;
    LayOutGrid(*ctrl->gridView, horizontal, maxCellCount);
    ctrl->gridView->UpdateContents(entries);
}

std::vector<BuildingAppearanceCell*> UIBuildingAppearance::Cells() const {
    std::vector<BuildingAppearanceCell*> cells;
    if (!ctrl || !ctrl->gridView) return cells;
    for (auto* cell : ctrl->gridView->GetGameObject().GetComponentsInChildren<BuildingAppearanceCell>())
        if (cell->GetGameObject().ActiveInHierarchy()) cells.push_back(cell);
    // Sorted by Index, because the order of the child objects need not be the order of the
    // entries.
    std::sort(cells.begin(), cells.end(), [](const auto* a, const auto* b) { return a->Index < b->Index; });
    return cells;
}

}  // namespace game
