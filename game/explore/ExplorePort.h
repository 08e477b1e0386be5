#pragma once
// What the explore modes read from subsystems that are built beside them (the campaign's
// energy and challenge progress, the battle flow's start of a mode's battle). The composition
// root fills every slot with its owner; one left empty after start-up is an error that the
// start-up audit names. An empty slot answers as an account with no energy or equipment does,
// and a battle that cannot be started starts nothing.
//
// Main thread only. Cleared with the process (a test host resets it).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CmdStage.pb.h"
#include "engine/core/Task.h"
#include "game/core/SeamSlots.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

class ExplorePort : public Singleton<ExplorePort> {
public:
    // The player's current energy (0 without the campaign).
    std::function<int32_t()> currentEnergy;
    // The campaign's EnergyDo: runs `start` once the energy reaches `need`, offering the
    // energy purchase while it does not; the player may give up (then nothing runs).
    std::function<void(int32_t need, std::function<void()> start)> energyDo;
    // The battle flow's StartDungeonStage for DungeonLogic's selection, not awaited.
    std::function<void()> startDungeonStage;
    // The number of equipment pieces held (0 without the hero subsystem).
    std::function<int32_t()> equipCount;
    // The battle flow's PrepareGameplay(type, param) of a mode's battle, not awaited.
    std::function<void(int32_t gameplayType, int32_t param)> prepareGameplay;
    // The battle flow's trial quick pass (command 215), not awaited.
    std::function<void()> quickPassTrial;
    // The running number of the last challenge progress reward claimed (0 without the campaign).
    std::function<int32_t()> challengeProgressLastReward;
    // An achievement counter of the account (0 without the achievements).
    std::function<int32_t(int32_t achievementId)> achievementValue;
    // Makes the owned hero of `heroId` the hero list's selection (nothing when none is owned).
    std::function<void(int32_t heroId)> selectHero;
    // The battle flow's text of a win condition with its parameter (empty without it).
    std::function<std::string(int32_t cond, int32_t param)> battleCondText;

    // The campaign's challenge progress: the claim of the next progress reward and the ranking
    // load (its first three rows in `challengeTopRanking`), not awaited.
    std::function<void()> receiveChallengeReward;
    // The campaign's GetCurrentChallengeStage: the stage the player faces next (0: none).
    std::function<int32_t()> currentChallengeStage;
    // The campaign's ChallengeStageId: the highest challenge stage passed (0 before any). The
    // feature gates and the progress reward read this one, not the next stage.
    std::function<int32_t()> challengeStageId;
    std::function<engine::Task<void>()> loadChallengeStageRank;
    std::function<std::vector<Proto::ChallengeStageRankingItemData>()> challengeTopRanking;
    // The battle flow's StartChallengeStage of the current challenge stage, not awaited.
    std::function<void()> startChallengeStage;
    // The ranking service's OpenRankUI(type), not awaited.
    std::function<void(int32_t type)> openRankUI;

    // The battle flow's StartFormLesson(lessonId) and StartComboChallenge, not awaited.
    std::function<void(int32_t lessonId)> startFormLesson;
    std::function<void()> startComboChallenge;

    // Every slot by name, for the start-up audit.
    SeamSlots Slots() const {
        static_assert(sizeof(ExplorePort) == 19 * sizeof(std::function<void()>),
                      "every member is a slot: list a new one below");
        SeamSlots slots("ExplorePort");
        slots.Add("currentEnergy", currentEnergy)
            .Add("energyDo", energyDo)
            .Add("startDungeonStage", startDungeonStage)
            .Add("equipCount", equipCount)
            .Add("prepareGameplay", prepareGameplay)
            .Add("quickPassTrial", quickPassTrial)
            .Add("challengeProgressLastReward", challengeProgressLastReward)
            .Add("achievementValue", achievementValue)
            .Add("selectHero", selectHero)
            .Add("battleCondText", battleCondText)
            .Add("receiveChallengeReward", receiveChallengeReward)
            .Add("currentChallengeStage", currentChallengeStage)
            .Add("challengeStageId", challengeStageId)
            .Add("loadChallengeStageRank", loadChallengeStageRank)
            .Add("challengeTopRanking", challengeTopRanking)
            .Add("startChallengeStage", startChallengeStage)
            .Add("openRankUI", openRankUI)
            .Add("startFormLesson", startFormLesson)
            .Add("startComboChallenge", startComboChallenge);
        return slots;
    }

    int32_t CurrentEnergy() const { return currentEnergy ? currentEnergy() : 0; }
    // Without the campaign the start runs only when the energy already suffices.
    void EnergyDo(int32_t need, std::function<void()> start) const {
        if (energyDo)
            energyDo(need, std::move(start));
        else if (CurrentEnergy() >= need && start)
            start();
    }
    void StartDungeonStage() const {
        if (startDungeonStage) startDungeonStage();
    }
    int32_t EquipCount() const { return equipCount ? equipCount() : 0; }
    void PrepareGameplay(int32_t gameplayType, int32_t param) const {
        if (prepareGameplay) prepareGameplay(gameplayType, param);
    }
    int32_t ChallengeStageId() const { return challengeStageId ? challengeStageId() : 0; }
    int32_t ChallengeProgressLastReward() const { return challengeProgressLastReward ? challengeProgressLastReward() : 0; }
    int32_t AchievementValue(int32_t id) const { return achievementValue ? achievementValue(id) : 0; }
    void SelectHero(int32_t heroId) const {
        if (selectHero) selectHero(heroId);
    }
    std::string BattleCondText(int32_t cond, int32_t param) const {
        return battleCondText ? battleCondText(cond, param) : std::string();
    }
    void StartFormLesson(int32_t lessonId) const {
        if (startFormLesson) startFormLesson(lessonId);
    }
    void StartComboChallenge() const {
        if (startComboChallenge) startComboChallenge();
    }
    void QuickPassTrial() const {
        if (quickPassTrial) quickPassTrial();
    }
};

}  // namespace game
