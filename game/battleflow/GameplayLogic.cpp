/*
 * Drives a battle from team setup to exit and keeps the state the other battle code reads.
 * PrepareGameplay copies the stored team, loads assets and opens the scene; StartGameplay saves
 * the team and hands over to the start of the current mode; the ShowBattleEnd methods record a
 * result and open its window; the Quit and End methods tear the scene down and choose the next
 * screen. Nearly every choice hangs on battleType, so it must be set before loading and must
 * outlive the teardown. ClearData resets the account's state at logout.
 */
#include "game/battleflow/GameplayLogic.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Tasks.h"
#include "engine/platform/Preferences.h"
#include "game/battle/BattleAssets.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleModes.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstAudio.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstGuide.h"
#include "game/config/ConstText.h"
#include "game/config/PropComboReward.h"
#include "game/core/AudioManager.h"
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/hero/HeroDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// Null when no engine is current; the speed methods then work on playSpeed alone and store
// nothing.
engine::Preferences* Prefs() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &engine::Preferences::Of(*e) : nullptr;
}
UIManager& Windows() { return UIManager::Instance(); }
}  // namespace

GameplayLogic::GameplayLogic() = default;

// Listeners run inside this call, so whatever they may read, such as editingTeam, has to be in
// place before it.
void GameplayLogic::TeamChanged(bool value) {
    teamChanged = value;
    Events::OnTeamSaveStateChanged.Fire();
}

// The five switches are looked up from battleType on each call and nothing is cached, so an answer
// asked for before battleType is set belongs to the previous battle.
bool GameplayLogic::IsBattleFieldShowed() const { return BattleModes::IsBattleFieldShowed(battleType); }
bool GameplayLogic::HasTimeLimit() const { return BattleModes::HasTimeLimit(battleType); }
bool GameplayLogic::IsHintEnabled() const { return BattleModes::IsHintEnabled(battleType); }
bool GameplayLogic::IsAssist() const { return BattleModes::IsAssist(battleType); }
bool GameplayLogic::IsOperable() const { return BattleModes::IsOperable(battleType); }

Gameplay* GameplayLogic::Scene() { return Game::Instance().Get<Gameplay>(); }

// Null when no battle scene is open as well as when the scene has no field, so callers test one
// pointer for both cases.
BattleField* GameplayLogic::Field() {
    Gameplay* scene = Scene();
    return scene ? scene->battleField.Get() : nullptr;
}

// Edits go to the copy and the stored team stays as it was until a save. The id is taken over even
// when no such team is stored.
void GameplayLogic::CopyStoredTeam(int32_t id) {
    teamId = id;
    const HeroTeam* stored = HeroDataManager::Instance().FindTeam(id);
    if (stored) {
        editingTeam = stored->Copy();
    } else {
        // A team the server never sent starts empty under its id.
        editingTeam = std::make_shared<HeroTeam>();
        editingTeam->teamId = id;
    }
}

// ---- preparation -------------------------------------------------------------------------

void GameplayLogic::AddBoardLoaders(LoaderList& loaders) const {
    loaders.push_back(std::make_unique<BattleTemplateLoader>());
    // Bead pictures depend on the heroes owned, not just those in the team. Two owned heroes with
    // the same heroId put that id in the list twice; it is not filtered here.
    std::vector<int32_t> beadHeroes;
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
        for (const auto& [uid, hero] : *heroes)
            if (hero) beadHeroes.push_back(hero->heroId);
    BattleAssets::AddBoardLoaders(loaders, beadHeroes);
}

void GameplayLogic::AddBattleFieldLoaders(LoaderList& loaders) const { BattleAssets::AddBattleFieldLoaders(loaders); }

// Reads battleType, both for the battle field's assets and for the extra train combat window, so
// the type has to be set before the list is built.
void GameplayLogic::AddGameplayLoaders(LoaderList& loaders) const {
    AddBoardLoaders(loaders);
    if (IsBattleFieldShowed()) AddBattleFieldLoaders(loaders);
    Windows().AddUILoader<UIBattle>(loaders);
    if (battleType == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT) Windows().AddUILoader<UIBattleTrainCombat>(loaders);
}

// Null means the battle has already been left through LeaveUnopenedBattle, so a caller has nothing
// to undo and just returns. A failed load, a failed open and a failed Initialize all end that way.
engine::Task<Gameplay*> GameplayLogic::OpenBattleScene(LoaderList loaders) {
    if (!co_await LoadManager::Instance().Load(std::move(loaders))) {
        engine::LogWarning("battle {}: loading failed", battleType);
        LeaveUnopenedBattle();
        co_return nullptr;
    }
    bool opened = false;
    try {
        co_await Game::Instance().Open<Gameplay>();
        opened = true;
    } catch (const engine::OperationCanceled&) {
        // An abandoned open is not a failed one: without this clause the catch-all below would
        // swallow the cancellation and send the player to another screen.
        throw;
    } catch (...) {
        engine::LogException(std::current_exception(), "battle scene");
    }
    // The scene is asked for only after an open that succeeded; any other outcome takes the same
    // failure path as a refused Initialize.
    Gameplay* scene = opened ? Scene() : nullptr;
    if (!scene || !scene->Initialize()) {
        engine::LogWarning("battle {}: the battle scene did not open", battleType);
        LeaveUnopenedBattle();
        co_return nullptr;
    }
    co_return scene;
}

void GameplayLogic::LeaveUnopenedBattle() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    ClearGameplay();
    Windows().OpenUI<UIMain>();
    // ClearGameplay leaves battleType alone, so it still names the mode here. Challenge and guide
    // battles return to the main window only; the other modes get their own window on top of it.
    if (battleType != ConstGameplay::BATTLE_TYPE_CHALLENGE && battleType != ConstGameplay::BATTLE_TYPE_GUIDE)
        BattleFlowNeighboursPort::Get().OpenModeWindow(battleType);
    MessageUtils::ShowInfoText(ConstText::TEXT_GAMEPLAY_BATTLE_NOT_LOADED);
}

void GameplayLogic::ShowEditingTeam() {
    BattleField* field = Field();
    if (!field || !editingTeam) return;
    TeamDisplay display;
    display.heroes = editingTeam->heroes;
    if (editingTeam->assistHero) {
        const AssistHero& a = *editingTeam->assistHero;
        // The assist hero's values come from the team record itself, while the player's own heroes
        // are looked up by unique id in the callback below.
        display.assistHero = AssistHeroData{a.heroUid, a.heroId, a.level, a.maxHp, a.attack, a.defense, a.recovery, a.speed};
    }
    field->ShowTeam(display, battleType, [](int64_t heroUid) -> std::optional<TeamHero> {
        const Hero* hero = HeroDataManager::Instance().FindHero(heroUid);
        // A unique id that is no longer among the player's heroes yields no value instead of a
        // dereferenced null.
        if (!hero) return std::nullopt;
        return TeamHero{hero->heroId, hero->level, hero->rankLv};
    });
}

engine::Task<void> GameplayLogic::PrepareGameplay(int32_t type, int32_t param) {
    lastAssistPlayer.reset();
    lastFriendPoint = 0;
    battleParam = param;
    battleType = type;
    // The copy is made before TeamChanged fires, so listeners find the new battle's team and not
    // the one edited last.
    CopyStoredTeam(HeroDataManager::Instance().BattleTeamId());
    teamSettingType = 1;
    TeamChanged(false);
    gameStart = false;

    Windows().CloseAllUI();
    AudioManager::Instance().StopMusic();
    // The loading window shows the pipeline's progress until the battle scene stands.
    Windows().OpenUI<UILoading>();
    Windows().OpenUI<UIBattleSetting>();
    // Set before the first wait, so a press on start in the setup window, which is already open,
    // is turned away by StartGameplay.
    battleLoading = true;
    // A load that fails or is abandoned takes its loading window with it: nothing is left
    // covering the screen with no end.
    engine::ScopeExit loaded{[this] {
        battleLoading = false;
        Windows().CloseUI<UILoading>();
    }};

    LoaderList loaders;
    AddGameplayLoaders(loaders);
    Gameplay* scene = co_await OpenBattleScene(std::move(loaders));
    // OpenBattleScene has already moved the player elsewhere; the guard above still clears
    // battleLoading and the loading window.
    if (!scene) co_return;
    // Closed here so that the setup can be seen at once. The guard runs only when this coroutine
    // ends, after the wait for the setup window below, and battleLoading stays true until then.
    Windows().CloseUI<UILoading>();
    // The stands are arranged first; the board stays hidden during team setup.
    if (scene->board) scene->board->SetActive(false);
    ShowEditingTeam();
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_BATTLE);

    // The tutorial step is checked only if the setup window really loaded; if it did not, the step
    // is not reported.
    if (co_await Windows().WaitUntilLoaded<UIBattleSetting>())
        BattleWorldPort::Get().CheckNextStep(ConstGuide::NEXT_STEP_BATTLE_LOADED);
}

engine::Task<void> GameplayLogic::StartGameplay() {
    if (battleLoading) co_return;
    if (!editingTeam || editingTeam->heroOrder.empty()) {
        MessageUtils::ShowError(ERROR_EMPTY_TEAM);
        co_return;
    }
    // The start requests carry the team's id and not its members, so the server must have the
    // edited team before a start is sent. A failed save ends the start here.
    if (!co_await SaveTeam()) co_return;
    co_await StartGameplayGo();
}

// Covers the modes that start from a team setup. Form lessons and the combo challenge have start
// methods of their own, and for them, as for type 0, this does nothing.
engine::Task<void> GameplayLogic::StartGameplayGo() {
    switch (battleType) {
        case ConstGameplay::BATTLE_TYPE_CHALLENGE: co_await StartChallenge(); break;
        case ConstGameplay::BATTLE_TYPE_GUIDE: co_await StartGuide(); break;
        case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: co_await StartTrainCombat(); break;
        case ConstGameplay::BATTLE_TYPE_DUNGEON: co_await StartDungeon(); break;
        case ConstGameplay::BATTLE_TYPE_TRIAL: co_await StartTrial(); break;
        default: break;
    }
}

// Goes on in the scene that is already open, with the same battleType and battleParam fields and
// no team save. The old battle is cleaned up before the request is sent.
engine::Task<void> GameplayLogic::StartGameplayNext() {
    CleanUpScene();
    co_await StartGameplayGo();
}

void GameplayLogic::CleanUpScene() {
    if (Gameplay* scene = Scene()) scene->CleanUp();
}

// ---- play speed ----------------------------------------------------------------------------

void GameplayLogic::LoadPlaySpeed() {
    playSpeed = 2;
    engine::Preferences* prefs = Prefs();
    if (!prefs || !prefs->HasKey(PLAY_SPEED_KEY)) return;
    const int32_t stored = prefs->GetInt(PLAY_SPEED_KEY, 2);
    // A stored value outside 1 to 3 is ignored: with 5 in the preferences the speed stays 2, the
    // same as with no stored value.
    if (stored >= 1 && stored <= 3) playSpeed = stored;
}

// Cycles 1, 2, 3, 1 when speed 3 is unlocked, and 1, 2, 1 when it is not. The unlock is asked only
// on the step up from 2, so its message appears only there. The choice is saved before the open
// scene is told to apply it.
void GameplayLogic::ChangePlaySpeed() {
    if (playSpeed == 1)
        playSpeed = 2;
    else if (playSpeed == 2)
        playSpeed = BattleFlowNeighboursPort::Get().IsUnlockWithMessage(FUNC_PLAY_SPEED_3, 3) ? 3 : 1;
    else
        playSpeed = 1;
    if (engine::Preferences* prefs = Prefs()) {
        prefs->SetInt(PLAY_SPEED_KEY, playSpeed);
        prefs->Save();
    }
    if (Gameplay* scene = Scene()) scene->UpdatePlaySpeed();
}

void GameplayLogic::ResetPlaySpeed() {
    playSpeed = 2;
    if (engine::Preferences* prefs = Prefs()) {
        prefs->SetInt(PLAY_SPEED_KEY, playSpeed);
        prefs->Save();
    }
}

// ---- result hand-off ---------------------------------------------------------------------------

void GameplayLogic::ShowBattleEnd(int32_t result) {
    // Stored before the window opens, so the window can read the result while it sets itself up.
    // The four methods below keep the same order.
    gameplayResult = result;
    Windows().OpenUI<UIBattleEnd>();
}
void GameplayLogic::ShowBattleEndChallenge(int32_t result) {
    gameplayResult = result;
    Windows().OpenUI<UIBattleEndChallenge>();
}
void GameplayLogic::ShowBattleEndDungeon(int32_t result) {
    gameplayResult = result;
    Windows().OpenUI<UIBattleEndDungeon>();
}
void GameplayLogic::ShowBattleEndTrial(int32_t result) {
    gameplayResult = result;
    Windows().OpenUI<UIBattleEndTrial>();
}
void GameplayLogic::ShowBattleEndLesson(int32_t result) {
    gameplayResult = result;
    Windows().OpenUI<UIBattleEndLesson>();
}

// ---- leaving -------------------------------------------------------------------------------------

void GameplayLogic::ClearGameplay() {
    // The scene is cleaned up while it is still open, since Scene() is the way to reach it.
    // battleType and battleParam are kept on purpose: callers choose the next screen from them
    // afterwards.
    CleanUpScene();
    Game::Instance().Close();
    gameStart = false;
    Windows().CloseAllUI();
}

void GameplayLogic::QuitGameplay() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    ClearGameplay();
    if (battleType == ConstGameplay::BATTLE_TYPE_GUIDE) {
        // A guide battle goes back into the story, so neither the main window nor a mode window is
        // opened.
        BattleFlowNeighboursPort::Get().ContinuePlot();
        return;
    }
    Windows().OpenUI<UIMain>();
    if (battleType == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT || battleType == ConstGameplay::BATTLE_TYPE_DUNGEON ||
        battleType == ConstGameplay::BATTLE_TYPE_TRIAL)
        BattleFlowNeighboursPort::Get().OpenModeWindow(battleType);
}

void GameplayLogic::EndGameplay() {
    CleanUpScene();
    QuitGameplay();
}

// Ends on the main window whatever the mode: no mode window opens and a guide battle does not
// continue its story.
void GameplayLogic::QuitGameplaySimple() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    ClearGameplay();
    Windows().OpenUI<UIMain>();
}

void GameplayLogic::QuitGameplayLesson() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    ClearGameplay();
    Windows().OpenUI<UIMain>();
    BattleFlowNeighboursPort::Get().OpenModeWindow(ConstGameplay::BATTLE_TYPE_FORM_LESSON);
}

void GameplayLogic::QuitGameplayTrainCombat() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    ClearGameplay();
    Windows().OpenUI<UIMain>();
    BattleFlowNeighboursPort::Get().OpenModeWindow(ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT);
}

namespace {
void ShowBattleFieldObject(bool shown) {
    if (BattleField* field = GameplayLogic::Field()) field->GetGameObject().SetActive(shown);
}
void SetCameraDepth(float depth) {
    if (GameCamera::mainCamera) GameCamera::mainCamera->depth = depth;
}
}  // namespace

// Decides between a plain exit and one that plays an unlock. With a server best of 12 and a window
// best of 10, the unlock exit is taken if a reward entry exists for 11; with both at 12 the exit
// is plain. If the run reached 9, the text then shows 9 and 12.
void GameplayLogic::QuitGameplayComboChallenge() {
    auto& neighbours = BattleFlowNeighboursPort::Get();
    // The run's best combo, read before the teardown closes its window; the server has counted
    // every move already, so it is said over the list the player comes back to.
    int32_t runBest = 0;
    if (const UIBattleComboChallenge* run = Windows().GetUI<UIBattleComboChallenge>()) runBest = run->maxCombo;
    // Takes the larger of the two, so the text never gives an overall best below the run just
    // played.
    const int64_t best = std::max<int64_t>(neighbours.ServerMaxCombo(), runBest);
    const int32_t windowBest = neighbours.WindowMaxCombo();
    if (neighbours.ServerMaxCombo() > windowBest && PropComboReward::Get(windowBest + 1))
        EndGameplayComboChallenge().Forget();
    else
        LeaveComboChallenge();
    if (runBest > 0) MessageUtils::ShowText(ConstText::TEXT_GAMEPLAY_COMBO_RUN_BEST, {std::to_string(runBest), std::to_string(best)});
}

void GameplayLogic::LeaveComboChallenge() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    // StartComboChallenge hides the field. It is shown again before ClearGameplay, because Field()
    // finds nothing once the scene is closed.
    ShowBattleFieldObject(true);
    ClearGameplay();
    // Takes back the depth of 1 that StartComboChallenge gave the main camera.
    SetCameraDepth(-1);
    Windows().OpenUI<UIMain>();
    BattleFlowNeighboursPort::Get().OpenModeWindow(ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
}

engine::Task<void> GameplayLogic::EndGameplayComboChallenge() {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    // Held in the coroutine's frame, so it lasts through the unlock animation and goes when the
    // coroutine ends, also if it ends early.
    InputBlock block = Windows().BlockInteraction();
    ShowBattleFieldObject(true);
    ClearGameplay();
    SetCameraDepth(-1);
    gameStart = false;
    Windows().OpenUI<UIMain>();
    auto& neighbours = BattleFlowNeighboursPort::Get();
    neighbours.OpenModeWindow(ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
    co_await neighbours.PlayModeUnlock(ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE);
}

engine::Task<void> GameplayLogic::EndGameplayLesson(std::vector<RewardObject> rewardObjects) {
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_MAIN_THEME);
    InputBlock block = Windows().BlockInteraction();
    // ClearGameplay is not used here because it closes every window, and the result window must
    // stay: the reward cells fly out of it. Only the two battle windows are closed by name.
    CleanUpScene();
    Game::Instance().Close();
    Windows().CloseUI<UIBattle>();
    Windows().CloseUI<UIBattleLesson>();
    gameStart = false;
    Windows().OpenUI<UIMain>();
    auto& neighbours = BattleFlowNeighboursPort::Get();
    neighbours.OpenModeWindow(ConstGameplay::BATTLE_TYPE_FORM_LESSON);
    if (UIBattleEndLesson* result = Windows().GetUI<UIBattleEndLesson>()) {
        // Keeps the result window alive across the wait, even if it is closed while the rewards
        // are still flying. When the window is already gone the flight is skipped and the unlock
        // still plays.
        auto keep = result->shared_from_this();
        co_await RewardLogic::Instance().PlayRewardsFlyAnimate(*result, std::move(rewardObjects));
    }
    co_await neighbours.PlayModeUnlock(ConstGameplay::BATTLE_TYPE_FORM_LESSON);
}

void GameplayLogic::EndOpenHero() {
    ClearGameplay();
    // Set before the main window opens, so that it can come up on the bag.
    MainLogic::Instance().mainState = MainLogic::STATE_BAG;
    Windows().OpenUI<UIMain>();
}

// The battle is gone before the team setting opens. Nobody waits for that task, so this returns
// without knowing when it finishes.
void GameplayLogic::EndOpenTeam() {
    ClearGameplay();
    OpenTeamSetting().Forget();
}

void GameplayLogic::ShowAddFriend() {
    // Assumes there is nothing to ask, so each early return leaves a waiting battle free to go on.
    addFriendAskEnd = true;
    if (!lastAssistPlayer || lastAssistPlayer->playerId == 1 ||
        BattleFlowNeighboursPort::Get().IsFriend(lastAssistPlayer->playerId))
        return;
    // A prompt that cannot open would leave the battle waiting for an answer forever.
    addFriendAskEnd = !BattleFlowNeighboursPort::Get().OpenAddFriendConfirm();
}

engine::Task<void> GameplayLogic::ShowAddFriendAndWait() {
    ShowAddFriend();
    auto& neighbours = BattleFlowNeighboursPort::Get();
    while (!addFriendAskEnd) {
        co_await engine::NextFrame();
        // Closing the prompt counts as an answer, even if nothing else set the flag. With no
        // prompt opened the loop is never entered and not a single frame is lost.
        if (!neighbours.IsAddFriendConfirmOpen()) addFriendAskEnd = true;
    }
}

// The play speed is left alone, being a preference and not account data. The in-flight flags are
// also left, since the guards of the running requests clear them.
void GameplayLogic::ClearData() {
    battleType = 0;
    battleParam = 0;
    teamId = 1;
    gameStart = false;
    gameplayResult = 0;
    rewards.clear();
    conditions.clear();
    editingTeam.reset();
    teamSettingType = 0;
    totalDamage = 0;
    customBubble.clear();
    toShowBubble.clear();
    gameEndData.reset();
    lastAssistPlayer.reset();
    lastFriendPoint = 0;
    // True is the idle value; it also releases a ShowAddFriendAndWait that is still looping.
    addFriendAskEnd = true;
    // Written straight to the field, so unlike TeamChanged(false) no event reaches the windows
    // during logout.
    teamChanged = false;
}

}  // namespace game
