/*
 * Declares the window and its widget holder: the holder binds the buttons and the grid by name,
 * and the window keeps the ids behind the grid's rows.
 */
#pragma once
// The dungeon kinds as a list: a row opens that kind's stage window and closes the list.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "game/explore/UIDungeonStage.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

class UIDungeonCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    UIDungeonCtrl() { hideOtherScreenWhenThisOnTop = true; }

    engine::Button* buttonClose = nullptr;
    engine::Button* buttonBack = nullptr;
    // Its cell clicks report a row index, which the window translates into a dungeon id.
    DungeonGridView* dungeonList = nullptr;

    void Bind(ViewBinder& b) override {
        b(buttonClose, "buttonClose");
        b(buttonBack, "buttonBack");
        b(dungeonList, "dungeonList");
    }
};

class UIDungeon : public UIBase<UIDungeonCtrl> {
public:
    explicit UIDungeon(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIDungeon", std::move(param)) {}

    void UpdateDungeon();
    void OnDungeonListCellClicked(int32_t index);
    void OnCloseClick() { Close(); }
    void OnBackClick() { Close(); }

    const std::vector<int32_t>& DungeonList() const { return dungeonList; }

protected:
    void OnLoadSuccess() override;

private:
    // Dungeon ids in row order. Change it together with the grid's contents, or a click would
    // select a different dungeon than the row shows.
    std::vector<int32_t> dungeonList;
};

}  // namespace game
