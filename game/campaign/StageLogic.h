#pragma once
// The campaign's stage operations: the current stage, starting a stage's story (with its
// one-time unlock price), the energy gate of paid modes and energy purchases, and the
// challenge-stage operations of the challenge window.

#include <cstdint>
#include <functional>
#include <vector>

#include "CmdStage.pb.h"
#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/protocol/Proto.h"

namespace game {

class StageLogic : public Singleton<StageLogic> {
public:
    using Callback = std::function<void()>;

    // Energy gains below this do not count as a purchase that lets a gated start go on.
    static constexpr int32_t MIN_ENERGY_GAIN = 10;

    // The lowest stage above the progress whose prerequisite is passed; 0 when all are passed.
    int32_t GetCurrentStage() const;
    bool IsStagePassed(int32_t stageId) const;
    // The stage's prerequisite is passed (reachable); not whether its price is paid.
    bool IsStageUnlocked(int32_t stageId) const;
    int32_t GetCurrentChapter() const;
    // The first stage of `chapter` (table order) with that number; -1 when none.
    int32_t GetStageIdByChapterNum(int32_t chapter, int32_t num) const;

    void StartPlot(int32_t stageId, bool recallMode);
    void DoStartPlot(int32_t stageId, bool recallMode);
    engine::Task<void> UnlockPlot(int32_t stageId);

    bool IsChallengeStagePassed(int32_t stageId) const;
    int32_t GetCurrentChallengeStage() const;
    engine::Task<void> ReceiveChallengeReward();
    engine::Task<void> LoadChallengeStageRank();

    void ShowAddEnergy(Callback callBack);
    void EnergyDo(int32_t needEnergy, Callback callback);
    // costType 1 buys with coins, 2 uses one item of `costParam`.
    engine::Task<void> AddEnergy(int32_t costType, int32_t costParam, Callback callback);
    engine::Task<void> BuyEnergy();

    // Logout: the next account starts from the first stage with no ranking.
    void Reset();

    int32_t currentStage = 1;
    int32_t prevStage = 0;
    bool backMap = false;
    // The chapter the campaign map opens at; 0: the big map of all chapters.
    int32_t lastChapter = 0;
    std::vector<Proto::ChallengeStageRankingItemData> ranking_Challenge;
    std::vector<Proto::ChallengeStageRankingItemData> topRanking_Challenge;
    std::vector<Proto::ChallengeStageRankingItemData> otherRanking_Challenge;
    Proto::ChallengeStageRankingItemData selfRank_Challenge;

private:
    // Double-tap guards: one unlock and one purchase at a time.
    bool unlockInFlight = false;
    bool buyInFlight = false;
};

}  // namespace game
