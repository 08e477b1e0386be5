#include "game/homebase/UIBuildingAppearance.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/config/PropBuildingAppearance.h"
#include "game/core/Paths.h"
#include "game/homebase/WonderlandDataManager.h"
#include "game/homebase/WonderlandLogic.h"

namespace game {

void BuildingAppearanceCell::Show(const BuildingAppearanceInfo& info) {
    data = info;
    const PropBuildingAppearance* row = PropBuildingAppearance::Get(info.appearance);
    picture = row ? std::string(Paths::BUILDING_ICON_ROOT) + row->preview : std::string();
    state = !info.unlocked ? STATE_LOCKED : info.selected ? STATE_IN_USE : STATE_UNLOCKED;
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
        if (row->level == 0) continue;
        BuildingAppearanceInfo info;
        info.appearance = row->id;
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

void UIBuildingAppearance::OnClose() { WonderlandLogic::Instance().appearanceSelected = nullptr; }

void UIBuildingAppearance::UpdateBuilding() {
    entries = Entries();
    horizontal = entries.size() > 3;
    maxCellCount = horizontal ? 1 : std::max<int32_t>(1, static_cast<int32_t>(entries.size()));
    if (!ctrl || !ctrl->gridView) return;
    auto& grid = *ctrl->gridView;
    for (auto* old : Cells()) engine::DestroyImmediate(&old->GetGameObject());
    for (const auto& info : entries) {
        auto& cellObject = grid.GetScene()->CreateObject("BuildingAppearanceCell", &grid);
        auto& cell = cellObject.AddComponent<BuildingAppearanceCell>();
        cell.buttonUse = &grid.GetScene()->CreateObject("buttonUse", &cellObject).AddComponent<engine::Button>();
        const int32_t appearance = info.appearance;
        cell.buttonUse->onClick.Add(
            [appearance] { WonderlandLogic::Instance().SelectBuildingAppearance(appearance).Forget(); });
        cell.Show(info);
    }
}

std::vector<BuildingAppearanceCell*> UIBuildingAppearance::Cells() const {
    std::vector<BuildingAppearanceCell*> cells;
    if (ctrl && ctrl->gridView)
        for (auto* child : ctrl->gridView->Children())
            if (auto* cell = child->GetComponent<BuildingAppearanceCell>()) cells.push_back(cell);
    return cells;
}

}  // namespace game
