/*
 * Runs three windows around the assist: picking an assist player for the team being edited,
 * choosing the player's own hero to offer to others, and confirming a battle without an assist.
 * The picker filters HeroLogic's assistList into its own list, and a click hands the entry to
 * GameplayLogic and closes the window. The hero choice keeps a trial uid that each click changes
 * and redraws; OK sends it to the server, and the player's record changes after a successful
 * reply. The confirmation runs the callback from its parameter on OK, and can store a time stamp
 * that IsDue later compares with the current game day.
 */
#include "game/battleflow/UIAssist.h"

#include <charconv>
#include <string>
#include <utility>

#include "CmdPlayer.pb.h"
#include "engine/core/Engine.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Preferences.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/HeroSorter.h"
#include "game/net/NetManager.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"

namespace game {

namespace {
int32_t Selected(const StateButtonGroup* group) { return group ? group->SelectedIndex() : 0; }

// Index 0 of a filter group (or no selection yet) means all.
bool Passes(const StateButtonGroup* group, int32_t value) {
    // Filter indexes and config values share one numbering from 1, so index 2 lets through rows
    // whose value is 2. A missing group counts as index 0 and filters nothing.
    const int32_t selected = Selected(group);
    return selected <= 0 || selected == value;
}

engine::Preferences* Prefs() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &engine::Preferences::Of(*e) : nullptr;
}
}  // namespace

// ---- UIAssist ----------------------------------------------------------------------------------

void UIAssistCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(assistPlayerList, "assistPlayerList");
    b(elementGroup, "elementGroup");
    b(posGroup, "posGroup");
    b(usageGroup, "usageGroup");
}

void UIAssist::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->assistPlayerList->OnCellClicked([this](int32_t index) { OnChoose(index); });
    for (StateButtonGroup* group : {ctrl->elementGroup, ctrl->posGroup, ctrl->usageGroup}) {
        // The index is reset before the listener is added, so this reset cannot call BuildList
        // through it while selectedAssistPlayer is still unset.
        group->SetSelectedIndex(0);  // all, shown as chosen
        group->onSelectedChanged.Add([this](int32_t) { BuildList(); });
    }
    const auto& team = GameplayLogic::Instance().editingTeam;
    // BuildList compares entries with this id, so it must be set first. It stays 0 when no team is
    // being edited.
    selectedAssistPlayer = team ? team->assistPlayerId : 0;
    BuildList();
}

// Rebuilds the shown list from the offered players and the three filters, then marks and scrolls
// to the team's current assist. A filter change runs it again from the start, so the selected
// index is worked out afresh each time.
void UIAssist::BuildList() {
    if (!ctrl) return;
    assistPlayerList.clear();
    int32_t selected = -1;
    for (const auto& player : HeroLogic::Instance().assistList) {
        if (!player || !player->assistHero) continue;
        const PropHero* row = PropHero::Get(player->assistHero->heroId);
        // Without a config row there is no element, position or usage to filter by, so the player
        // is left out.
        if (!row) continue;
        if (!Passes(ctrl->elementGroup, row->element) || !Passes(ctrl->posGroup, row->position) ||
            !Passes(ctrl->usageGroup, row->usage))
            continue;
        // The size before the push is the index this player is about to get in the filtered list:
        // if two players have passed so far, it is 2. If the current assist is filtered out,
        // selected stays -1 and the list does not jump.
        if (player->playerId == selectedAssistPlayer) selected = static_cast<int32_t>(assistPlayerList.size());
        assistPlayerList.push_back(player);
    }
    ctrl->assistPlayerList->UpdateContents(assistPlayerList);
    ctrl->assistPlayerList->UpdateSelection(selected);
    if (selected >= 0) ctrl->assistPlayerList->JumpTo(selected, Alignment::Middle);
}

namespace {
// Looks among the list's child cells for an active one with Index 0. It returns null when there is
// no such cell, which the two rect methods turn into an empty rect.
const AssistPlayerCell* FirstCell(const UIAssistCtrl* ctrl) {
    if (!ctrl || !ctrl->assistPlayerList) return nullptr;
    for (const AssistPlayerCell* cell : ctrl->assistPlayerList->GetGameObject().GetComponentsInChildren<AssistPlayerCell>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index == 0) return cell;
    return nullptr;
}
}  // namespace

UIRect UIAssist::GetFisrtCellMaskRect() {
    const AssistPlayerCell* cell = FirstCell(Ctrl());
    return cell ? RectOfPart(&cell->GetGameObject()) : UIRect{};
}

UIRect UIAssist::GetFisrtCellCircleRect() {
    const AssistPlayerCell* cell = FirstCell(Ctrl());
    return cell ? RectOfPart(&cell->GetGameObject(), 0, UIBattleSetting::CIRCLE_EXTRA_HEIGHT) : UIRect{};
}

void UIAssist::OnChoose(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(assistPlayerList.size())) return;
    // The index counts in the filtered list last given to the grid, not in HeroLogic's assistList.
    // Copying the pointer keeps the entry alive even if the list is rebuilt during the calls
    // below.
    auto player = assistPlayerList[static_cast<size_t>(index)];
    auto& logic = GameplayLogic::Instance();
    logic.lastFriendPoint = AssistPlayerCell::FriendPointOf(player->playerId,
                                                            BattleFlowNeighboursPort::Get().IsFriend(player->playerId),
                                                            BattleFlowNeighboursPort::Get().TakeGiftTimes());
    // Choosing the current assist again clears it. selectedAssistPlayer is not updated here,
    // because the window closes and the next opening reads it from the team.
    if (player->playerId == selectedAssistPlayer)
        logic.ChangeAssistHero(nullptr);
    else
        logic.ChangeAssistHero(player);
    Close();
}

// ---- UIAssistSetting ------------------------------------------------------------------------------

void UIAssistSettingCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(buttonClose, "buttonClose");
    b(heroList, "heroList");
    b(buttonOK, "buttonOK");
    b(buttonCancel, "buttonCancel");
    b(imageAssistHead, "imageAssistHead");
    b(textAssistName, "textAssistName");
    b(textAssistLevel, "textAssistLevel");
    b(textAssistRank, "textAssistRank");
    b(assistState, "assistState");
    b(assistElementState, "assistElementState");
}

void UIAssistSetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    for (engine::Button* button : {ctrl->buttonBack, ctrl->buttonClose, ctrl->buttonCancel})
        button->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { Save().Forget(); });
    // A click changes the trial hero and redraws; nothing is sent until OK. The index refers to
    // heroList in its sorted order, as Draw passed it to the grid.
    ctrl->heroList->OnCellClicked([this](int32_t index) {
        if (index < 0 || index >= static_cast<int32_t>(heroList.size()) || !heroList[static_cast<size_t>(index)]->hero) return;
        tryingAssistUid = heroList[static_cast<size_t>(index)]->hero->heroUid;
        Draw();
    });
    const Player* me = Player::Me();
    tryingAssistUid = me ? me->assistHeroUid : 0;
    Draw();
}

// Rebuilds the sorted grid, then the panel of the hero being tried. With uid 0, or a uid that no
// owned hero has, the panel goes to state 0 and its texts are not filled.
void UIAssistSetting::Draw() {
    if (!ctrl) return;
    heroList.clear();
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes()) {
        for (const auto& [uid, hero] : *heroes) {
            if (!hero) continue;
            auto item = std::make_shared<HeroItemData>(hero);
            item->UpdateSort();
            heroList.push_back(std::move(item));
        }
    }
    HeroItemSorter::SortByType(heroList, HeroSortType::SORT_BY_SCORE);
    ctrl->heroList->UpdateContents(heroList);
    const Hero* trying = tryingAssistUid ? HeroDataManager::Instance().FindHero(tryingAssistUid) : nullptr;
    ctrl->assistState->SetCurrentState(trying ? 1 : 0);
    if (!trying) return;
    if (const PropHero* row = PropHero::Get(trying->heroId)) {
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + row->head,
                                 std::vector<engine::Image*>{ctrl->imageAssistHead})
            .Forget();
        ctrl->textAssistName->SetText(row->name);
        // Elements count from 1 and states from 0, so element 3 shows state 2.
        ctrl->assistElementState->SetCurrentState(row->element - 1);
    }
    ctrl->textAssistLevel->SetText(TextUtils::GetText(ConstText::TEXT_PLAYER_LEVEL, std::to_string(trying->level)));
    ctrl->textAssistRank->SetText(HeroLogic::GetRankString(trying->rankLv));
}

// Sends the trial hero to the server and applies it locally after a zero result code. Any other
// code leaves the record as it was and the window open, so the player can press OK again.
engine::Task<void> UIAssistSetting::Save() {
    if (tryingAssistUid == 0 || saving) co_return;
    saving = true;
    // Holds the window across the await. Locals are destroyed in reverse order, so the guard below
    // clears saving before this reference is released.
    auto keep = shared_from_this();
    engine::ScopeExit done{[this] { saving = false; }};
    // The uid is fixed before the await, since a click during the request can change
    // tryingAssistUid; the record must get the uid that was sent.
    const int64_t uid = tryingAssistUid;
    Proto::CmdChangeAssistHeroReqMsg req;
    req.set_assistherouid(uid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangeAssistHeroRspMsg>(
        CmdCode::ChangeAssistHero, req);
    if (result.resultCode != 0) co_return;
    // The record is written before the event fires, so listeners that read it see the new hero.
    if (Player* me = Player::Me()) me->assistHeroUid = uid;
    Events::OnPlayerChanged.Fire();
    Close();
}

// ---- UINoAssistConfirm ---------------------------------------------------------------------------

void UINoAssistConfirmCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonOK, "buttonOK");
    b(buttonCheckNoToday, "buttonCheckNoToday");
}

void UINoAssistConfirm::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonCheckNoToday->toggle = true;
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonCancel->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOK(); });
}

// Stores the time stamp if the box is ticked, then closes and runs the callback. Closing or
// cancelling the window does neither.
void UINoAssistConfirm::OnOK() {
    if (ctrl && ctrl->buttonCheckNoToday->Selected())
        if (engine::Preferences* prefs = Prefs()) prefs->SetString(PREV_ASSIST_KEY, std::to_string(TimeUtils::GetTimeStamp()));
    std::function<void()> ok;
    // The callback is copied to a local, so calling it after Close does not depend on the window
    // or its parameter still existing.
    if (auto* param = Param<UINoAssistConfirmParam>()) ok = param->okFunc;
    Close();
    if (ok) ok();
}

bool UINoAssistConfirm::IsDue() {
    int64_t previous = 0;
    if (engine::Preferences* prefs = Prefs()) {
        const std::string text = prefs->GetString(PREV_ASSIST_KEY, "0");
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), previous);
        // The whole text must be a number that fits: "12x" parses as 12 but stops at the x, so it
        // is reset to 0.
        if (ec != std::errc{} || ptr != text.data() + text.size()) previous = 0;
    }
    return !TimeUtils::IsSameDayWithDelta(previous, TimeUtils::GetTimeStamp());
}

}  // namespace game
