/*
 * Runs the main screen: its buttons, tabs, badges and the player, quest and shop information on
 * it. The Refresh methods copy state from the ports and the player into the view, once on load and
 * again when the matching event fires. MainLogic holds the current tab's state outside the window,
 * so a newly loaded window can return to it. A tab press goes through OnTabSelected to
 * SetMainState, which leaves the old state before entering the new one. On load the stored state
 * is entered directly, and the tab listener is bound only after that.
 */
#include "game/ui/UIMain.h"

#include <utility>
#include <vector>

#include "engine/core/Tasks.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RichText.h"
#include "game/config/ConstFunctionality.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstStore.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropDraw.h"
#include "game/config/PropHero.h"
#include "game/config/PropPlayerLevel.h"
#include "game/config/PropQuest.h"
#include "game/core/Game.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TimeUtils.h"
#include "game/player/Player.h"
#include "game/player/RewardLogic.h"
#include "game/session/HomeBasePort.h"
#include "game/ui/CampaignProgressPort.h"
#include "game/ui/DevConsolePort.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/GuidePort.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/QuestLinePort.h"
#include "game/ui/ShopPort.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// RefreshSevenDays hides its button once this many rewards have been received.
constexpr int32_t kSevenDays = 7;
// Above this level the side-quest list shows without commissions.
constexpr int32_t kQuestListLevel = 4;
constexpr std::string_view kQuestHintAnimation = "animation";

engine::Preferences& Preferences() { return engine::Preferences::Of(engine::Engine::Get()); }

// Opens a window by its name, so the window's class need not be known here.
void Open(std::string_view window) { UIManager::Instance().OpenUI(window); }

// A null object is ignored, which lets EnterState pass the background even when there is no view.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void Show(engine::Component* component, bool shown) {
    if (component) component->GetGameObject().SetActive(shown);
}

// The holder can be any component, such as a button; the picture goes to the Image on the same
// object. Without such an Image nothing is loaded.
void LoadInto(engine::Component* holder, std::string path) {
    if (!holder) return;
    if (auto* image = holder->GetGameObject().GetComponent<engine::Image>())
        ResourceUtils::LoadImage(std::move(path), std::vector<engine::Image*>{image}).Forget();
}

bool IsUnlock(int32_t functionality) { return ExploreModesPort::Get().IsUnlock(functionality); }

engine::Task<void> CheckGuideNextFrame() {
    // The wait lets OnLoadSuccess finish first, including binding the tab listener, before a guide
    // may act on the window.
    co_await engine::NextFrame();
    GuidePort::Get().CheckGuide(false);
}

// After each completion of the hint, a pause, then the hint once more while it still exists.
engine::Task<void> ReplayQuestHint(engine::Ref<engine::SkeletonGraphic> hint) {
    // The token ties the pause to the hint's lifetime. If the hint is already gone, an empty token
    // is used and the check after the pause ends the replay.
    co_await engine::Delay(UIMain::QUEST_HINT_PAUSE_MS, hint ? hint->LifetimeToken() : engine::CancelToken{});
    // Played without looping: each end calls the completion listener set in PlayQuestHint, which
    // starts this function again. That is what puts a pause between the repeats.
    if (engine::SkeletonGraphic* live = hint.Get())
        if (auto* state = live->State()) state->SetAnimation(0, kQuestHintAnimation, false);
}
}  // namespace

void UIMainCtrl::Bind(ViewBinder& b) {
    // Bound in the order a view built from this declaration lays them out: what the player
    // reads first.
    b(textName, "textName");
    b(textLevel, "textLevel");
    b(textExp, "textExp");
    b(imageHead, "imageHead");
    b(imageExpBar, "imageExpBar");
    b(textQuestName, "textQuestName");
    b(textChallengeStageName, "textChallengeStageName");
    b(buttonQuest, "buttonQuest");
    b(buttonQuestGo, "buttonQuestGo");
    b(buttonQuestComplete, "buttonQuestComplete");
    b(buttonMap, "buttonMap");
    b(buttonFriend, "buttonFriend");
    b(buttonDraw, "buttonDraw");
    b(buttonMail, "buttonMail");
    b(buttonQuestList, "buttonQuestList");
    b(buttonDebug, "buttonDebug");
    b(buttonHead, "buttonHead");
    b(buttonSideFold, "buttonSideFold");
    b(buttonSideExpand, "buttonSideExpand");
    b(buttonChallenge, "buttonChallenge");
    b(buttonStore, "buttonStore");
    b(buttonBattlePass, "buttonBattlePass");
    b(buttonActivity, "buttonActivity");
    b(buttonFirstPay, "buttonFirstPay");
    b(buttonSevenDays, "buttonSevenDays");
    b(buttonWonderland, "buttonWonderland");
    b(buttonHero, "buttonHero");
    b(buttonHome, "buttonHome");
    b(buttonExplore, "buttonExplore");
    b(buttons, "buttons");
    b(buttons2, "buttons2");
    b(tabState, "tabState");
    b(mainQuestState, "mainQuestState");
    b(questObject, "questObject");
    b(mainLayer, "mainLayer");
    b(background, "background");
    b(coinPos, "coinPos");
    b(goldPos, "goldPos");
    b(headPos, "headPos");
    b(tabGroup, "tabGroup");
    b(uiChat, "uiChat");
    b(chatObj, "chatObj");
    b(redDotWonderland, "redDotWonderland");
    b(redDotHero, "redDotHero");
    b(redDotExplore, "redDotExplore");
    b(redDotFriend, "redDotFriend");
    b(redDotPlot, "redDotPlot");
    b(redDotPlayerSetting, "redDotPlayerSetting");
    b(redDotChallenge, "redDotChallenge");
    b(redDotMail, "redDotMail");
    b(redDotStore, "redDotStore");
    b(redDotQuestList, "redDotQuestList");
    b(redDotHome, "redDotHome");
    b(redDotBattlePass, "redDotBattlePass");
    b(redDotDraw, "redDotDraw");
    b(redDotFirstPay, "redDotFirstPay");
    b(redDotSevenDays, "redDotSevenDays");
    b(battlePassState, "battlePassState");
    b(heroFigure, "heroFigure");
    b(sideState, "sideState");
    b(challengeDifficultyState, "challengeDifficultyState");
    b(loopQuestAni, "loopQuestAni");
}

void UIMain::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIMainCtrl& view = *ctrl;
    uiChat = ChatPanelPort::Get().CreateChatPanel(*view.uiChat);

    view.buttonMap->onClick.Add([] {
        // Reset before the window is opened, so the map does not start with a chapter left from an
        // earlier visit.
        CampaignProgressPort::Get().SetLastChapter(0);
        Open("UIMap");
    });
    view.buttonQuest->onClick.Add([] { Open("UIMainQuest"); });
    view.buttonQuestGo->onClick.Add([this] { OnQuestGoClick(); });
    view.buttonQuestComplete->onClick.Add([this] { OnQuestCompleteClick(); });
    view.buttonDraw->onClick.Add([] { Open("UIDraw"); });
    view.buttonFriend->onClick.Add([] { Open("UIFriend"); });
    // Side state 0 is expanded and 1 is folded; GetMaskRect relies on the same numbers.
    view.buttonSideExpand->onClick.Add([this] { SetSide(0); });
    view.buttonSideFold->onClick.Add([this] { SetSide(1); });
    view.buttonStore->onClick.Add([] { Open("UIStore"); });
    view.buttonMail->onClick.Add([] { Open("UIMailList"); });
    view.buttonQuestList->onClick.Add([] { Open("UIQuestList"); });
    // Leads to the same window as the draw button; only the button's picture and visibility depend
    // on the activity.
    view.buttonActivity->onClick.Add([] { Open("UIDraw"); });
    view.buttonBattlePass->onClick.Add([] {
        // Asked again at the press, because the pass may have ended since the button was last
        // refreshed.
        if (ShopPort::Get().BattlePassId() != 0) Open("UIBattlePass");
    });
    view.buttonFirstPay->onClick.Add([] { Open("UIFirstPay"); });
    view.buttonSevenDays->onClick.Add([] { Open("UISevenDays"); });

    const std::pair<RedDot*, const char*> badges[] = {
        {view.redDotHome, "Home"},
        {view.redDotQuestList, "Home/QuestList"},
        {view.redDotHero, "Hero"},
        {view.redDotExplore, "Explore"},
        {view.redDotWonderland, "Wonderland"},
        {view.redDotFriend, "Friend"},
        {view.redDotPlayerSetting, "PlayerSetting"},
        {view.redDotPlot, "Home/Plot"},
        {view.redDotChallenge, "Challenge"},
        {view.redDotMail, "Mail"},
        {view.redDotStore, "Store"},
        {view.redDotBattlePass, "Home/BattlePass"},
        {view.redDotFirstPay, "Home/FirstPay"},
        {view.redDotSevenDays, "Home/SevenDays"},
        {view.redDotDraw, "Home/Draw"},
    };
    // The table is needed only during this loop; each badge is bound to the red dot found under
    // its path.
    for (const auto& [badge, path] : badges) badge->Bind(RedDotRoot::Instance().Path(path));

    // The events subscribed below report later changes only, so the current values are filled in
    // here by hand.
    RefreshQuest();
    RefreshDraw();
    RefreshBattlePass();
    RefreshFirstPay();
    RefreshSevenDays();
    RefreshQuestList();

    view.buttonDebug->onClick.Add([this] { OnDebugClick(); });
    view.buttonHead->onClick.Add([] { Open("UIPlayerSetting"); });
    view.buttonChallenge->onClick.Add([] { Open("UIChallenge"); });

    // The player's level decides whether the quest list button shows, and features may unlock as
    // the player changes, so these are refreshed along with the player's own data.
    view.Subscribe(Events::OnPlayerChanged, [this] {
        RefreshPlayer();
        RefreshFeatures();
        RefreshQuestList();
    });
    view.Subscribe(Events::OnQuestChanged, [this] { RefreshQuest(); });
    // A commission offered while the player plays opens the quest list there and then.
    view.Subscribe(Events::OnCommissionChanged, [this] { RefreshQuestList(); });
    view.Subscribe(Events::OnNewChat, [this] {
        if (uiChat) uiChat->OnNewChat();
    });
    view.Subscribe(Events::OnChallengeStageChanged, [this] { RefreshChallengeStage(); });
    view.Subscribe(Events::OnDrawChanged, [this] { RefreshDraw(); });
    view.Subscribe(Events::OnBattlePassChanged, [this] { RefreshBattlePass(); });
    view.Subscribe(Events::OnPayChanged, [this] { RefreshFirstPay(); });
    view.Subscribe(Events::OnActivityChanged, [this] { RefreshSevenDays(); });

    RefreshPlayer();
    RefreshChallengeStage();
    RefreshFeatures();

    // The stored state is shown without a change: the tab listener is bound further down.
    const int32_t state = MainLogic::Instance().mainState;
    view.tabState->SetCurrentState(state);
    view.tabGroup->SetSelectedIndex(state);
    // Called directly because SetMainState returns early when the state equals the stored one, and
    // the tab's window would then not open.
    EnterState(state);

    RewardLogic::Instance().ContinueOpenRewardUI();
    QuestLinePort::Get().CheckShowQuestComplete();

    // Set on the view directly; SetSide would also write the value just read back to the
    // preferences. Without a stored value the side buttons are expanded.
    view.sideState->SetCurrentState(Preferences().GetInt(SIDE_STATE_KEY, 0));

    ShopPort& shop = ShopPort::Get();
    // Opens by itself only when no guide is running, it has not been opened this way yet and a
    // reward is waiting. The mark set right after keeps the next load from opening it again.
    if (!GuidePort::Get().HasActivedGuide() && !shop.SevenDaysOpened() && shop.HasUnreceiveSevenDaysReward()) {
        Open("UISevenDays");
        shop.MarkSevenDaysOpened();
    }

    if (MainLogic::Instance().wouldCheckGuide) {
        // Cleared before the task starts, so one request leads to one check even if the window is
        // loaded again.
        MainLogic::Instance().wouldCheckGuide = false;
        CheckGuideNextFrame().Forget();
    }

    view.tabGroup->onSelectedChanged.Add([this](int32_t index) { OnTabSelected(index); });
    PlayQuestHint();
    // From here on the player opens windows: their templates are read in the frames' spare time.
    UIManager::Instance().PrepareWindowsAhead();
}

void UIMain::SetMainState(int32_t state) {
    auto& logic = MainLogic::Instance();
    // Without this check, choosing the current tab again would close its window and reopen it.
    if (state == logic.mainState) return;
    // Leaving comes first: LeaveState turns the background on and EnterState may turn it off
    // again. In the other order the wonderland and home states would end up with the background
    // showing.
    LeaveState(logic.mainState);
    logic.mainState = state;
    if (ctrl) ctrl->tabState->SetCurrentState(state);
    EnterState(state);
}

void UIMain::SetTabState(int32_t state) {
    // Moves the tab group only; the state itself changes through the tab listener, as with a press
    // by the player.
    if (ctrl) ctrl->tabGroup->SetSelectedIndex(state);
}

void UIMain::EnterState(int32_t state) {
    engine::GameObject* background = ctrl ? ctrl->background : nullptr;
    switch (state) {
        case MainLogic::STATE_WONDERLAND:
            Show(background, false);
            // Not awaited, so the window below opens without waiting for the scene.
            HomeBasePort::Get().OpenScene().Forget();
            Open("UIWonderland");
            break;
        case MainLogic::STATE_HERO:
            Open("UIHeroList");
            break;
        case MainLogic::STATE_HOME:
            // Home opens no window of its own: it is this screen with the background hidden.
            Show(background, false);
            break;
        case MainLogic::STATE_BAG:
            Open("UIBag");
            break;
        case MainLogic::STATE_EXPLORE:
            Open("UIExplore");
            break;
        default:
            break;
    }
}

void UIMain::LeaveState(int32_t state) {
    auto& manager = UIManager::Instance();
    switch (state) {
        case MainLogic::STATE_WONDERLAND:
            // The counterpart of the scene opened in EnterState; the other states have only a
            // window to close.
            Game::Instance().Close();
            manager.CloseUI("UIWonderland");
            break;
        case MainLogic::STATE_HERO:
            manager.CloseUI("UIHeroList");
            break;
        case MainLogic::STATE_BAG:
            manager.CloseUI("UIBag");
            break;
        case MainLogic::STATE_EXPLORE:
            manager.CloseUI("UIExplore");
            break;
        default:
            break;
    }
    // Done for each state, even those that never hid the background. From wonderland to the hero
    // list it stays on; from wonderland to home EnterState hides it again.
    if (ctrl) Show(ctrl->background, true);
}

void UIMain::OnTabSelected(int32_t index) {
    SetMainState(index);
    // Only the home tab reports a guide step. The state has already changed by then, so the guide
    // is checked against the home screen.
    if (index != MainLogic::STATE_HOME) return;
    GuidePort::Get().CheckNextStep(ConstGuide::NEXT_STEP_UI_STATE, "UIMain,Home");
    GuidePort::Get().CheckGuide(false);
}

void UIMain::OnDebugClick() {
    if (!DevConsolePort::Get().Enabled()) return;
    const int64_t now = TimeUtils::GetTimeStamp();
    // The interval is measured from the first press of a series, not from the previous one. A
    // press that comes later than DEBUG_SERIES_MS starts a new series and counts as its first.
    if (now - debugButtonTime > DEBUG_SERIES_MS) {
        debugButtonTime = now;
        debugClickCount = 1;
        return;
    }
    // The comparison is strict, so the window opens on press number DEBUG_PRESSES + 1 of a series.
    // The start time is kept, so further presses within the interval count from zero again.
    if (++debugClickCount > DEBUG_PRESSES) {
        debugClickCount = 0;
        Open("UIDebug");
    }
}

void UIMain::SetSide(int32_t state) {
    if (ctrl) ctrl->sideState->SetCurrentState(state);
    // Stored even when there is no view, so the next load of the window picks it up.
    Preferences().SetInt(SIDE_STATE_KEY, state);
}

void UIMain::PlayQuestHint() {
    engine::SkeletonGraphic* hint = ctrl->loopQuestAni;
    auto* state = hint->State();
    // Without an animation state there is nothing to play, and no listener is added.
    if (!state) return;
    // The listener can outlive the hint, so it holds a Ref that can be tested instead of the raw
    // pointer.
    engine::Ref<engine::SkeletonGraphic> ref(hint);
    state->onComplete.Add([ref](const engine::TrackEntry&) { ReplayQuestHint(ref).Forget(); });
    // Started after the listener is added, so the first completion is already noticed and begins
    // the repeats.
    state->SetAnimation(0, kQuestHintAnimation, false);
}

void UIMain::OnQuestGoClick() { QuestLinePort::Get().QuestGoTo(); }

void UIMain::OnQuestCompleteClick() {
    auto& quests = QuestLinePort::Get();
    // The quest is looked up at the press, as it may have changed since the button was drawn; with
    // no main quest the press does nothing.
    if (auto quest = quests.MainQuest()) quests.CompleteQuest(quest->questId);
}

void UIMain::RefreshQuest() {
    auto quest = QuestLinePort::Get().MainQuest();
    if (!quest) {
        Show(ctrl->questObject, false);
        return;
    }
    const PropQuest* row = PropQuest::Get(quest->questId);
    // A quest missing from the table still shows with its state, only without a name.
    ctrl->textQuestName->SetText(row ? row->name : std::string());
    Show(ctrl->questObject, true);
    ctrl->mainQuestState->SetCurrentState(quest->state);
}

void UIMain::RefreshDraw() {
    const int32_t pool = ShopPort::Get().ActivityDrawPool();
    // Pool 0 means no activity is running. A pool missing from the table is treated the same way:
    // the activity button hides and the draw button gets the default picture.
    const PropDraw* draw = pool != 0 ? PropDraw::Get(pool) : nullptr;
    if (draw) {
        Show(ctrl->buttonActivity, true);
        LoadInto(ctrl->buttonActivity, std::string(Paths::CHARACTER_ACTIVITY_ROOT) + draw->banner);
        // The same banner name is used under two roots, so each activity needs a picture in both
        // folders.
        LoadInto(ctrl->buttonDraw, std::string(Paths::CHARACTER_SUMMON_ROOT) + draw->banner);
    } else {
        Show(ctrl->buttonActivity, false);
        LoadInto(ctrl->buttonDraw, std::string(Paths::CHARACTER_SUMMON_ROOT) + "default.png");
    }
}

void UIMain::RefreshBattlePass() {
    ShopPort& shop = ShopPort::Get();
    const bool shown =
        shop.BattlePassId() != 0 && IsUnlock(ConstFunctionality::FUNC_BATTLE_PASS);
    Show(ctrl->buttonBattlePass, shown);
    if (shown) ctrl->battlePassState->SetCurrentState(shop.BattlePassPaid() ? 1 : 0);
}

void UIMain::RefreshFirstPay() {
    const int32_t state = ShopPort::Get().FirstPayState();
    Show(ctrl->buttonFirstPay, state != ConstStore::FIRST_PAY_RECEIVED);
}

void UIMain::RefreshSevenDays() {
    // With 6 rewards received the button still shows; with 7 it is gone.
    Show(ctrl->buttonSevenDays, ShopPort::Get().SevenDaysReceivedCount() < kSevenDays);
}

void UIMain::RefreshQuestList() {
    const Player* player = Player::Me();
    // Either condition is enough. Without commissions the button first appears at level 5, and
    // while there is no player only commissions count.
    const bool shown = CampaignProgressPort::Get().HasCommissionStates() ||
                       (player && player->level > kQuestListLevel);
    Show(ctrl->buttonQuestList, shown);
}

void UIMain::RefreshPlayer() {
    const Player* player = Player::Me();
    if (!player) return;
    ctrl->textLevel->SetText(std::to_string(player->level));
    const PropPlayerLevel* level = PropPlayerLevel::Get(player->level);
    // A level without a row needs 0 experience: the text then ends in "/0" and the bar stays
    // empty, which also avoids dividing by zero. With 150 of 600 the bar is filled to 0.25.
    const int32_t needed = level ? level->exp : 0;
    ctrl->textExp->SetText(std::to_string(player->exp) + "/" + std::to_string(needed));
    ctrl->imageExpBar->SetFillAmount(needed == 0 ? 0.0f : static_cast<float>(player->exp) / static_cast<float>(needed));
    // Chosen by the player: shown as written, never as markup.
    ctrl->textName->SetText(engine::EscapeRichText(player->name));
    // An avatar missing from the table leaves the current picture in place.
    if (const PropHero* avatar = PropHero::Get(player->avatar))
        ResourceUtils::LoadImage(std::string(Paths::CHARACTER_HEAD_ROOT) + avatar->head,
                                 std::vector<engine::Image*>{ctrl->imageHead})
            .Forget();
    HeroWindowsPort::Get().ShowHeroFigure(*ctrl->heroFigure, player->homeHeroId);
}

void UIMain::RefreshChallengeStage() {
    const int32_t stage = CampaignProgressPort::Get().CurrentChallengeStage();
    const PropChallengeStage* row = PropChallengeStage::Get(stage);
    // An unknown stage leaves the name and difficulty shown before.
    if (!row) return;
    ctrl->textChallengeStageName->SetText(row->name);
    // Difficulties count from 1 and states from 0, so difficulty 1 selects state 0.
    ctrl->challengeDifficultyState->SetCurrentState(row->difficulty - 1);
}

void UIMain::RefreshFeatures() {
    Show(ctrl->chatObj, IsUnlock(ConstFunctionality::FUNC_CHAT));
    RefreshBattlePass();
}

// Finds the screen area of a part by name. An unknown name, or a call while there is no view,
// gives a default rectangle.
UIRect UIMain::GetMaskRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Quest") return RectOfPart(&ctrl->buttonQuest->GetGameObject());
    if (partName == "Plot") return RectOfPart(&ctrl->buttonMap->GetGameObject(), -50, -50);
    if (partName == "Wonderland") return RectOfPart(ctrl->buttonWonderland);
    if (partName == "Hero") return RectOfPart(ctrl->buttonHero);
    if (partName == "Home") return RectOfPart(ctrl->buttonHome);
    if (partName == "Explore") return RectOfPart(ctrl->buttonExplore);
    if (partName == "Challenge") return RectOfPart(&ctrl->buttonChallenge->GetGameObject());
    if (partName == "Draw") {
        // Among the side buttons, which the player may have folded away.
        if (ctrl->sideState && ctrl->sideState->CurrentState() != 0) SetSide(0);
        // Measured after the side has been expanded, so the button is in its visible place.
        // SetSide also stores the expanded state, so it stays expanded on the next load.
        return RectOfPart(&ctrl->buttonDraw->GetGameObject());
    }
    return {};
}

UIRect UIMain::GetCircleRect(const std::string& partName) {
    if (!ctrl) return {};
    if (partName == "Quest") return RectOfPart(&ctrl->buttonQuest->GetGameObject(), 0, 50);
    if (partName == "Challenge") return RectOfPart(&ctrl->buttonChallenge->GetGameObject(), -50, 50);
    // Only the two parts above have offsets of their own here. The others share the mask's
    // rectangle, and asking for "Draw" expands the side buttons here too.
    return GetMaskRect(partName);
}

}  // namespace game
