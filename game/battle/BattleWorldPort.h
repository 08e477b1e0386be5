#pragma once
// What the battle scene reads and writes of the subsystems around it: the tutorial director,
// the player's server-stored settings, the campaign and explore progress that a won battle
// raises, and the front-skill texts of the hero features. The composition root registers the
// implementation at start-up; until then Get() answers with NullBattleWorldPort (no tutorial,
// default settings, no progress). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Service.h"
#include "game/protocol/DungeonConditions.h"

namespace game {

// The stored record of one dungeon stage.
struct DungeonStageRecord {
    int32_t dungeonStageId = 0;
    bool passed = false;
    DungeonConditions::Flags conditions{};
};

class NullBattleWorldPort;

class BattleWorldPort : public Service<BattleWorldPort> {
public:
    using Null = NullBattleWorldPort;
    virtual ~BattleWorldPort() = default;

    // ---- the tutorial director --------------------------------------------------------------
    // Resumes the tutorial when it waits for condition `stepCond` (NEXT_STEP_ of ConstGuide).
    virtual void CheckNextStep(int32_t stepCond) = 0;
    virtual bool IsNextStepCond(int32_t stepCond) = 0;
    // Moves the tutorial on to its next step of `stepType`.
    virtual void JumpToGuide(int32_t stepType) = 0;
    virtual void RunGuideStep() = 0;
    // A tutorial is running (it points at the drags of a guided battle).
    virtual bool InGuide() = 0;
    // Hides the tutorial overlay's highlight mask; true when it was shown.
    virtual bool HideGuideMask() = 0;
    // Shows again the mask that HideGuideMask hid, with the holes it had.
    virtual void ShowGuideMask() = 0;

    // ---- settings ---------------------------------------------------------------------------
    virtual bool ShowHint() = 0;
    virtual bool ShowValid() = 0;
    virtual bool ConfirmSkill() = 0;

    // ---- progress ---------------------------------------------------------------------------
    virtual int32_t ChallengeStageId() = 0;
    virtual void SetChallengeStageId(int32_t id) = 0;
    virtual int32_t TrialStageId() = 0;
    virtual void SetTrialStageId(int32_t id) = 0;
    // The dungeon and its stage that the current battle is fought in.
    virtual int32_t DungeonType() = 0;
    virtual int32_t DungeonStageId() = 0;
    // Counts one of today's entries of the dungeon.
    virtual void AddDungeonCount(int32_t dungeonType) = 0;
    virtual std::optional<DungeonStageRecord> GetDungeonStage(int32_t dungeonStageId) = 0;
    virtual void SetDungeonStage(const DungeonStageRecord& record) = 0;

    // ---- texts --------------------------------------------------------------------------------
    // The front skill's effect description at that level (the use confirmation's text).
    virtual std::string FrontSkillEffectText(int32_t skillId, int32_t skillLevel) = 0;
};

// Nothing around the battle: no tutorial waits, every setting off, no progress recorded.
class NullBattleWorldPort final : public BattleWorldPort {
public:
    void CheckNextStep(int32_t) override {}
    bool IsNextStepCond(int32_t) override { return false; }
    void JumpToGuide(int32_t) override {}
    void RunGuideStep() override {}
    bool InGuide() override { return false; }
    bool HideGuideMask() override { return false; }
    void ShowGuideMask() override {}
    bool ShowHint() override { return false; }
    bool ShowValid() override { return false; }
    bool ConfirmSkill() override { return false; }
    int32_t ChallengeStageId() override { return 0; }
    void SetChallengeStageId(int32_t) override {}
    int32_t TrialStageId() override { return 0; }
    void SetTrialStageId(int32_t) override {}
    int32_t DungeonType() override { return 0; }
    int32_t DungeonStageId() override { return 0; }
    void AddDungeonCount(int32_t) override {}
    std::optional<DungeonStageRecord> GetDungeonStage(int32_t) override { return std::nullopt; }
    void SetDungeonStage(const DungeonStageRecord&) override {}
    std::string FrontSkillEffectText(int32_t, int32_t) override { return {}; }
};

}  // namespace game
