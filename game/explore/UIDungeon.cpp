/*
 * Fills the dungeon list from config and turns a row click into a selection stored in
 * DungeonLogic.
 */
#include "game/explore/UIDungeon.h"

#include <algorithm>

#include "game/config/PropDungeon.h"
#include "game/explore/DungeonLogic.h"
#include "game/ui/UIManager.h"

namespace game {

void UIDungeon::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonBack->onClick.Add([this] { OnBackClick(); });
    ctrl->dungeonList->OnCellClicked([this](int32_t index) { OnDungeonListCellClicked(index); });
    UpdateDungeon();
}

void UIDungeon::UpdateDungeon() {
    if (!ctrl) return;
    dungeonList.clear();
    for (const auto& [id, row] : PropDungeon::GetData()) dungeonList.push_back(id);
    // Ascending ids fix the row order, and a clicked index is looked up in this same vector.
    std::sort(dungeonList.begin(), dungeonList.end());
    ctrl->dungeonList->UpdateContents(dungeonList);
}

void UIDungeon::OnDungeonListCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= dungeonList.size()) return;
    auto& logic = DungeonLogic::Instance();
    // The stage window is opened without parameters, so the selection and the sub type reset to 0
    // must be stored before it opens.
    logic.SelectDungeon(dungeonList[static_cast<size_t>(index)]);
    logic.dungeonSubType = 0;
    UIManager::Instance().OpenUI<UIDungeonStage>();
    Close();
}

}  // namespace game
