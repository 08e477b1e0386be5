#pragma once
// What the explore modes ask of the battle flow, which is built beside them: the start of each
// mode's battle and the text of a win condition. The composition root registers the
// implementation at start-up; until then Get() answers with NullExploreBattlePort: a battle
// that cannot be started starts nothing. Main thread only.

#include <cstdint>
#include <string>

#include "game/core/Service.h"

namespace game {

class NullExploreBattlePort;

class ExploreBattlePort : public Service<ExploreBattlePort> {
public:
    using Null = NullExploreBattlePort;
    virtual ~ExploreBattlePort() = default;

    // Each starts its battle, not awaited.
    virtual void PrepareGameplay(int32_t gameplayType, int32_t param) = 0;
    // The dungeon stage of DungeonLogic's selection.
    virtual void StartDungeonStage() = 0;
    // The trial quick pass (command 215).
    virtual void QuickPassTrial() = 0;
    virtual void StartFormLesson(int32_t lessonId) = 0;
    virtual void StartComboChallenge() = 0;
    // The current challenge stage.
    virtual void StartChallengeStage() = 0;
    // The text of a win condition with its parameter.
    virtual std::string BattleCondText(int32_t cond, int32_t param) = 0;
};

// No battle flow: nothing starts, and a condition has no text.
class NullExploreBattlePort : public ExploreBattlePort {
public:
    void PrepareGameplay(int32_t, int32_t) override {}
    void StartDungeonStage() override {}
    void QuickPassTrial() override {}
    void StartFormLesson(int32_t) override {}
    void StartComboChallenge() override {}
    void StartChallengeStage() override {}
    std::string BattleCondText(int32_t, int32_t) override { return {}; }
};

}  // namespace game
