/*
 * Picks tutorial guides by their table conditions and plays their step rows in order. StartGuide
 * or StartGuideStep sets the guide and position; RunGuideStep then feeds rows to RunStep until one
 * returns false, which parks the guide until a signal through CheckNextStep, or a direct call from
 * outside, runs it on. When the rows are used up, EndGuide reports the completion and either
 * closes the overlay or chains into the follow-up guide. Coroutines that resume a guide compare
 * runGeneration after their wait, so starting, skipping, ending or resetting a guide disarms older
 * pending resumes.
 */
#include "game/campaign/GuideLogic.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ScopeExit.h"
#include "game/campaign/GuideBattlePort.h"
#include "game/campaign/GuideExplorePort.h"
#include "game/campaign/GuideScreenPort.h"
#include "game/campaign/GuideDataManager.h"
#include "game/campaign/PlotManager.h"
#include "game/campaign/StageDataManager.h"
#include "game/campaign/UIGuide.h"
#include "game/campaign/UIName.h"
#include "game/config/ConstGuide.h"
#include "game/config/PropGuide.h"
#include "game/config/PropGuideStep.h"
#include "game/core/StringUtils.h"
#include "game/net/NetManager.h"
#include "game/session/Sdk.h"
#include "game/player/Player.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/ExploreModesPort.h"
#include "game/ui/UIManager.h"

#include "CmdGuide.pb.h"
#include "CmdPlayer.pb.h"

namespace game {

namespace {

bool IsUnlock(int32_t functionalityId) { return ExploreModesPort::Get().IsUnlock(functionalityId); }

}  // namespace

bool GuideLogic::IsFirstBattle() { return StageDataManager::Instance().StageId == 0; }

// Serves triggers and completions alike. An unknown condition, or an unexpected selector in the
// lesson, trial and mission cases, answers false, so such a row neither triggers nor completes a
// guide by itself.
bool GuideLogic::IsCondition(int32_t cond, int32_t param1, int32_t param2) const {
    GuideExplorePort& explore = GuideExplorePort::Get();
    switch (cond) {
        case ConstGuide::GCOND_QUEST_STATE: return explore.QuestState(param1) == param2;
        case ConstGuide::GCOND_QUEST_COMPLETE: {
            const int32_t state = explore.QuestState(param1);
            // Both 1 and 2 count here, while -1, the answer for a quest neither listed nor
            // completed, does not.
            return state == 1 || state == 2;
        }
        case ConstGuide::GCOND_PLOT_UNLOCK: return StageDataManager::Instance().IsStageUnlocked(param1);
        case ConstGuide::GCOND_PLOT_STATE: return StageDataManager::Instance().GetPlotState(param1) == param2;
        case ConstGuide::GCOND_FORM_LESSON_PASS: {
            // While the feature is locked both selectors answer false, so "not yet passed" does
            // not hold before the unlock either.
            if (!IsUnlock(FUNC_FORM_LESSON)) return false;
            const int32_t lesson = explore.FormLessonId();
            // Strictly greater: with param1 5, lesson 5 still counts as not passed and 6 as
            // passed. The trial case differs: there stage 5 already passes param1 5.
            if (param2 == 1) return lesson > param1;
            if (param2 == 0) return lesson <= param1;
            return false;
        }
        case ConstGuide::GCOND_FUNC_OPEN: return IsUnlock(param1);
        case ConstGuide::GCOND_TRIAL_PASS: {
            if (!IsUnlock(FUNC_TRIAL)) return false;
            const int32_t trial = explore.TrialStageId();
            if (param2 == 1) return trial >= param1;
            if (param2 == 0) return trial < param1;
            return false;
        }
        case ConstGuide::GCOND_MISSION_STARTED: {
            if (!IsUnlock(FUNC_MISSION)) return false;
            const bool started = explore.MissionStarted();
            if (param1 == 1) return started;
            if (param1 == 0) return !started;
            return false;
        }
        default: return false;
    }
}

bool GuideLogic::IsGuideComplete(int32_t id) {
    // The record is asked first, so a recorded guide is settled without evaluating its condition
    // or sending anything.
    if (GuideDataManager::Instance().IsGuideComplete(id)) return true;
    const PropGuide* guide = PropGuide::Get(id);
    if (guide && IsCondition(guide->completeCond, guide->completeParam1, guide->completeParam2)) {
        // Asked at every check: the completion is sent once (again only after a failure).
        if (completionSent.insert(id).second) CompleteGuide(id).Forget();
        return true;
    }
    return false;
}

bool GuideLogic::CanActive(int32_t id) {
    const PropGuide* guide = PropGuide::Get(id);
    // Completion is asked before the trigger, so a guide whose completion condition already holds
    // is reported and not offered, even if its trigger holds too.
    if (!guide || IsGuideComplete(id)) return false;
    return IsCondition(guide->triggerCond, guide->triggerParam1, guide->triggerParam2);
}

const PropGuide* GuideLogic::GetActivedGuide() {
    // Every row is asked, also past the first due one: asking is what reports a guide whose
    // completion condition has come to hold.
    const PropGuide* best = nullptr;
    for (const auto& [id, row] : PropGuide::GetData()) {
        if (!row || !CanActive(row->id)) continue;
        // The id decides, not the table order: if rows 7 and 3 are both due, 3 is kept.
        if (!best || row->id < best->id) best = row;
    }
    return best;
}

void GuideLogic::CheckGuide(bool closeUI) {
    if (inGuide) return;
    const PropGuide* guide = GetActivedGuide();
    if (!guide) return;
    // Windows are closed only once a guide is known to be due; a check that finds none leaves the
    // screen as it is.
    if (closeUI) UIManager::Instance().CloseAllUI({"UIMain", "UIAnimate"});
    StartGuide(guide->id);
}

void GuideLogic::StartGuide(int32_t id) {
    // Must come before StartGuideNext, which captures the current number. A resume still pending
    // from an earlier guide then holds an older one and does nothing.
    ++runGeneration;
    inGuide = true;
    guideId = id;
    guideStep = 0;
    nextStepCond = 0;
    nextStepCondStr.clear();
    UIManager::Instance().OpenUI<UIGuide>();
    StartGuideNext().Forget();
}

// Success adds the guide to the local record; failure takes it out of completionSent, so that the
// next IsGuideComplete check may send it again. Only EndGuideChained awaits the reply, the other
// callers let it run detached.
engine::Task<void> GuideLogic::CompleteGuide(int32_t id) {
    Proto::CmdCompleteGuideReqMsg req;
    req.set_guideid(id);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteGuideRspMsg>(CmdCode::CompleteGuide, req);
    if (result.resultCode == RESULT_OK)
        GuideDataManager::Instance().CompleteGuide(id);
    else
        completionSent.erase(id);
}

// Ends the running guide early but still reports it as completed. Unlike EndGuide it does not go
// on to the guide's nextGuide.
void GuideLogic::SkipGuide() {
    if (!inGuide) return;
    CompleteGuide(guideId).Forget();
    ++runGeneration;
    inGuide = false;
    // A skipped guide's pending wait must not resume it later.
    nextStepCond = 0;
    nextStepCondStr.clear();
    UIManager::Instance().CloseUI<UIGuide>();
    GuideBattlePort& battle = GuideBattlePort::Get();
    // Comes last, when inGuide is already false, so signals raised while the battle quits cannot
    // resume the skipped guide.
    if (battle.InGuideBattle()) battle.QuitGameplay();
}

void GuideLogic::Reset() {
    ++runGeneration;
    // The next account may have to report the same guide ids, which entries left here would
    // suppress.
    completionSent.clear();
    opBlocks.clear();
    inGuide = false;
    guideId = 0;
    guideStep = 0;
    guideStepProp = nullptr;
    nextStepCond = 0;
    nextStepCondStr.clear();
}

void GuideLogic::EndGuide() {
    const int32_t finished = guideId;
    const PropGuide* guide = PropGuide::Get(finished);
    // No follow-up, one already complete or one whose trigger does not hold ends the chain here.
    // Otherwise the overlay stays open and inGuide stays true, so CheckGuide cannot start a
    // different guide while the completion is under way.
    if (guide && guide->nextGuide != 0 && CanActive(guide->nextGuide)) {
        EndGuideChained(finished, guide->nextGuide, guide->nextGuideStep).Forget();
        return;
    }
    ++runGeneration;
    UIManager::Instance().CloseUI<UIGuide>();
    inGuide = false;
    CompleteGuide(finished).Forget();
}

engine::Task<void> GuideLogic::EndGuideChained(int32_t finished, int32_t next, int32_t nextStep) {
    // A skip, a logout or another start during the request changes the number, and the chain is
    // dropped. The request's outcome is not asked: the follow-up starts even if it failed.
    const uint64_t generation = ++runGeneration;
    co_await CompleteGuide(finished);
    if (generation != runGeneration || !inGuide) co_return;
    StartGuideStep(next, nextStep);
}

engine::Task<void> GuideLogic::ChangePlayerName(std::string name) {
    // One request at a time: a second tap during the wait is ignored. The scope guard clears the
    // flag on every way out, so after a refusal, which leaves the naming window open, the player
    // can try again.
    if (nameInFlight) co_return;
    nameInFlight = true;
    engine::ScopeExit done{[this] { nameInFlight = false; }};
    Proto::CmdChangePlayerNameReqMsg req;
    req.set_name(name);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdChangePlayerNameRspMsg>(
        CmdCode::ChangePlayerName, req);
    if (result.resultCode != RESULT_OK) co_return;
    UIManager::Instance().CloseUI<UIName>();
    // Set before the story runs on, so that its next lines and the Sdk calls find the new name in
    // place.
    if (Player* me = Player::Me()) me->name = name;
    PlotManager::Instance().RunPlotNext();
    Sdk::Instance().OnRoleCreate();
    Sdk::Instance().OnRoleLogin();
}

// ---- the step runner ----

void GuideLogic::StartGuideStep(int32_t id, int32_t step) {
    // Neither opens the overlay nor waits for it; in a chain it is still open from the guide
    // before.
    ++runGeneration;
    inGuide = true;
    guideId = id;
    guideStep = step;
    RunGuideStep();
}

void GuideLogic::CheckNextStep(int32_t signal, const std::string& text) {
    if (!inGuide || nextStepCond == 0 || signal != nextStepCond) return;
    // A signal without text matches whatever text is awaited; one with text must be equal to it. A
    // guide waiting for "UIName" to close goes on at a close signal with "UIName" or no text, but
    // not at one with "UIMain".
    if (!text.empty() && text != nextStepCondStr) return;
    // Cleared before the run, because the next rows may set a new wait that clearing afterwards
    // would erase.
    nextStepCond = 0;
    nextStepCondStr.clear();
    RunGuideStep();
}

void GuideLogic::RunGuideStep() {
    // A row can lead to a guide being started, skipped or reset while RunStep is still on the
    // stack. The number then differs and the loop stops, instead of reading the old guide's list
    // at the new guide's position.
    const uint64_t generation = runGeneration;
    const auto& steps = PropGuideStep::GetById(guideId);
    while (inGuide && generation == runGeneration) {
        // An empty list ends the guide at once, just as running past the last row does.
        if (guideStep < 0 || static_cast<size_t>(guideStep) >= steps.size()) {
            EndGuide();
            return;
        }
        const PropGuideStep* row = steps[static_cast<size_t>(guideStep)];
        // Advanced before the row acts, so that whoever resumes after a stop enters at the
        // following row and does not repeat this one.
        ++guideStep;
        if (!row) continue;
        guideStepProp = row;
        engine::LogInfo("guide step {} {} {}", row->type, row->opData, StringUtils::Join(row->param, ","));
        if (!RunStep(*row)) return;
    }
}

}  // namespace game

namespace game {

namespace {

// "UIName,Part" → the open window's name and the part; none when the text has no comma.
std::optional<std::pair<std::string, std::string>> WindowPart(const std::string& opData) {
    // Only the first comma splits: "A,B,C" gives window "A" and part "B,C".
    const size_t comma = opData.find(',');
    if (comma == std::string::npos) return std::nullopt;
    return std::make_pair(opData.substr(0, comma), opData.substr(comma + 1));
}

// Looks up a part's rectangle in an open window. Each failure logs and returns an empty rectangle,
// which RunStep's onScreen test then rejects.
UIRect PartRect(const std::string& opData, bool circle) {
    auto part = WindowPart(opData);
    if (!part) {
        engine::LogWarning("guide: \"{}\" names no window part", opData);
        return {};
    }
    IUIView* window = UIManager::Instance().GetUI(part->first);
    if (!window) {
        engine::LogWarning("guide: window {} is not open for part {}", part->first, part->second);
        return {};
    }
    engine::LogInfo("guide: {} {}", part->first, part->second);
    return circle ? window->GetCircleRect(part->second) : window->GetMaskRect(part->second);
}

// A row may carry fewer params than its step reads; the absent ones count as 0.
int32_t Param(const std::vector<int32_t>& param, size_t index) { return index < param.size() ? param[index] : 0; }

UIRect ExternalRect(int32_t type, const std::vector<int32_t>& param) {
    return GuideScreenPort::Get().GuideStepRect(type, Param(param, 0));
}

}  // namespace

engine::Task<void> GuideLogic::RunGuideStepNextFrame() {
    // Captured before suspending, so a guide started or stopped within that frame turns the call
    // into nothing.
    const uint64_t generation = runGeneration;
    co_await engine::NextFrame();
    if (generation == runGeneration && inGuide) RunGuideStep();
}

// The caller passes the number it saw when it asked for the overlay, so loading that takes long
// cannot run the steps of a guide that has since been replaced.
engine::Task<void> GuideLogic::ResumeWhenOverlayLoaded(uint64_t generation) {
    co_await UIManager::Instance().WaitUntilLoaded<UIGuide>();
    if (generation == runGeneration && inGuide) RunGuideStep();
}

void GuideLogic::WaitFor(int32_t signal, std::string text) {
    nextStepCond = signal;
    nextStepCondStr = std::move(text);
}

void GuideLogic::JumpToGuide(int32_t stepType) {
    const auto& steps = PropGuideStep::GetById(guideId);
    while (guideStep >= 0 && static_cast<size_t>(guideStep) < steps.size()) {
        const PropGuideStep* row = steps[static_cast<size_t>(guideStep)];
        // Stops on the matching row without passing it, so that row is the first to run: from
        // position 3 with a match at 6, rows 3 to 5 are dropped and 6 acts. Without a match the
        // position reaches the end and RunGuideStep ends the guide.
        if (row && row->type == stepType) break;
        ++guideStep;
    }
    // The wait is dropped with the rows, or its signal would later run the guide on a second time.
    nextStepCond = 0;
    RunGuideStep();
}

bool GuideLogic::RunStep(const PropGuideStep& step) {
    using G = ConstGuide;
    // May be null. Overlay rows then draw nothing, but they still return their usual answer, so
    // the runner stops or goes on as it would otherwise.
    UIGuide* overlay = UIManager::Instance().GetUI<UIGuide>();
    const auto& p = step.param;
    // A part that is not on the screen (its window closed, a name it does not know) would cut
    // an empty hole that takes every touch: such a step is skipped.
    auto onScreen = [this, &step](const UIRect& rect) {
        if (rect.width > 0 && rect.height > 0) return true;
        engine::LogWarning("guide {}: step {} \"{}\" points at nothing on the screen; skipped", guideId, step.type,
                           step.opData);
        return false;
    };
    auto external = [&step] { GuideBattlePort::Get().GuideStep(step.type, step.opData, step.param); };
    switch (step.type) {
        case G::GUIDE_STEP_ENTER_BATTLE_NEW:
        case G::GUIDE_STEP_FALL_FIRST_ROW_BEADS:
        case G::GUIDE_STEP_FALL_TO_BOTTOM:
        // False parks the guide while the battle plays the action; the battle has to run it on
        // afterwards.
        case G::GUIDE_STEP_FALL_REMAIN_BEADS: external(); return false;
        case G::GUIDE_STEP_EXPLAIN:
            if (overlay) overlay->ShowExplain(step.opData, static_cast<float>(Param(p, 0)));
            return true;
        case G::GUIDE_STEP_MASK_BEADS:
            if (overlay) overlay->MaskBeads(step.opData);
            return true;
        case G::GUIDE_STEP_HIDE_MASK:
            if (overlay) overlay->HideMask();
            return true;
        case G::GUIDE_STEP_BEAD_PATH:
            if (overlay) overlay->MaskBeadsPath(step.opData);
            // The overlay draws the path and the battle gets the same row to act on; neither stops
            // the runner.
            external();
            return true;
        case G::GUIDE_STEP_BATTLE_DIALOG:
        case G::GUIDE_STEP_BATTLE_DIALOG_TYPE:
        case G::GUIDE_STEP_CUSTOM_TEAM:
        case G::GUIDE_STEP_TEAM_ASSIST: external(); return true;
        // Waits with an empty text, so the signal has to come without text as well.
        case G::GUIDE_STEP_WAIT_BATTLE_END: WaitFor(G::NEXT_STEP_BATTLE_END, {}); return false;
        case G::GUIDE_STEP_HIDE_EXPLAIN:
            if (overlay) overlay->HideExplain();
            return true;
        case G::GUIDE_STEP_WAIT_CLICK:
            // Sets no signal to wait for: the guide goes on when the overlay's button calls the
            // runner.
            if (overlay) overlay->ShowNext();
            return false;
        case G::GUIDE_STEP_MASK_UI:
            if (UIRect rect = PartRect(step.opData, false); overlay && onScreen(rect)) overlay->MaskRect(rect);
            return true;
        case G::GUIDE_STEP_CIRCLE_UI:
            if (UIRect rect = PartRect(step.opData, true); overlay && onScreen(rect)) overlay->CircleRect(rect);
            return true;
        case G::GUIDE_STEP_WAIT_UI: WaitFor(G::NEXT_STEP_UI_OPEN, step.opData); return false;
        case G::GUIDE_STEP_WAIT_UI_STATE: WaitFor(G::NEXT_STEP_UI_STATE, step.opData); return false;
        case G::GUIDE_STEP_WAIT_UI_CLOSE: WaitFor(G::NEXT_STEP_UI_CLOSE, step.opData); return false;
        case G::GUIDE_STEP_HIDE_CIRCLE:
            if (overlay) overlay->HideCircle();
            return true;
        case G::GUIDE_STEP_WAIT_UI_CLOSE_IF:
            // Looks first, because a window that is already closed would send no close signal and
            // the guide would wait for nothing.
            if (UIManager::Instance().GetUI(step.opData)) {
                WaitFor(G::NEXT_STEP_UI_CLOSE, step.opData);
                return false;
            }
            return true;
        case G::GUIDE_STEP_RESUME_GUIDE: {
            if (UIManager::Instance().IsLoaded<UIGuide>()) return true;
            UIManager::Instance().OpenUI<UIGuide>();
            // The position already points past this row, so the resume goes on with the one after
            // it.
            ResumeWhenOverlayLoaded(runGeneration).Forget();
            return false;
        }
        case G::GUIDE_STEP_MASK_TEAM_HERO:
        case G::GUIDE_STEP_MASK_BUILDING:
        case G::GUIDE_STEP_MASK_HERO:
        case G::GUIDE_STEP_MASK_ASSIST:
        case G::GUIDE_STEP_MASK_FIRST_ASSIST:
            if (UIRect rect = ExternalRect(step.type, p); overlay && onScreen(rect)) overlay->MaskRect(rect);
            return true;
        case G::GUIDE_STEP_CIRCLE_TEAM_HERO:
        case G::GUIDE_STEP_CIRCLE_BUILDING:
        case G::GUIDE_STEP_CIRCLE_HERO:
        case G::GUIDE_STEP_CIRCLE_ASSIST:
        case G::GUIDE_STEP_CIRCLE_FIRST_ASSIST:
            if (UIRect rect = ExternalRect(step.type, p); overlay && onScreen(rect)) overlay->CircleRect(rect);
            return true;
        case G::GUIDE_STEP_WAIT_DOWN_CLICK:
            if (overlay) overlay->ShowDown();
            return false;
        case G::GUIDE_STEP_WAIT_BATTLE_START: WaitFor(G::NEXT_STEP_BATTLE_START, {}); return false;
        case G::GUIDE_STEP_WAIT_BATTLE_READY: WaitFor(G::NEXT_STEP_BATTLE_READY, {}); return false;
        case G::GUIDE_STEP_WAIT_END_BATTLE_OP: WaitFor(G::NEXT_STEP_BATTLE_END_OP, {}); return false;
        case G::GUIDE_STEP_BLOCK_UI:
            if (UIRect rect = PartRect(step.opData, false); overlay && onScreen(rect)) overlay->BlockRect(rect);
            return true;
        case G::GUIDE_STEP_HIDE_BLOCK:
            if (overlay) overlay->HideBlock();
            return true;
        case G::GUIDE_STEP_WAIT_WONDERLAND_LOAD: WaitFor(G::NEXT_STEP_WONDERLAND_LOADED, {}); return false;
        case G::GUIDE_STEP_WAIT_BATTLE_LOADED: WaitFor(G::NEXT_STEP_BATTLE_LOADED, {}); return false;
        case G::GUIDE_STEP_WAIT_BATTLE_ROUND: WaitFor(G::NEXT_STEP_BATTLE_ROUND, {}); return false;
        // Blocks are stacked: two of these rows need two unblock rows before the list is empty
        // again.
        case G::GUIDE_STEP_BLOCK_OP: opBlocks.push_back(UIManager::Instance().BlockInteraction()); return true;
        case G::GUIDE_STEP_UNBLOCK_OP:
            if (!opBlocks.empty()) opBlocks.pop_back();  // an unblock without its block lifts nobody's
            return true;
        case G::GUIDE_STEP_WORKING:
        // Nothing is done here except to stop; an outside call has to run the guide on.
        case G::GUIDE_STEP_SHOW_CUSTOM_ASSIST: return false;
        default:
            engine::LogWarning("guide {}: unknown step type {}; the guide stops here", guideId, step.type);
            return false;
    }
}

}  // namespace game
