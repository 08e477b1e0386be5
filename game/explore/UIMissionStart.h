#pragma once
// The start window of one dispatch mission: the mission's places (one per required element),
// the heroes that can go (not away on another mission; filtered by element, position and role;
// best score first) and the requirements with the ones not yet met lit. A chosen hero fills the
// place under the cursor; until the player picks a place himself the cursor moves on to the
// next place whenever the choice helped a requirement. Quick set fills each place with the first
// listed hero of its element. Start is open once every requirement is met.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/explore/MissionLogic.h"
#include "game/hero/HeroItemData.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/BoundCell.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"
#include "game/explore/ExploreComponents.h"

namespace game {

// A place of the mission: empty (inState 1) or the hero's element and card.
class MissionHeroCell : public BoundCell<GridViewCell<MissionHeroItemData>> {
public:
    CompositeStateHolder* inState = nullptr;
    CompositeStateHolder* elementState = nullptr;
    engine::Image* imageBody = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const MissionHeroItemData& item) override;
};

// A hero that can go: its element, its card, and selected (1) while it has a place here.
class MissionSendHeroCell : public BoundCell<GridViewCell<std::shared_ptr<HeroItemData>>> {
public:
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* selectState = nullptr;
    engine::Image* imageBody = nullptr;
    engine::Image* imageCover = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const std::shared_ptr<HeroItemData>& item) override;
};

// A requirement: its element, lit (activeState 1) while it is not met.
class MissionElementCell : public BoundCell<GridViewCell<MissionElementItemData>> {
public:
    CompositeStateHolder* elementState = nullptr;
    CompositeStateHolder* activeState = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const MissionElementItemData& item) override;
};

class MissionHeroGridView : public CellGridView<MissionHeroItemData, MissionHeroCell> {};
class MissionSendHeroGridView : public CellGridView<std::shared_ptr<HeroItemData>, MissionSendHeroCell> {};
class MissionElementGridView : public CellGridView<MissionElementItemData, MissionElementCell> {};

class UIMissionStartCtrl : public UICtrlBase, public ExploreTemplateParts {
public:
    UIMissionStartCtrl() { hideOtherScreenWhenThisOnTop = true; }

    MissionHeroGridView* missionGridView = nullptr;
    MissionSendHeroGridView* missionSendGridView = nullptr;
    MissionElementGridView* elementGridView = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonQuickSet = nullptr;
    engine::Button* buttonStart = nullptr;
    // Index 0 is "all"; otherwise the element (1 …), position (1 front, 2 back) or role (1 … 4).
    StateButtonGroup* elementGroup = nullptr;
    StateButtonGroup* posGroup = nullptr;
    StateButtonGroup* usageGroup = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textDescription = nullptr;
    engine::Label* textTime = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIMissionStart : public UIBase<UIMissionStartCtrl> {
public:
    static constexpr float CIRCLE_GROW = 50;

    explicit UIMissionStart(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIMissionStart", std::move(param)) {}

    void UpdateHeroList();
    void UpdateMission();
    void OnMissionSendCellClick(int32_t index);
    void OnMissionCellClick(int32_t index);
    void OnQuickSetClick();
    // Starts the mission when every place holds a hero of its element; else says which
    // elements are still wanted.
    void OnStartClick();
    // "OneClick" is quick set, "Go" the start (each circled 50 taller).
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;

    const std::vector<std::shared_ptr<HeroItemData>>& List() const { return list; }
    int32_t EditingIndex() const { return editingIndex; }

protected:
    void OnLoadSuccess() override;

private:
    engine::Button* Part(const std::string& partName) const;

    std::vector<std::shared_ptr<HeroItemData>> list;
    int32_t editingIndex = 0;
    bool changeDefaulted = false;
};

}  // namespace game
