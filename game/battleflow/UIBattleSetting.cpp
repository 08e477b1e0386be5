/*
 * Drives the team setup window: the filtered hero grid, the leader or assist skill panel, team
 * switching, renaming, saving and the start of the battle. The team itself lives in GameplayLogic
 * as editingTeam; the window changes it through clicks, quick set and SetLeader, and
 * UpdateHeroList redraws the grid from it. The member list holds the grid's entries in display
 * order, so a cell index is valid only against the list last passed to the grid. Leaving or
 * switching with unsaved changes goes through AskForSave, which parks the action in saveCallback
 * until the popup is answered. The rect methods find the buttons and cells that the tutorial
 * highlights.
 */
#include "game/battleflow/UIBattleSetting.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/battle/BattleField.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIAssist.h"
#include "game/config/ConstSkill.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/config/PropSkill.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroSorter.h"
#include "game/hero/SkillLogic.h"
#include "game/ui/UIManager.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/GuidePort.h"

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
    b(heroGridView, "heroGridView");
    b(elementGroup, "elementGroup");
    b(posGroup, "posGroup");
    b(usageGroup, "usageGroup");
    b(leaderSkill, "leaderSkill");
    b(leaderSkillTitle, "leaderSkillTitle");
    b(leaderQualityState, "leaderQualityState");
    b(imageLeader, "imageLeader");
    b(textLeaderSkillName, "textLeaderSkillName");
    b(textLeaderSkillLevel, "textLeaderSkillLevel");
    b(textLeaderSkill, "textLeaderSkill");
    b(buttonSetLeader, "buttonSetLeader");
    b(dragHero, "dragHero");
    b(textDragHeroName, "textDragHeroName");
    b(dragHeroPosState, "dragHeroPosState");
    b(dragHeroUsageState, "dragHeroUsageState");
}

namespace {
GameplayLogic& Logic() { return GameplayLogic::Instance(); }

void GuideEvent(const std::string& text) { GuidePort::Get().CheckNextStep(4, text); }
bool InGuide() { return GuidePort::Get().InGuide(); }
}  // namespace

// An empty name is shown as 队伍 (team) followed by the team's number in Chinese, so an unnamed team
// still has a label.
std::string UIBattleSetting::TeamName(int32_t teamId, const std::string& name) {
    return name.empty() ? "队伍" + StringUtils::ToChineseNum(teamId) : name;
}

// Sets the starting states, wires the buttons, filters and save-state event, and ends with the
// first UpdateHeroList. The popup, skill panel and drag card start hidden; the list update may
// show the skill panel again for the team's leader.
void UIBattleSetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->saveState->SetCurrentState(0);
    ctrl->tabState->SetCurrentState(Logic().teamSettingType);
    ctrl->popup->SetActive(false);
    ctrl->buttonStartBattle->onClick.Add([this] { OnStartBattle(); });
    // The coroutine uses only singletons and captures nothing, so it can outlive both this window
    // and the lambda that started it.
    ctrl->buttonSave->onClick.Add([] {
        auto body = []() -> engine::Task<void> {
            if (co_await GameplayLogic::Instance().SaveTeam()) MessageUtils::ShowWndText(ConstText::TEXT_HERO_TEAM_SAVED);
        };
        body().Forget();
    });
    // The grid is redrawn from the new team at once, and the save runs on without being waited
    // for.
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
        // The callback goes through the singleton rather than the window, as closing the setup may
        // end the window's life.
        AskForSave([] { GameplayLogic::Instance().CloseTeamSetting(); });
    });
    ctrl->buttonPrevTeam->onClick.Add([this] { SwitchTeam(-1); });
    ctrl->buttonNextTeam->onClick.Add([this] { SwitchTeam(+1); });
    ctrl->buttonEditName->onClick.Add([this] {
        // The field is filled with the label's text, so for an unnamed team the player starts from
        // the generated name.
        ctrl->inputName->SetText(ctrl->textTeamName->Text());
        OpenPopup(POPUP_RENAME);
    });
    ctrl->buttonEdit->onClick.Add([this] { OnRename(); });
    // Saves first and runs the parked action only if the save succeeded; after a failure the
    // player stays on the same team in the same window.
    ctrl->buttonOK->onClick.Add([this] {
        ClosePopup();
        auto self = std::static_pointer_cast<UIBattleSetting>(shared_from_this());
        // The window is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the lambda object, which is gone by the time the
        // coroutine resumes after the save.
        auto body = [](std::shared_ptr<UIBattleSetting> window) -> engine::Task<void> {
            if (co_await GameplayLogic::Instance().SaveTeam() && window->saveCallback) window->saveCallback();
        };
        body(self).Forget();
    });
    // Cancel declines the save, not the action: the parked close or team switch still goes ahead.
    ctrl->buttonCancel->onClick.Add([this] {
        ClosePopup();
        if (saveCallback) saveCallback();
    });
    // Closing the popup neither saves nor runs the parked action, so the player returns to
    // editing. The callback stays stored until the next AskForSave replaces it.
    ctrl->buttonPopupClose->onClick.Add([this] { ClosePopup(); });
    ctrl->buttonSetLeader->onClick.Add([this] { SetLeader(); });
    ctrl->heroGridView->OnCellClicked([this](int32_t index) { OnCellClick(index); });
    for (StateButtonGroup* group : {ctrl->elementGroup, ctrl->posGroup, ctrl->usageGroup}) {
        // Reset before the listener is added, so that it does not set off a list update through
        // that listener.
        group->SetSelectedIndex(0);  // all, shown as chosen
        group->onSelectedChanged.Add([this](int32_t) { UpdateHeroList(); });
    }
    ctrl->Subscribe(Events::OnTeamSaveStateChanged, [this] {
        // State 1 means unsaved changes and 0 means none, read afresh from GameplayLogic at each
        // event.
        if (ctrl) ctrl->saveState->SetCurrentState(GameplayLogic::Instance().TeamChanged() ? 1 : 0);
    });
    ctrl->leaderSkill->SetActive(false);
    ctrl->dragHero->SetActive(false);
    UpdateHeroList();
}

namespace {
// Index 0, or no group, lets everything through; otherwise the index must equal the config value,
// so index 3 passes rows with value 3.
bool Passes(const StateButtonGroup* group, int32_t value) {
    const int32_t selected = group ? group->SelectedIndex() : 0;
    return selected <= 0 || selected == value;
}
}  // namespace

void UIBattleSetting::ShowTeamName(const std::string& name) {
    ctrl->textTeamName->SetText(name);
    // The edit button stands just right of the name.
    auto position = ctrl->buttonEditName->GetTransform().LocalPosition();
    // Measured from the middle of the name: a preferred width of 160 gives 80 + 20, so x is 100.
    // It has to be worked out again whenever the name changes, which is why the text is set here
    // too.
    position.x = ctrl->textTeamName->PreferredWidth() * 0.5f + 20;
    ctrl->buttonEditName->GetTransform().SetLocalPosition(position);
}

// Rebuilds the name, the grid and the skill panel from the editing team. It also works without a
// team: the label then uses the current team id, and no hero gets a team order.
void UIBattleSetting::UpdateHeroList() {
    if (!ctrl) return;
    auto& logic = Logic();
    const auto& team = logic.editingTeam;
    ShowTeamName(team ? TeamName(team->teamId, team->name) : TeamName(logic.teamId, ""));

    list.clear();
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes()) {
        for (const auto& [uid, hero] : *heroes) {
            if (!hero) continue;
            const PropHero* row = PropHero::Get(hero->heroId);
            if (!row || !Passes(ctrl->elementGroup, row->element) || !Passes(ctrl->posGroup, row->position) ||
                !Passes(ctrl->usageGroup, row->usage))
                continue;
            auto item = std::make_shared<TeamHeroItemData>();
            item->hero = hero;
            item->UpdateSort();
            if (team) {
                auto at = std::find(team->heroOrder.begin(), team->heroOrder.end(), hero->heroUid);
                // The order shown counts from 1, so the leader at the front gets 1 and the third
                // member gets 3. Heroes outside the team keep the item's default.
                if (at != team->heroOrder.end()) item->teamOrder = static_cast<int32_t>(at - team->heroOrder.begin()) + 1;
            }
            list.push_back(std::move(item));
        }
    }
    HeroSorter<std::shared_ptr<TeamHeroItemData>>::SortByType(list, HeroSortType::SORT_BY_TEAM_DEFAULT);
    // The assist entry goes in after the sort, so it comes first whatever the order of the heroes.
    // It has no hero of its own; its assist flag is what OnCellClick and FindCell go by.
    if (logic.IsAssist()) {
        auto assistItem = std::make_shared<TeamHeroItemData>();
        assistItem->assist = true;
        assistItem->assistHero = team ? team->assistHero : nullptr;
        list.insert(list.begin(), std::move(assistItem));
    }
    ctrl->heroGridView->UpdateContents(list);

    std::shared_ptr<Hero> shown = showedHero;
    // With no hero remembered, as after ShowAssistSkill, the panel falls back to the team's
    // leader. With an empty team as well, the panel is left as it is.
    if (!shown && team && !team->heroOrder.empty()) shown = HeroDataManager::Instance().FindHeroShared(team->heroOrder.front());
    if (shown) ShowLeaderSkill(shown);
}

// Shows the hero's leader skill and remembers the hero in showedHero, which SetLeader later acts
// on and UpdateHeroList shows again.
void UIBattleSetting::ShowLeaderSkill(std::shared_ptr<Hero> hero) {
    if (!ctrl || !hero) return;
    ctrl->leaderSkillTitle->SetText("统率能力");
    showedHero = hero;
    ctrl->leaderSkill->SetActive(true);
    std::string name, level, effect;
    // Goes through slots 0 to 6 and stops at the first skill of the leader type. If there is none,
    // level and effect stay empty and clear the text of the hero shown before.
    for (int32_t slot = 0; slot <= 6; ++slot) {
        const int32_t skillId = hero->GetSkillId(slot);
        const PropSkill* skill = PropSkill::Get(skillId);
        if (!skill || skill->type != ConstSkill::SKILL_TYPE_LEADER) continue;
        const int32_t skillLevel = hero->GetSkillLevel(slot);
        name = skill->name;
        level = TextUtils::GetText(ConstText::TEXT_SKILL_LEVEL, std::to_string(skillLevel));
        effect = SkillLogic::Instance().GetSkillEffectString(*hero, skillId, skillLevel);
        break;
    }
    // A hero without a leader skill is said to have none: the panel is never left blank.
    ctrl->textLeaderSkillName->SetText(name.empty() ? TextUtils::GetText(ConstText::TEXT_TEAM_NO_LEADER_SKILL) : name);
    ctrl->textLeaderSkillLevel->SetText(level);
    ctrl->textLeaderSkill->SetText(effect);
    if (const PropHero* row = PropHero::Get(hero->heroId)) {
        // Quality counts from 1 and the states from 0, so quality 4 selects state 3.
        ctrl->leaderQualityState->SetCurrentState(row->quality - 1);
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + row->head,
                                 std::vector<engine::Image*>{ctrl->imageLeader})
            .Forget();
    }
    const auto& team = Logic().editingTeam;
    // The front of heroOrder is the leader. The button is hidden for that hero and offered for
    // others, whether or not they are in the team.
    const bool leads = team && !team->heroOrder.empty() && team->heroOrder.front() == hero->heroUid;
    ctrl->buttonSetLeader->GetGameObject().SetActive(!leads);
}

// Uses the same panel for the assist's skill. A null assist, a skill id of 0 or an id without a
// config row gives the "no leader skill" text with empty level and effect.
void UIBattleSetting::ShowAssistSkill(const std::shared_ptr<AssistHero>& assistHero) {
    if (!ctrl) return;
    ctrl->leaderSkillTitle->SetText("助战技能");
    // Forgets the hero shown before, so that SetLeader has nothing to act on and the next
    // UpdateHeroList returns to the team's leader.
    showedHero.reset();
    ctrl->leaderSkill->SetActive(true);
    const int32_t skillId = assistHero ? assistHero->leaderSkillId : 0;
    const PropSkill* skill = skillId ? PropSkill::Get(skillId) : nullptr;
    ctrl->textLeaderSkillName->SetText(skill ? skill->name : TextUtils::GetText(ConstText::TEXT_TEAM_NO_LEADER_SKILL));
    ctrl->textLeaderSkillLevel->SetText(skill ? TextUtils::GetText(ConstText::TEXT_SKILL_LEVEL, std::to_string(assistHero->leaderSkillLevel))
                                              : std::string());
    ctrl->textLeaderSkill->SetText(
        skill ? SkillLogic::Instance().GetAssistSkillEffectStringLeader(*assistHero, skillId, assistHero->leaderSkillLevel)
              : std::string());
    if (const PropHero* row = assistHero ? PropHero::Get(assistHero->heroId) : nullptr) {
        ctrl->leaderQualityState->SetCurrentState(row->quality - 1);
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + row->head,
                                 std::vector<engine::Image*>{ctrl->imageLeader})
            .Forget();
    }
    // Hidden in each case, since an assist is not part of heroOrder and cannot lead.
    ctrl->buttonSetLeader->GetGameObject().SetActive(false);
}

void UIBattleSetting::FillDragHero(const Hero& hero) {
    if (!ctrl) return;
    const PropHero* row = PropHero::Get(hero.heroId);
    ctrl->textDragHeroName->SetText(row ? row->name : std::string());
    if (!row) return;
    // Usage and position count from 1 and the states from 0, hence the subtraction; usage 2
    // selects state 1.
    ctrl->dragHeroUsageState->SetCurrentState(row->usage - 1);
    ctrl->dragHeroPosState->SetCurrentState(row->position - 1);
}

void UIBattleSetting::OnCellClick(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(list.size())) return;
    // A copy of the shared pointer: the entry stays valid through the calls below even if the list
    // is rebuilt meanwhile.
    const auto item = list[static_cast<size_t>(index)];
    if (item->assist) {
        UIManager::Instance().OpenUI<UIAssist>();
        return;
    }
    if (!item->hero) return;
    // The team is changed before the panel is drawn, because ShowLeaderSkill reads heroOrder to
    // decide whether to offer the leader button.
    Logic().ChangeHeroTeamState(*item->hero);
    ShowLeaderSkill(item->hero);
}

// Makes the hero in the skill panel the leader, in one of three ways: into an empty team it goes
// as by a click, a member trades places with the leader, and an outsider replaces the leader. It
// does nothing when no hero is remembered or no team is being edited.
void UIBattleSetting::SetLeader() {
    auto& logic = Logic();
    if (!showedHero || !logic.editingTeam) return;
    auto& team = *logic.editingTeam;
    auto& order = team.heroOrder;
    if (order.empty()) {
        logic.ChangeHeroTeamState(*showedHero);
    } else if (auto member = std::find(order.begin(), order.end(), showedHero->heroUid); member != order.end()) {
        // Only the order changes; the stands in team.heroes stay as they are. With order 7, 9, 4
        // and hero 4 shown, the result is 4, 9, 7.
        std::iter_swap(member, order.begin());
        logic.TeamChanged(true);
    } else {
        // The old uid is read before it is overwritten, because the loop below needs it to find
        // the stand. With order 7, 9, 4 and outsider 5, the order becomes 5, 9, 4, hero 5 takes
        // over the stand of 7, and 7 leaves the team.
        const int64_t oldLeader = order.front();
        order.front() = showedHero->heroUid;
        for (auto& [pos, uid] : team.heroes) {
            if (uid != oldLeader) continue;
            uid = showedHero->heroUid;
            // The team data is already changed at this point; the field, if there is one, has to
            // follow. The old character is removed before the new one is put on the same stand.
            if (BattleField* field = GameplayLogic::Field()) {
                field->RemoveTeamCharacter(pos);
                field->AddTeamCharacter(pos, TeamHero{showedHero->heroId, showedHero->level, showedHero->rankLv});
            }
            break;
        }
        logic.TeamChanged(true);
    }
    // Refreshes the order numbers in the grid and, since showedHero is still set, redraws the
    // panel with the leader button matching the new order.
    UpdateHeroList();
}

// Maps the tutorial's part names to the window's buttons. Null for other names sends the two rect
// methods to the base class.
const engine::GameObject* UIBattleSetting::TutorialPart(const std::string& partName) const {
    if (!ctrl) return nullptr;
    if (partName == "StartBattle") return &ctrl->buttonStartBattle->GetGameObject();
    if (partName == "QuickSet") return &ctrl->buttonQuickSet->GetGameObject();
    return nullptr;
}

UIRect UIBattleSetting::GetMaskRect(const std::string& partName) {
    const engine::GameObject* part = TutorialPart(partName);
    return part ? RectOfPart(part) : UIBase::GetMaskRect(partName);
}

UIRect UIBattleSetting::GetCircleRect(const std::string& partName) {
    const engine::GameObject* part = TutorialPart(partName);
    return part ? RectOfPart(part, 0, CIRCLE_EXTRA_HEIGHT) : UIBase::GetCircleRect(partName);
}

// Searches the grid's active cells that hold data. With assist set, heroId is ignored, so callers
// pass 0; otherwise the first cell whose hero has that config id is returned. A hero in the list
// without an active cell is not found.
TeamHeroCell* UIBattleSetting::FindCell(bool assist, int32_t heroId) const {
    if (!ctrl || !ctrl->heroGridView) return nullptr;
    for (TeamHeroCell* cell : ctrl->heroGridView->GetGameObject().GetComponentsInChildren<TeamHeroCell>()) {
        if (!cell->GetGameObject().ActiveInHierarchy() || !cell->itemData) continue;
        if (assist ? cell->IsAssist() : (cell->itemData->hero && cell->itemData->hero->heroId == heroId)) return cell;
    }
    return nullptr;
}

// Brings the hero to the front of the grid before looking for its cell, since FindCell sees active
// cells only. A hero that the filters keep out of the list is not moved, and the result is
// normally an empty rect.
UIRect UIBattleSetting::GetHeroMaskRect(int32_t heroId) {
    if (!ctrl) return {};
    auto it = std::find_if(list.begin(), list.end(), [heroId](const auto& item) {
        return item && item->hero && item->hero->heroId == heroId;
    });
    if (it != list.end()) {
        // Moves one entry forward and keeps the others in order: a, b, c, d with c wanted becomes
        // c, a, b, d. The assist entry, if present, slips to second place. The grid is updated
        // straight after, so that cell indexes still match the list.
        std::rotate(list.begin(), it, it + 1);
        ctrl->heroGridView->UpdateContents(list);
    }
    const TeamHeroCell* cell = FindCell(false, heroId);
    return cell ? RectOfPart(&cell->GetGameObject()) : UIRect{};
}

// Unlike GetHeroMaskRect, this does not move the hero to the front. It gives an empty rect unless
// the cell is already active, for instance after a mask call.
UIRect UIBattleSetting::GetHeroCircleRect(int32_t heroId) {
    const TeamHeroCell* cell = FindCell(false, heroId);
    return cell ? RectOfPart(&cell->GetGameObject(), 0, CIRCLE_EXTRA_HEIGHT) : UIRect{};
}

UIRect UIBattleSetting::GetAssistHeroMaskRect() {
    const TeamHeroCell* cell = FindCell(true, 0);
    return cell ? RectOfPart(&cell->GetGameObject()) : UIRect{};
}

UIRect UIBattleSetting::GetAssistHeroCircleRect() {
    const TeamHeroCell* cell = FindCell(true, 0);
    return cell ? RectOfPart(&cell->GetGameObject(), 0, CIRCLE_EXTRA_HEIGHT) : UIRect{};
}

// Parks the action and asks whether to save. Only one action is held, so a new question replaces
// the one before.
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
    // Kept by the window itself when it waits for the save question, so it holds no owner.
    auto doSwitch = [this, d] {
        // The team id is read when the switch runs, not when the button was pressed, so the step
        // is taken from the team current at that moment.
        auto& logic = GameplayLogic::Instance();
        int32_t id = logic.teamId + d;
        // Ids run from 1 to TEAM_COUNT and wrap at both ends: one back from team 1 gives 0, which
        // becomes TEAM_COUNT, and one past the last becomes 1.
        if (id < 1) id = GameplayLogic::TEAM_COUNT;
        if (id > GameplayLogic::TEAM_COUNT) id = 1;
        logic.ChangeTeam(id);
        UpdateHeroList();
    };
    if (Logic().TeamChanged())
        AskForSave(doSwitch);
    else
        doSwitch();
}

// Checks the length and then emptiness, and sends the name only if both pass. Length is counted in
// the units of GetStringLetterLength rather than in bytes.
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
    // The window and the text are parameters, so the coroutine's frame owns both while it waits.
    // The window can still be closed in that time, so its state is checked before the label is
    // touched.
    auto body = [](std::shared_ptr<UIBattleSetting> window, std::string text) -> engine::Task<void> {
        // A refused name leaves the label and the popup as they are (the error has been shown).
        if (!co_await GameplayLogic::Instance().EditName(text) || window->Closed() || !window->Ctrl()) co_return;
        window->ShowTeamName(text);
        window->ClosePopup();
    };
    body(self, name).Forget();
}

void UIBattleSetting::OnStartBattle() {
    auto& logic = Logic();
    // The setup shows over the battle while it loads; a start then has no scene to go to.
    if (logic.BattleLoading()) return;
    GuideEvent("UIBattleSetting,StartBattle");
    // The reminder comes up only outside the guide, in a mode with an assist, when the team has
    // none and today's reminder has not been silenced. The battle then starts from its OK
    // callback; cancelling it leaves the player in the setup.
    if (!InGuide() && logic.IsAssist() && logic.editingTeam && !logic.editingTeam->assistHero &&
        UINoAssistConfirm::IsDue()) {
        auto param = std::make_shared<UINoAssistConfirmParam>();
        param->okFunc = [] { GameplayLogic::Instance().StartGameplay().Forget(); };
        UIManager::Instance().OpenUI<UINoAssistConfirm>(param);
        return;
    }
    logic.StartGameplay().Forget();
}

}  // namespace game
