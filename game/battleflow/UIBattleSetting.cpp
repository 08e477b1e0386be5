#include "game/battleflow/UIBattleSetting.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/Preferences.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/PropSkill.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/core/TimeUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIFeatureHooks.h"

namespace game {

void UIBattleSettingCtrl::Bind(ViewBinder& b) {
    b(buttonStartBattle, "buttonStartBattle");
    b(buttonBack, "buttonBack");
    b(buttonSave, "buttonSave");
    b(buttonQuickSet, "buttonQuickSet");
    b(buttonPrevTeam, "buttonPrevTeam");
    b(buttonNextTeam, "buttonNextTeam");
    b(textTeamName, "textTeamName");
    b(buttonEditName, "buttonEditName");
    b(popup, "popup");
    b(buttonPopupClose, "buttonPopupClose");
    b(buttonOK, "buttonOK");
    b(buttonCancel, "buttonCancel");
    b(buttonEdit, "buttonEdit");
    b(inputName, "inputName");
    b(tabPopupState, "tabPopupState");
    b(tabState, "tabState");
    b(saveState, "saveState");
    b(textLeaderSkillName, "textLeaderSkillName");
}

namespace {
GameplayLogic& Logic() { return GameplayLogic::Instance(); }

void GuideEvent(const std::string& text) {
    if (auto& check = UIFeatureHooks::Instance().guide.checkNextStep) check(4, text);
}
bool InGuide() {
    auto& inGuide = UIFeatureHooks::Instance().guide.inGuide;
    return inGuide && inGuide();
}
}  // namespace

std::string UIBattleSetting::TeamName(int32_t teamId, const std::string& name) {
    return name.empty() ? "队伍" + StringUtils::ToChineseNum(teamId) : name;
}

void UIBattleSetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->saveState->SetCurrentState(0);
    ctrl->tabState->SetCurrentState(Logic().teamSettingType);
    ctrl->popup->SetActive(false);
    ctrl->buttonStartBattle->onClick.Add([this] { OnStartBattle(); });
    ctrl->buttonSave->onClick.Add([] {
        auto body = []() -> engine::Task<void> {
            if (co_await GameplayLogic::Instance().SaveTeam()) MessageUtils::ShowWndText(TEXT_SAVED);
        };
        body().Forget();
    });
    ctrl->buttonQuickSet->onClick.Add([this] {
        Logic().QuickSetTeam();
        UpdateHeroList();
        Logic().SaveTeam().Forget();
        GuideEvent("UIBattleSetting,QuickSet");
    });
    ctrl->buttonBack->onClick.Add([this] {
        if (!Logic().TeamChanged()) {
            Logic().CloseTeamSetting();
            return;
        }
        AskForSave([] { GameplayLogic::Instance().CloseTeamSetting(); });
    });
    ctrl->buttonPrevTeam->onClick.Add([this] { SwitchTeam(-1); });
    ctrl->buttonNextTeam->onClick.Add([this] { SwitchTeam(+1); });
    ctrl->buttonEditName->onClick.Add([this] {
        ctrl->inputName->SetText(ctrl->textTeamName->Text());
        OpenPopup(POPUP_RENAME);
    });
    ctrl->buttonEdit->onClick.Add([this] { OnRename(); });
    ctrl->buttonOK->onClick.Add([this] {
        ClosePopup();
        auto self = std::static_pointer_cast<UIBattleSetting>(shared_from_this());
        auto body = [](std::shared_ptr<UIBattleSetting> window) -> engine::Task<void> {
            if (co_await GameplayLogic::Instance().SaveTeam() && window->saveCallback) window->saveCallback();
        };
        body(self).Forget();
    });
    ctrl->buttonCancel->onClick.Add([this] {
        ClosePopup();
        if (saveCallback) saveCallback();
    });
    ctrl->buttonPopupClose->onClick.Add([this] { ClosePopup(); });
    ctrl->Subscribe(Events::OnTeamSaveStateChanged, [this] {
        if (ctrl) ctrl->saveState->SetCurrentState(GameplayLogic::Instance().TeamChanged() ? 1 : 0);
    });
    UpdateHeroList();
}

void UIBattleSetting::UpdateHeroList() {
    if (!ctrl) return;
    const auto& team = Logic().editingTeam;
    ctrl->textTeamName->SetText(team ? TeamName(team->teamId, team->name) : TeamName(Logic().teamId, ""));
}

void UIBattleSetting::ShowAssistSkill(const std::shared_ptr<AssistHero>& assistHero) {
    if (!ctrl) return;
    const PropSkill* skill = assistHero && assistHero->leaderSkillId ? PropSkill::Get(assistHero->leaderSkillId) : nullptr;
    ctrl->textLeaderSkillName->SetText(skill ? skill->name : std::string());
}

void UIBattleSetting::AskForSave(std::function<void()> callback) {
    saveCallback = std::move(callback);
    OpenPopup(POPUP_SAVE_QUESTION);
}

void UIBattleSetting::OpenPopup(int32_t tab) {
    ctrl->tabPopupState->SetCurrentState(tab);
    ctrl->popup->SetActive(true);
}

void UIBattleSetting::ClosePopup() {
    if (ctrl) ctrl->popup->SetActive(false);
}

void UIBattleSetting::SwitchTeam(int32_t d) {
    auto self = std::static_pointer_cast<UIBattleSetting>(shared_from_this());
    auto doSwitch = [self, d] {
        auto& logic = GameplayLogic::Instance();
        int32_t id = logic.teamId + d;
        if (id < 1) id = GameplayLogic::TEAM_COUNT;
        if (id > GameplayLogic::TEAM_COUNT) id = 1;
        logic.ChangeTeam(id);
        self->UpdateHeroList();
    };
    if (Logic().TeamChanged())
        AskForSave(doSwitch);
    else
        doSwitch();
}

void UIBattleSetting::OnRename() {
    const std::string name = ctrl->inputName->Text();
    if (StringUtils::GetStringLetterLength(name) > MAX_NAME_UNITS) {
        MessageUtils::ShowError(ERROR_NAME_TOO_LONG);
        return;
    }
    if (name.empty()) {
        MessageUtils::ShowError(ERROR_NAME_EMPTY);
        return;
    }
    auto self = std::static_pointer_cast<UIBattleSetting>(shared_from_this());
    auto body = [](std::shared_ptr<UIBattleSetting> window, std::string text) -> engine::Task<void> {
        co_await GameplayLogic::Instance().EditName(text);
        if (!window->Ctrl()) co_return;
        window->Ctrl()->textTeamName->SetText(text);
        window->ClosePopup();
    };
    body(self, name).Forget();
}

void UIBattleSetting::OnStartBattle() {
    GuideEvent("UIBattleSetting,StartBattle");
    auto& logic = Logic();
    if (!InGuide() && logic.IsAssist() && logic.editingTeam && !logic.editingTeam->assistHero) {
        int64_t previous = 0;
        if (engine::Engine* e = engine::Engine::Current()) {
            const std::string text = engine::Preferences::Of(*e).GetString(PREV_ASSIST_KEY, "0");
            try {
                previous = std::stoll(text);
            } catch (...) {
                previous = 0;
            }
        }
        if (!TimeUtils::IsSameDayWithDelta(previous, TimeUtils::GetTimeStamp())) {
            // The no-assist reminder: start anyway from its OK.
            MessageUtils::ShowConfirm(0, [] { GameplayLogic::Instance().StartGameplay().Forget(); });
            return;
        }
    }
    logic.StartGameplay().Forget();
}

}  // namespace game
