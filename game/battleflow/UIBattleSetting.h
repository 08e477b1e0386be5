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

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/hero/AssistPlayer.h"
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
    engine::Label* textLeaderSkillName = nullptr;
    void Bind(ViewBinder& b) override;
};

class UIBattleSetting : public UIBase<UIBattleSettingCtrl> {
public:
    static constexpr int32_t POPUP_RENAME = 0;
    static constexpr int32_t POPUP_SAVE_QUESTION = 1;
    static constexpr int32_t MAX_NAME_UNITS = 14;
    static constexpr int32_t ERROR_NAME_TOO_LONG = 2;
    static constexpr int32_t ERROR_NAME_EMPTY = 3;
    static constexpr int32_t TEXT_SAVED = 401;
    static constexpr const char* PREV_ASSIST_KEY = "prevAssistTm";

    explicit UIBattleSetting(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIBattleSetting", std::move(param)) {}

    // What the save question runs after saving (OK) or instead of it (Cancel).
    std::function<void()> saveCallback;

    void UpdateHeroList();
    void ShowAssistSkill(const std::shared_ptr<AssistHero>& assistHero);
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
    void OpenPopup(int32_t tab);
    void ClosePopup();
};

}  // namespace game
