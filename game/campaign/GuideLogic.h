#pragma once
// The tutorial director: chooses the next due guide by its trigger and completion conditions,
// starts it on the overlay, chains guides, records completions on the server, and answers
// the naming request of the first story. At most one guide runs at a time.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/InputBlock.h"
#include "game/core/Singleton.h"

namespace game {

struct PropGuide;
struct PropGuideStep;

class GuideLogic : public Singleton<GuideLogic> {
public:
    // Features the conditions gate on (ConstFunctionality ids).
    static constexpr int32_t FUNC_FORM_LESSON = 1;
    static constexpr int32_t FUNC_TRIAL = 2;
    static constexpr int32_t FUNC_MISSION = 3;

    // True while no campaign stage is passed.
    static bool IsFirstBattle();

    bool IsCondition(int32_t cond, int32_t param1, int32_t param2) const;
    // Recorded by the server, or its completion condition holds (which sends the completion).
    bool IsGuideComplete(int32_t guideId);
    bool CanActive(int32_t guideId);
    // The lowest due guide; null when none.
    const PropGuide* GetActivedGuide();
    void CheckGuide(bool closeUI);
    void StartGuide(int32_t guideId);
    engine::Task<void> CompleteGuide(int32_t guideId);
    void SkipGuide();

    // Logout: no guide runs and nothing is awaited.
    void Reset();

    // Sends the chosen name; on success closes the naming window and the story goes on.
    engine::Task<void> ChangePlayerName(std::string name);

    // ---- the step runner ----
    // Runs the guide's steps from `step` (a position in its step list).
    void StartGuideStep(int32_t guideId, int32_t step);
    // A signal from a window, a battle or the home base: resumes the guide that waits for it.
    void CheckNextStep(int32_t signal, const std::string& text = {});
    // Runs rows from `guideStep` on until one stops the runner (the overlay's buttons, the
    // signals and the battle's hooks call it).
    void RunGuideStep();
    // RunGuideStep once the overlay has loaded.
    engine::Task<void> StartGuideNext() { return ResumeWhenOverlayLoaded(runGeneration); }
    // RunGuideStep one frame later.
    engine::Task<void> RunGuideStepNextFrame();
    // Skips forward to the next row of `stepType` (not run) and goes on from there.
    void JumpToGuide(int32_t stepType);
    bool IsNextStepCond(int32_t stepCond) const { return nextStepCond == stepCond; }
    // The last step has run.
    void EndGuide();

    int32_t guideId = 0;
    int32_t guideStep = 0;
    bool inGuide = false;
    const PropGuideStep* guideStepProp = nullptr;
    // The falling beads of the guided battle per board column, from its start reply (the
    // battle flow sets them; the bead-fall steps read them).
    std::vector<std::vector<int32_t>> fallBeads;
    int32_t nextStepCond = 0;
    std::string nextStepCondStr;

private:
    // Acts on one row; false when the runner stops after it.
    bool RunStep(const PropGuideStep& step);
    void WaitFor(int32_t signal, std::string text);
    // Runs the next step once the overlay has loaded, unless another guide started meanwhile.
    engine::Task<void> ResumeWhenOverlayLoaded(uint64_t generation);
    engine::Task<void> EndGuideChained(int32_t finished, int32_t next, int32_t nextStep);
    bool nameInFlight = false;
    // The blocks the guide's steps took and have not yet given back.
    std::vector<InputBlock> opBlocks;
    // Bumped whenever a guide starts or stops: steps of an older guide do not act.
    uint64_t runGeneration = 0;
};

}  // namespace game
