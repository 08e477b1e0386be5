// The mode starts and the quick passes of the battle controller.

#include <utility>

#include "CmdGameplay.pb.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Tasks.h"
#include "game/battle/BattleAssets.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/BattleWindows.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/battleflow/UIBattleSetting.h"
#include "game/config/ConstAudio.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstText.h"
#include "game/core/AudioManager.h"
#include "game/core/Events.h"
#include "game/core/Game.h"
#include "game/core/GameCamera.h"
#include "game/core/ResourceCache.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The unique id of the stored team's assist hero; 0 (not written) when it has none.
int64_t StoredAssistUid(int32_t teamId) {
    const HeroTeam* stored = HeroDataManager::Instance().FindTeam(teamId);
    return stored && stored->assistHero ? stored->assistHero->heroUid : 0;
}
}  // namespace

template <class Rsp>
engine::Task<std::optional<Rsp>> GameplayLogic::SendStart(int32_t cmd, const google::protobuf::Message* req) {
    // One start at a time: a second tap while the first is pending sends nothing.
    if (startInFlight) co_return std::nullopt;
    startInFlight = true;
    engine::ScopeExit done{[this] { startInFlight = false; }};
    auto& net = NetManager::Instance();
    auto result = req ? co_await net.SendNetMessage<Rsp>(cmd, *req, true) : co_await net.SendNetMessage<Rsp>(cmd, true);
    if (result.resultCode != 0) co_return std::nullopt;
    co_return result.data ? std::move(*result.data) : Rsp{};
}

// A team-setup start: on acceptance the team used is the battle team and the setup closes;
// `between` runs then (a mode window to open), before the team leaves the stands and the
// battle starts.
template <class Rsp>
engine::Task<std::optional<Rsp>> GameplayLogic::SendTeamStart(int32_t cmd, const google::protobuf::Message& req,
                                                              std::function<void()> between) {
    auto reply = co_await SendStart<Rsp>(cmd, &req);
    if (!reply) co_return std::nullopt;
    HeroDataManager::Instance().SetBattleTeamId(teamId);
    UIManager::Instance().CloseUI<UIBattleSetting>();
    if (between) between();
    if (BattleField* field = Field()) field->ClearTeam();
    gameStart = true;
    co_return reply;
}

engine::Task<void> GameplayLogic::StartChallengeStage() {
    co_await HeroLogic::Instance().GetAssistInfo(false);
    co_await PrepareGameplay(ConstGameplay::BATTLE_TYPE_CHALLENGE,
                             BattleFlowNeighboursPort::Get().GetCurrentChallengeStage());
}

engine::Task<void> GameplayLogic::StartDungeonStage() {
    co_await HeroLogic::Instance().GetAssistInfo(false);
    co_await PrepareGameplay(ConstGameplay::BATTLE_TYPE_DUNGEON, BattleWorldPort::Get().DungeonStageId());
}

engine::Task<void> GameplayLogic::ContinueChallengeStage() {
    co_await HeroLogic::Instance().GetAssistInfo(true);
    if (!HeroLogic::Instance().skipAssist) {
        ShowTeamNext();
        co_return;
    }
    co_await StartGameplayNext();
}

engine::Task<void> GameplayLogic::StartChallenge() {
    Proto::CmdStartGameplayChallengeReqMsg req;
    req.set_teamid(teamId);
    req.set_challengestageid(battleParam);
    req.set_assistherouid(StoredAssistUid(teamId));
    auto reply = co_await SendTeamStart<Proto::CmdStartGameplayChallengeRspMsg>(CmdCode::StartGameplayChallenge, req);
    if (!reply) co_return;
    if (Gameplay* scene = Scene(); scene && !scene->StartUpChallenge(*reply)) BackToTeamSetup();
}

engine::Task<void> GameplayLogic::StartTrainCombat() {
    Proto::CmdStartGameplayTrainCombatReqMsg req;
    req.set_teamid(teamId);
    auto reply = co_await SendTeamStart<Proto::CmdStartGameplayTrainCombatRspMsg>(
        CmdCode::StartGameplayTrainCombat, req, [] { UIManager::Instance().OpenUI<UIBattleTrainCombat>(); });
    if (!reply) co_return;
    if (Gameplay* scene = Scene(); scene && !scene->StartUpTrainCombat(*reply)) BackToTeamSetup();
}

engine::Task<void> GameplayLogic::StartDungeon() {
    Proto::CmdStartGameplayDungeonReqMsg req;
    req.set_teamid(teamId);
    req.set_dungeonstageid(battleParam);
    req.set_useitem(BattleFlowNeighboursPort::Get().DungeonUseItem());
    req.set_assistherouid(StoredAssistUid(teamId));
    auto reply = co_await SendTeamStart<Proto::CmdStartGameplayDungeonRspMsg>(CmdCode::StartGameplayDungeon, req);
    if (!reply) co_return;
    if (Gameplay* scene = Scene(); scene && !scene->StartUpDungeon(*reply)) BackToTeamSetup();
}

engine::Task<void> GameplayLogic::StartTrial() {
    Proto::CmdStartGameplayTrialReqMsg req;
    req.set_teamid(teamId);
    auto reply = co_await SendTeamStart<Proto::CmdStartGameplayTrialRspMsg>(CmdCode::StartGameplayTrial, req);
    if (!reply) co_return;
    if (Gameplay* scene = Scene(); scene && !scene->StartUpTrial(*reply)) BackToTeamSetup();
}

engine::Task<void> GameplayLogic::StartGuide() {
    battleType = ConstGameplay::BATTLE_TYPE_GUIDE;
    Proto::CmdStartGameplayGuideReqMsg req;
    req.set_guidebattleid(battleParam);
    req.set_teamid(teamId);
    auto reply = co_await SendTeamStart<Proto::CmdStartGameplayGuideRspMsg>(CmdCode::StartGameplayGuide, req);
    if (!reply) co_return;
    Gameplay* scene = Scene();
    if (!scene) co_return;
    if (!scene->StartUpGuide(*reply)) {
        BackToTeamSetup();
        co_return;
    }
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_BATTLE);
}

engine::Task<void> GameplayLogic::StartGuide(int32_t guideBattleId, std::vector<int32_t> beadHero) {
    battleType = ConstGameplay::BATTLE_TYPE_GUIDE;
    Proto::CmdStartGameplayGuideReqMsg req;
    req.set_guidebattleid(guideBattleId);
    req.set_teamid(0);
    auto reply = co_await SendStart<Proto::CmdStartGameplayGuideRspMsg>(CmdCode::StartGameplayGuide, &req);
    if (!reply) co_return;
    // The board draws its beads from the loaded pictures: those of this battle's own bead
    // heroes too, whoever the player owns.
    auto& pictures = ResourceCache::Instance();
    for (const std::string& picture : BattleAssets::BeadPictures(beadHero))
        if (!pictures.GetLoadedSprite(picture)) {
            try {
                co_await pictures.LoadSprite(picture);
            } catch (const engine::AssetLoadError& e) {
                engine::LogWarning("guide battle {}: bead picture {} did not load: {}", guideBattleId, picture, e.what());
            }
        }
    co_await Game::Instance().Open<Gameplay>();
    Gameplay* scene = Scene();
    if (!scene || !scene->Initialize()) {
        engine::LogWarning("guide battle {}: the battle scene did not open", guideBattleId);
        co_return;
    }
    if (BattleField* field = Field()) field->GetGameObject().SetActive(true);
    gameStart = true;
    if (!scene->StartUpGuide(*reply, beadHero)) {
        LeaveRefusedBattle();
        co_return;
    }
    BattleFlowNeighboursPort::Get().SetGuideFallBeads(*reply);
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_BATTLE);
}

// The accepted start of a battle without team setup: every window closed, the music stopped,
// the loading window and the mode window opened, the battle loaded and the scene opened and
// initialised; then the loading window goes, before the battle window opens over the mode's
// (one that fails has left for the mode's screen instead). Null when the load or the scene failed.
engine::Task<Gameplay*> GameplayLogic::OpenDirectBattle(std::function<void()> openModeWindow) {
    auto& windows = UIManager::Instance();
    windows.CloseAllUI();
    AudioManager::Instance().StopMusic();
    windows.OpenUI<UILoading>();
    openModeWindow();
    // A load that fails or is abandoned takes its loading window with it.
    engine::ScopeExit loaded{[] { UIManager::Instance().CloseUI<UILoading>(); }};
    LoaderList loaders;
    AddGameplayLoaders(loaders);
    co_return co_await OpenBattleScene(std::move(loaders));
}

engine::Task<void> GameplayLogic::StartFormLesson(int32_t lessonId) {
    battleType = ConstGameplay::BATTLE_TYPE_FORM_LESSON;
    battleParam = lessonId;
    Proto::CmdStartGameplayFormLessonReqMsg req;
    req.set_formlessonid(lessonId);
    auto reply = co_await SendStart<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, &req);
    if (!reply) co_return;
    Gameplay* scene = co_await OpenDirectBattle([] { UIManager::Instance().OpenUI<UIBattleLesson>(); });
    if (!scene) co_return;
    gameStart = true;
    if (!scene->StartUpFormLesson(lessonId)) {
        LeaveRefusedBattle();
        co_return;
    }
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_BATTLE);
}

engine::Task<void> GameplayLogic::RestartGameplayLesson() {
    Proto::CmdStartGameplayFormLessonReqMsg req;
    req.set_formlessonid(battleParam);
    auto reply = co_await SendStart<Proto::CmdStartGameplayFormLessonRspMsg>(CmdCode::StartGameplayFormLesson, &req);
    if (!reply) co_return;
    UIManager::Instance().CloseUI<UIBattleEndLesson>();
    gameStart = true;
    CleanUpScene();
    if (Gameplay* scene = Scene(); scene && !scene->StartUpFormLesson(battleParam)) LeaveRefusedBattle();
}

engine::Task<void> GameplayLogic::StartComboChallenge() {
    battleType = ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE;
    auto reply = co_await SendStart<Proto::CmdStartGameplayComboChallengeRspMsg>(
        CmdCode::StartGameplayComboChallenge, nullptr);
    if (!reply) co_return;
    Gameplay* scene = co_await OpenDirectBattle([] { UIManager::Instance().OpenUI<UIBattleComboChallenge>(); });
    if (!scene) co_return;
    if (BattleField* field = Field()) field->GetGameObject().SetActive(false);
    if (GameCamera::mainCamera) GameCamera::mainCamera->depth = 1;
    gameStart = true;
    if (!scene->StartUpComboChallenge(*reply)) {
        LeaveRefusedBattle();
        co_return;
    }
    AudioManager::Instance().PlayMusic(ConstAudio::BGM_BATTLE);
}

// A start the server accepted whose records the battle scene refused (it has logged the
// fault): nothing of the refused battle stays on screen, and the player is told. The team
// setup comes back over the same battle, so the start can be pressed again or the setup left.
void GameplayLogic::BackToTeamSetup() {
    engine::LogWarning("battle {}: the start was refused; back to the team setup", battleType);
    UIManager::Instance().CloseUI<UIBattleTrainCombat>();
    UIManager::Instance().CloseUI<UIBattle>();
    ReprepareGameplay();
    MessageUtils::ShowInfoText(ConstText::TEXT_GAMEPLAY_START_REFUSED);
}

// The same for a battle started without a team setup: it is left as its mode is left (the
// lesson and combo windows open again; the tutorial's battle goes on with its story).
void GameplayLogic::LeaveRefusedBattle() {
    engine::LogWarning("battle {}: the start was refused; the battle is left", battleType);
    switch (battleType) {
        case ConstGameplay::BATTLE_TYPE_FORM_LESSON: QuitGameplayLesson(); break;
        case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: LeaveComboChallenge(); break;
        default: QuitGameplay(); break;
    }
    MessageUtils::ShowInfoText(ConstText::TEXT_GAMEPLAY_START_REFUSED);
}

engine::Task<void> GameplayLogic::QuickPassDungeon(int32_t stageId) {
    if (quickPassInFlight) co_return;
    quickPassInFlight = true;
    engine::ScopeExit done{[this] { quickPassInFlight = false; }};
    Proto::CmdQuickPassDungeonReqMsg req;
    req.set_dungeonstageid(stageId);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdQuickPassDungeonRspMsg>(
        CmdCode::QuickPassDungeon, req, false);
    if (result.resultCode != 0) co_return;
    auto& world = BattleWorldPort::Get();
    world.AddDungeonCount(world.DungeonType());
    BattleFlowNeighboursPort::Get().UpdateDungeonStageTab();
}

engine::Task<void> GameplayLogic::QuickPassTrial() {
    if (quickPassInFlight) co_return;
    quickPassInFlight = true;
    engine::ScopeExit done{[this] { quickPassInFlight = false; }};
    auto result =
        co_await NetManager::Instance().SendNetMessage<Proto::CmdQuickPassTrialRspMsg>(CmdCode::QuickPassTrial, false);
    if (result.resultCode != 0) co_return;
    BattleFlowNeighboursPort::Get().AddTrialQuickPass();
    Events::OnTrialChanged.Fire();
}

}  // namespace game
