#pragma once
// The battle controller: which kind of battle is prepared or played (`battleType`, a
// BATTLE_TYPE_ value of ConstGameplay, 0 while a team is edited outside a battle) and with
// which stage, lesson or guide battle (`battleParam`), the team being edited (a private copy,
// never the stored team), whether the battle has started, the play speed, the last result and
// the per-battle data the result windows and the speech bubbles read. Every battle is entered
// and left through it.
//
// The screen changes only after the server has accepted a start; a start or save sent while
// one of the same kind is pending is dropped, so a double tap sends once. Main thread only.
// ClearData empties everything that belongs to the account (at logout).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CmdGameplay.pb.h"
#include "engine/core/Task.h"
#include "game/battle/Character.h"
#include "game/core/LoadManager.h"
#include "game/core/Singleton.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/HeroSorter.h"
#include "game/hero/HeroTeam.h"
#include "game/player/RewardInfo.h"
#include "game/player/RewardObject.h"
#include "game/protocol/Proto.h"

namespace engine {
class Random;
}

namespace game {

class Gameplay;
class BattleField;

class GameplayLogic : public BaseLogic<GameplayLogic> {
public:
    static constexpr int32_t TEAM_COUNT = 8;
    static constexpr int32_t MAX_TEAM_HEROES = 5;
    static constexpr int32_t ERROR_EMPTY_TEAM = 201;
    static constexpr int32_t ERROR_TEAM_FULL = 202;
    static constexpr int32_t FUNC_PLAY_SPEED_3 = 202;
    static constexpr const char* PLAY_SPEED_KEY = "playSpeed";
    // QuickSetTeam's stands: recovery, defense, defense, attack, attack; the assist's stand.
    static constexpr int32_t QUICK_POS_RECOVERY = 7;
    static constexpr int32_t QUICK_POS_DEFENSE_1 = 1;
    static constexpr int32_t QUICK_POS_DEFENSE_2 = 3;
    static constexpr int32_t QUICK_POS_ATTACK_1 = 6;
    static constexpr int32_t QUICK_POS_ATTACK_2 = 8;
    static constexpr int32_t QUICK_POS_ASSIST = 2;

    GameplayLogic();

    int32_t battleType = 0;
    int32_t battleParam = 0;
    int32_t teamId = 1;
    bool gameStart = false;
    int32_t gameplayResult = 0;
    std::vector<RewardInfo> rewards;
    std::vector<bool> conditions;
    int32_t playSpeed = 1;
    std::shared_ptr<HeroTeam> editingTeam;
    int32_t teamSettingType = 0;
    int64_t totalDamage = 0;
    // Stand position → (dialog kind → line id): a tutorial-chosen line, used once.
    std::map<int32_t, std::map<int32_t, int32_t>> customBubble;
    // Stand position → (dialog kind → true): a tutorial-forced kind, used once.
    std::map<int32_t, std::map<int32_t, bool>> toShowBubble;
    std::optional<Proto::GameEndDataMainStage> gameEndData;
    std::shared_ptr<AssistPlayer> lastAssistPlayer;
    int32_t lastFriendPoint = 0;
    bool addFriendAskEnd = true;

    bool TeamChanged() const { return teamChanged; }
    // Stores the value and fires OnTeamSaveStateChanged, also when it does not change.
    void TeamChanged(bool value);

    // ---- type switches ---------------------------------------------------------------------
    bool IsBattleFieldShowed() const;
    bool HasTimeLimit() const;
    bool IsHintEnabled() const;
    bool IsAssist() const;
    bool IsOperable() const;

    // ---- preparation and the team-setup start ----------------------------------------------
    engine::Task<void> PrepareGameplay(int32_t type, int32_t param);
    void AddGameplayLoaders(LoaderList& loaders) const;
    void AddBoardLoaders(LoaderList& loaders) const;
    void AddBattleFieldLoaders(LoaderList& loaders) const;
    // Does nothing while the battle of the team setup is still loading (PrepareGameplay has not
    // opened its scene yet): there is no scene to hand the start to.
    engine::Task<void> StartGameplay();
    // True from the team setup's opening in PrepareGameplay until its battle scene is open.
    bool BattleLoading() const { return battleLoading; }
    engine::Task<void> StartGameplayGo();
    engine::Task<void> StartGameplayNext();

    // ---- play speed --------------------------------------------------------------------------
    void LoadPlaySpeed();
    void ChangePlaySpeed();
    void ResetPlaySpeed();

    // ---- mode starts -------------------------------------------------------------------------
    engine::Task<void> StartChallengeStage();
    engine::Task<void> StartDungeonStage();
    engine::Task<void> ContinueChallengeStage();
    engine::Task<void> StartChallenge();
    engine::Task<void> StartTrainCombat();
    engine::Task<void> StartDungeon();
    engine::Task<void> StartTrial();
    engine::Task<void> StartGuide();
    engine::Task<void> StartGuide(int32_t guideBattleId, std::vector<int32_t> beadHero);
    engine::Task<void> StartFormLesson(int32_t lessonId);
    engine::Task<void> RestartGameplayLesson();
    engine::Task<void> StartComboChallenge();
    engine::Task<void> QuickPassDungeon(int32_t stageId);
    engine::Task<void> QuickPassTrial();

    // ---- battle end and leaving --------------------------------------------------------------
    void ShowBattleEnd(int32_t result);
    void ShowBattleEndChallenge(int32_t result);
    void ShowBattleEndDungeon(int32_t result);
    void ShowBattleEndTrial(int32_t result);
    void ShowBattleEndLesson(int32_t result);
    void ClearGameplay();
    void EndGameplay();
    void QuitGameplay();
    void QuitGameplaySimple();
    void QuitGameplayLesson();
    void QuitGameplayTrainCombat();
    void QuitGameplayComboChallenge();
    void EndOpenHero();
    void EndOpenTeam();
    // `rewardObjects`: the reward cells of the lesson result window, for their flight.
    engine::Task<void> EndGameplayLesson(std::vector<RewardObject> rewardObjects);
    engine::Task<void> EndGameplayComboChallenge();
    void ShowAddFriend();
    engine::Task<void> ShowAddFriendAndWait();

    // ---- teams -------------------------------------------------------------------------------
    engine::Task<void> OpenTeamSetting();
    void CloseTeamSetting();
    void ReprepareGameplay();
    void ShowTeamNext();
    void ChangeTeam(int32_t id);
    // `pos`: the stand the hero is put on (the dropped character's stand).
    void AddTeamHero(int32_t pos, const Hero& hero);
    void RemoveTeamHero(const Hero& hero);
    // The member standing on `pos` is replaced by `hero`, keeping its place in the order.
    void SwapTeamHero(int32_t pos, const Hero& hero);
    void ChangeHeroTeamState(const Hero& hero);
    void QuickSetTeam();
    static std::shared_ptr<Hero> SelectHero(std::vector<std::shared_ptr<HeroItemData>>& heros, HeroSortType sortType);
    void PlaceHero(const Hero* hero, int32_t pos);
    void SetCustomTeam(const std::string& teamStr);
    void ChangeAssistHero(std::shared_ptr<AssistPlayer> assistPlayer);
    void ChangeAssistHeroPos(std::shared_ptr<AssistPlayer> assistPlayer, int32_t pos);
    engine::Task<bool> SaveTeam();
    // Command 406; true when the server took the name (the teams then carry it).
    engine::Task<bool> EditName(std::string newName);
    static int32_t GetMonsterAttrValue(double baseAttr, double attrLvGrow, int32_t level);

    // ---- battle lines --------------------------------------------------------------------------
    int32_t GetBattleDialog(int32_t pos, int32_t heroId, int32_t type);
    int32_t GetMonsterBattleDialog(int32_t pos, int32_t monsterId, int32_t type);
    void SetBattleDialog(int32_t pos, int32_t dialogId);
    void SetBattleDialogType(int32_t pos, int32_t type);
    static std::string GetBattleCondText(int32_t cond, int32_t param);

    // The random source of the line draws (the engine's global one when none is set).
    void SetRandom(engine::Random* random) { this->random = random; }

    // Logout: nothing of the account survives (teams, assist player, results, tutorial lines).
    void ClearData();

    // The stands of the open battle scene, or null.
    static Gameplay* Scene();
    static BattleField* Field();
    // The stand display of a team for the battle field.
    void ShowEditingTeam();

private:
    bool teamChanged = false;
    bool startInFlight = false;
    bool battleLoading = false;
    bool saveInFlight = false;
    bool nameInFlight = false;
    bool quickPassInFlight = false;
    engine::Random* random = nullptr;

    void CopyStoredTeam(int32_t id);
    void RefreshHeroList();
    void ShowAssistSkill();
    void CleanUpScene();
    // The combo challenge left without its unlock: the battle closed, its window open again.
    void LeaveComboChallenge();
    // After a start whose records the battle scene refused.
    void BackToTeamSetup();
    void LeaveRefusedBattle();
    void SetAssist(std::shared_ptr<AssistPlayer> assistPlayer, std::optional<int32_t> pos);
    int32_t LowestFreePosition() const;
    // Loads the battle's assets, then opens and initialises the battle scene; null when either
    // fails, the battle then left for where it was entered from (LeaveUnopenedBattle).
    engine::Task<Gameplay*> OpenBattleScene(LoaderList loaders);
    // A battle whose assets or scene could not be had: nothing of it stays, the player is back
    // on the screen the battle was entered from, and told.
    void LeaveUnopenedBattle();
    engine::Task<Gameplay*> OpenDirectBattle(std::function<void()> openModeWindow);
    template <class Rsp>
    engine::Task<std::optional<Rsp>> SendStart(int32_t cmd, const google::protobuf::Message* req);
    template <class Rsp>
    engine::Task<std::optional<Rsp>> SendTeamStart(int32_t cmd, const google::protobuf::Message& req,
                                                   std::function<void()> between = nullptr);
};

}  // namespace game
