#pragma once
// The team setup window over the battlefield: the team's name with the buttons that step
// through the eight teams and rename it, save, quick fill, back and start. It works on the
// battle controller's editing copy of the team, never on the stored team, and asks whether to
// save before it leaves or switches with unsaved changes. `tabState` shows whether a battle is
// being prepared (1) or the teams are only edited (0); `saveState` whether changes are unsaved.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Image.h"
#include "game/battleflow/BattleFlowCells.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/UIBase.h"

namespace game {

class UIBattleSettingCtrl : public UICtrlBase {
public:
    engine::Button* buttonStartBattle = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonSave = nullptr;
    engine::Button* buttonQuickSet = nullptr;
    engine::Button* buttonPrevTeam = nullptr;
    engine::Button* buttonNextTeam = nullptr;
    engine::Label* textTeamName = nullptr;
    engine::Button* buttonEditName = nullptr;
    engine::GameObject* popup = nullptr;
    engine::Button* buttonPopupClose = nullptr;
    engine::Button* buttonOK = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Button* buttonEdit = nullptr;
    engine::InputField* inputName = nullptr;
    CompositeStateHolder* tabPopupState = nullptr;
    CompositeStateHolder* tabState = nullptr;
    CompositeStateHolder* saveState = nullptr;
    TeamHeroGridView* heroGridView = nullptr;
    StateButtonGroup* elementGroup = nullptr;
    StateButtonGroup* posGroup = nullptr;
    StateButtonGroup* usageGroup = nullptr;
    engine::GameObject* leaderSkill = nullptr;
    engine::Label* leaderSkillTitle = nullptr;
    CompositeStateHolder* leaderQualityState = nullptr;
    engine::Image* imageLeader = nullptr;
    engine::Label* textLeaderSkillName = nullptr;
    engine::Label* textLeaderSkillLevel = nullptr;
    engine::Label* textLeaderSkill = nullptr;
    engine::Button* buttonSetLeader = nullptr;
    // The card that follows a hero dragged below the field.
    engine::GameObject* dragHero = nullptr;
    engine::Label* textDragHeroName = nullptr;
    CompositeStateHolder* dragHeroPosState = nullptr;
    CompositeStateHolder* dragHeroUsageState = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleSetting : public UIBase<UIBattleSettingCtrl> {
public:
    static constexpr int32_t POPUP_RENAME = 0;
    static constexpr int32_t POPUP_SAVE_QUESTION = 1;
    static constexpr int32_t MAX_NAME_UNITS = 14;
    static constexpr int32_t ERROR_NAME_TOO_LONG = 2;
    static constexpr int32_t ERROR_NAME_EMPTY = 3;

    explicit UIBattleSetting(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattleSetting", std::move(param)) {}

    // The grid's items in display order.
    std::vector<std::shared_ptr<TeamHeroItemData>> list;
    // What the save question runs after saving (OK) or instead of it (Cancel).
    std::function<void()> saveCallback;
    // The hero whose leader skill the panel shows; none after the assist's skill was shown.
    std::shared_ptr<Hero> showedHero;

    void UpdateHeroList();
    void ShowLeaderSkill(std::shared_ptr<Hero> hero);
    void ShowAssistSkill(const std::shared_ptr<AssistHero>& assistHero);
    void OnCellClick(int32_t index);
    void SetLeader();
    // The drag card shows `hero`.
    void FillDragHero(const Hero& hero);

    // The tutorial's highlights of "StartBattle" and "QuickSet"; the circle is 50 taller.
    UIRect GetMaskRect(const std::string& partName) override;
    UIRect GetCircleRect(const std::string& partName) override;
    static constexpr float CIRCLE_EXTRA_HEIGHT = 50;
    // The tutorial's highlights of the cell of a hero (the mask first moves the hero's item to
    // the front of the list) and of the assist cell; empty when no such cell is on screen.
    UIRect GetHeroMaskRect(int32_t heroId);
    UIRect GetHeroCircleRect(int32_t heroId);
    UIRect GetAssistHeroMaskRect();
    UIRect GetAssistHeroCircleRect();
    void AskForSave(std::function<void()> callback);
    // The team shown when none is named: "队伍" and the id as a numeral.
    static std::string TeamName(int32_t teamId, const std::string& name);
    // Steps `d` (-1 or +1) through the teams 1 to 8, wrapping round.
    void SwitchTeam(int32_t d);
    void OnStartBattle();
    void OnRename();

protected:
    void OnLoadSuccess() override;

private:
    const engine::GameObject* TutorialPart(const std::string& partName) const;
    // The first active cell of the grid showing a hero of `heroId`, or the assist item (0).
    TeamHeroCell* FindCell(bool assist, int32_t heroId) const;
    void OpenPopup(int32_t tab);
    void ClosePopup();
    void ShowTeamName(const std::string& name);
};

}  // namespace game
