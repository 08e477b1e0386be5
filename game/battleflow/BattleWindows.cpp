/*
 * Fills the battle's windows and wires their buttons: the ones on show while a battle runs, the
 * settings window and the result windows. Bind ties elements to names, and OnLoadSuccess then
 * reads the battle's type, stage number, result and rewards from the shared GameplayLogic and sets
 * texts, states and taps from them. Starting, quitting and ending are left to GameplayLogic; a
 * window going on to a next stage or lesson first raises battleParam there. Elements are reached
 * through ctrl, which may be gone after a wait, so code resumed later checks it again. Coroutines
 * that use their window hold a shared pointer to it while they wait.
 */
#include "game/battleflow/BattleWindows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Tasks.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleWorldPort.h"
#include "game/battle/BattleField.h"
#include "game/battle/Gameplay.h"
#include "game/battleflow/BattleFlowNeighboursPort.h"
#include "game/battleflow/GameplayLogic.h"
#include "game/config/ConstGameplay.h"
#include "game/config/ConstText.h"
#include "game/core/AudioManager.h"
#include "game/core/GameCamera.h"
#include "game/core/StringUtils.h"
#include "game/ui/SettingPanel.h"
#include "game/ui/MessageUtils.h"
#include "game/core/TextUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
GameplayLogic& Logic() { return GameplayLogic::Instance(); }

// A null button is passed over, so callers need not check whether the layout has it.
void SetShown(engine::Button* button, bool shown) {
    if (button) button->GetGameObject().SetActive(shown);
}

// The number becomes the text's one argument, as a string. It is 64 bits wide because damage
// scores pass through here as well as stage numbers.
std::string Text(int32_t id, int64_t arg) { return TextUtils::GetText(id, {std::to_string(arg)}); }

}  // namespace

// The result doubles as the index of the state to show, and 1 is the win: rewards are filled in
// for that value alone.
void BattleResult::ShowResult(int32_t result, std::vector<RewardInfo>& rewards) const {
    if (resultState) resultState->SetCurrentState(result);
    if (result == 1 && rewardResult) rewardResult->SetRewards(rewards);
    // Idle is added to track 0 rather than set on it, so an animation already playing there
    // finishes first and the idle then loops.
    for (engine::SkeletonGraphic* figure : {winSke, winFxSke, loseSke, loseFxSke})
        if (figure && figure->State()) figure->State()->AddAnimation(0, "idle", true, 0);
}

// Shared by the result windows' own Bind methods, so these names have to be the same in their
// layouts.
void BattleResultElements::BindResult(ViewBinder& b) {
    b(resultState, "resultState");
    b(rewardResult, "rewardResult");
    b(winSke, "winSke");
    b(winFxSke, "winFxSke");
    b(loseSke, "loseSke");
    b(loseFxSke, "loseFxSke");
}

// ---- UIBattle ----------------------------------------------------------------------------------

void UIBattleCtrl::Bind(ViewBinder& b) {
    b(mask, "mask");
    b(speedState, "speedState");
    b(buttonSpeed, "buttonSpeed");
    b(buttonSetting, "buttonSetting");
    b(textStageName, "textStageName");
    b(textTip, "textTip");
    b(bubbleRoot, "bubbleRoot");
    b(battleFieldPos, "battleFieldPos");
    b(startEffectCover, "startEffectCover");
    b(startEffectWithoutTitleObj, "startEffectWithoutTitleObj");
    b(startEffectWithTitleObj, "startEffectWithTitleObj");
    // The index is part of the bound name: startEffectsWithoutTitle0 to startEffectsWithoutTitle2,
    // and the same for the titled set.
    for (size_t i = 0; i < 3; ++i) {
        b(startEffectsWithoutTitle[i], "startEffectsWithoutTitle" + std::to_string(i));
        b(startEffectsWithTitle[i], "startEffectsWithTitle" + std::to_string(i));
    }
    b(textStartEffectTitle, "textStartEffectTitle");
}

void UIBattle::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto& logic = Logic();
    // Play speeds count from 1 and states from 0, so speed 1 shows state 0 and speed 2 state 1.
    ctrl->speedState->SetCurrentState(logic.playSpeed - 1);
    // The state is read back from the logic after the change, so the button shows whatever speed
    // ChangePlaySpeed settled on.
    ctrl->buttonSpeed->onClick.Add([this] {
        GameplayLogic::Instance().ChangePlaySpeed();
        if (ctrl) ctrl->speedState->SetCurrentState(GameplayLogic::Instance().playSpeed - 1);
    });
    ctrl->buttonSetting->onClick.Add([] { UIManager::Instance().OpenUI<UIGameplaySetting>(); });
    // The start effect's parts stay hidden until ShowStartBattleEffect turns them on.
    ctrl->startEffectCover->SetActive(false);
    ctrl->startEffectWithoutTitleObj->SetActive(false);
    ctrl->startEffectWithTitleObj->SetActive(false);
    ctrl->textStartEffectTitle->GetGameObject().SetActive(false);
    switch (logic.battleType) {
        case ConstGameplay::BATTLE_TYPE_CHALLENGE:
            ctrl->textStageName->SetText(Text(ConstText::TEXT_STAGE_CHALLENGE, logic.battleParam));
            ctrl->textStartEffectTitle->SetText(Text(ConstText::TEXT_STAGE_CHALLENGE, logic.battleParam));
            // The first challenge stage, like the tutorial battle below, hides the settings
            // button, and with it this window's way to the settings and the quit button in them.
            if (logic.battleParam == 1) SetShown(ctrl->buttonSetting, false);
            break;
        case ConstGameplay::BATTLE_TYPE_GUIDE:
            ctrl->textStageName->SetText("战斗教学");
            SetShown(ctrl->buttonSetting, false);
            break;
        case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT:
        case ConstGameplay::BATTLE_TYPE_DUNGEON: UpdateRound(); break;
        case ConstGameplay::BATTLE_TYPE_TRIAL:
            ctrl->textStageName->SetText(Text(ConstText::TEXT_TRIAL_STAGE, logic.battleParam));
            ctrl->textStartEffectTitle->SetText(Text(ConstText::TEXT_TRIAL_STAGE, logic.battleParam));
            ctrl->textTip->SetText(TextUtils::GetText(ConstText::TEXT_TRIAL_NO_OP));
            break;
        default: break;
    }
}

// Writes into the same text that other battle types use for their stage name, so it returns early
// for them. With no scene yet, the round shown is 0.
void UIBattle::UpdateRound() {
    const int32_t type = Logic().battleType;
    if (!ctrl || (type != ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT && type != ConstGameplay::BATTLE_TYPE_DUNGEON)) return;
    Gameplay* scene = GameplayLogic::Scene();
    ctrl->textStageName->SetText(Text(ConstText::TEXT_GAMEPLAY_ROUND, scene ? scene->round : 0));
}

void UIBattle::ShowMask(bool shown) {
    if (ctrl) ctrl->mask->SetActive(shown);
}

// Plays the opening for two seconds in either form: 1000 + 900 + 100 ms with a title, 2000 ms
// without. The training window is hidden meanwhile and shown again at the end. The shared pointer
// keeps this object alive over the waits, though its elements may go.
engine::Task<void> UIBattle::ShowStartBattleEffect() {
    auto keep = shared_from_this();
    auto* train = UIManager::Instance().GetUI<UIBattleTrainCombat>();
    // The argument is the visibility to set: false hides the training window, true brings it back.
    // The window is looked up anew on each call, since it may have closed between the two.
    auto hideTrain = [](bool shown) {
        if (auto* w = UIManager::Instance().GetUI<UIBattleTrainCombat>(); w && w->PanelRoot())
            w->PanelRoot()->SetActive(shown);
    };
    if (train) hideTrain(false);
    if (!ctrl) co_return;
    ctrl->startEffectCover->SetActive(true);
    AudioManager::Instance().PlaySound(START_SOUND);
    const int32_t type = Logic().battleType;
    // These two types are the ones for which OnLoadSuccess fills in textStartEffectTitle; a type
    // added here needs its title set there too.
    const bool titled = type == ConstGameplay::BATTLE_TYPE_CHALLENGE || type == ConstGameplay::BATTLE_TYPE_TRIAL;
    const auto& figures = titled ? ctrl->startEffectsWithTitle : ctrl->startEffectsWithoutTitle;
    // Clips are matched to figures by index, so this array must be at least as long as the figure
    // arrays.
    constexpr std::array<const char*, 3> clips = {"animation", "animation", "2"};
    for (size_t i = 0; i < figures.size(); ++i)
        if (figures[i] && figures[i]->State()) figures[i]->State()->SetAnimation(0, clips[i], false);
    // The window may close during the waits: each step looks for its elements again.
    auto effect = [this, titled]() -> engine::GameObject* {
        return ctrl ? (titled ? ctrl->startEffectWithTitleObj : ctrl->startEffectWithoutTitleObj) : nullptr;
    };
    // No null check is needed here: ctrl was checked above and nothing has waited since. After the
    // waits below there is one.
    effect()->SetActive(true);
    if (titled) {
        co_await engine::Delay(1000);
        if (ctrl) ctrl->textStartEffectTitle->GetGameObject().SetActive(true);
        co_await engine::Delay(900);
        if (ctrl) ctrl->textStartEffectTitle->GetGameObject().SetActive(false);
        co_await engine::Delay(100);
    } else {
        co_await engine::Delay(2000);
    }
    if (engine::GameObject* shown = effect()) shown->SetActive(false);
    if (ctrl) ctrl->startEffectCover->SetActive(false);
    hideTrain(true);
}

// Gives one rectangle for each cell, in the order of the cells, and then the battlefield's.
// Without a scene, board or camera the cells are left out, so a caller can't count on the result
// being one longer than its input.
std::vector<UIRect> UIBattle::GuideBeadHoles(const std::vector<std::pair<int32_t, int32_t>>& cells,
                                             float unitsPerPixel) const {
    std::vector<UIRect> holes;
    const Gameplay* scene = GameplayLogic::Scene();
    const engine::Camera* camera = GameCamera::mainCamera.Get();
    if (scene && scene->board && camera) {
        const engine::Transform& board = scene->board->GetTransform();
        for (const auto& [x, y] : cells) {
            const engine::Vec3 local = Gameplay::BeadPosToBoardPos(static_cast<float>(x), static_cast<float>(y), 0);
            const engine::Vec3 centre = camera->WorldToScreenPoint(board.TransformPoint(local));
            // The corner lies one BASE_UNIT from the centre on both axes. Projecting both points
            // through the camera gives half the hole's size in pixels, whatever the board's scale
            // and the camera's zoom.
            const engine::Vec3 corner = camera->WorldToScreenPoint(
                board.TransformPoint({local.x + Gameplay::BASE_UNIT, local.y + Gameplay::BASE_UNIT, local.z}));
            // The position stays in screen pixels and the size alone is converted. With the corner
            // 40 pixels from the centre and 0.5 units to a pixel, the hole is 2 * 40 * 0.5 = 40
            // units wide.
            holes.push_back({centre.x, centre.y, 2 * std::abs(corner.x - centre.x) * unitsPerPixel,
                             2 * std::abs(corner.y - centre.y) * unitsPerPixel});
        }
    }
    if (ctrl && ctrl->battleFieldPos) holes.push_back(RectOfPart(ctrl->battleFieldPos));
    return holes;
}

// ---- mode windows ------------------------------------------------------------------------------

void UIBattleComboChallengeCtrl::Bind(ViewBinder& b) {
    b(textHistoryCombo, "textHistoryCombo");
    b(textCurrentCombo, "textCurrentCombo");
    b(buttonBack, "buttonBack");
}

void UIBattleComboChallenge::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([] { GameplayLogic::Instance().QuitGameplayComboChallenge(); });
    // The stored record has to be read before UpdateCombo(0), which draws both lines from the two
    // fields.
    historyMaxCombo = static_cast<int32_t>(BattleFlowNeighboursPort::Get().ServerMaxCombo());
    maxCombo = 0;
    UpdateCombo(0);
}

// Both figures can only rise: with a record of 12 and a best of 5, a combo of 7 shows 12 and 7,
// and one of 15 then shows 15 and 15. They are raised before the check on ctrl, so a combo counts
// even when there is nothing to draw it on.
void UIBattleComboChallenge::UpdateCombo(int32_t combo) {
    historyMaxCombo = std::max(historyMaxCombo, combo);
    maxCombo = std::max(maxCombo, combo);
    if (!ctrl) return;
    ctrl->textHistoryCombo->SetText("连消数：【" + StringUtils::ToChineseNum(historyMaxCombo) + "】");
    ctrl->textCurrentCombo->SetText("连消数：【" + StringUtils::ToChineseNum(maxCombo) + "】");
}

void UIBattleLessonCtrl::Bind(ViewBinder& b) {
    b(textName, "textName");
    b(textSub, "textSub");
    b(textText, "textText");
    b(buttonBack, "buttonBack");
}

void UIBattleLesson::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UpdateText();
    ctrl->buttonBack->onClick.Add([] { GameplayLogic::Instance().QuitGameplayLesson(); });
}

// Run on loading, and again by the lesson's result window once it has moved battleParam on to the
// next lesson.
void UIBattleLesson::UpdateText() {
    if (!ctrl) return;
    auto [name, text] = BattleFlowNeighboursPort::Get().FormLessonTexts(Logic().battleParam);
    // The name is split at its first space: "A B C" gives "A" as the title and "B C" as the
    // subtitle. Without a space the whole name is the title and the subtitle is cleared.
    const size_t space = name.find(' ');
    ctrl->textName->SetText(space == std::string::npos ? name : name.substr(0, space));
    ctrl->textSub->SetText(space == std::string::npos ? std::string() : name.substr(space + 1));
    ctrl->textText->SetText(text);
}

void UIBattleTrainCombatCtrl::Bind(ViewBinder& b) {
    b(textScore, "textScore");
    b(historyScore, "historyScore");
    b(buttonBack, "buttonBack");
}

// Only the record is drawn here; the current score's text keeps what the layout holds until the
// first UpdateScore.
void UIBattleTrainCombat::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([] { GameplayLogic::Instance().QuitGameplayTrainCombat(); });
    historyScore = BattleFlowNeighboursPort::Get().HistoryCombatDamage();
    ctrl->historyScore->SetText(Text(ConstText::TEXT_TRAIN_COMBAT_BEST, historyScore));
}

// The record follows the running score as soon as that passes it: with 500 stored, a score of 800
// shows 800 on both lines. This raises the window's own copy and stores nothing.
void UIBattleTrainCombat::UpdateScore(int64_t score) {
    historyScore = std::max(historyScore, score);
    if (!ctrl) return;
    ctrl->historyScore->SetText(Text(ConstText::TEXT_TRAIN_COMBAT_BEST, historyScore));
    ctrl->textScore->SetText(Text(ConstText::TEXT_TRAIN_COMBAT_CURRENT, score));
}

void UIGameplaySettingCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonClose2, "buttonClose2");
    b(buttonQuit, "buttonQuit");
    b(gameSetting, "gameSetting");
}

// Lessons, combo challenges and training have exits of their own; the remaining types share
// QuitGameplay. A new type with its own exit needs a case here, or it leaves by the common one.
void UIGameplaySetting::QuitByBattleType() {
    auto& logic = GameplayLogic::Instance();
    switch (logic.battleType) {
        case ConstGameplay::BATTLE_TYPE_FORM_LESSON: logic.QuitGameplayLesson(); break;
        case ConstGameplay::BATTLE_TYPE_COMBO_CHALLENGE: logic.QuitGameplayComboChallenge(); break;
        case ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT: logic.QuitGameplayTrainCombat(); break;
        default: logic.QuitGameplay(); break;
    }
}

// Each way out offered by this window calls this before Close, because it does nothing once ctrl
// is gone.
void UIGameplaySetting::CheckSave() {
    if (!ctrl) return;
    if (auto* panel = ctrl->gameSetting->GetComponent<ISettingPanel>()) panel->CheckSave();
}

void UIGameplaySetting::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    if (auto* panel = ctrl->gameSetting->GetComponent<ISettingPanel>()) panel->InitSetting();
    for (auto* button : {ctrl->buttonClose, ctrl->buttonClose2})
        button->onClick.Add([this] {
            CheckSave();
            Close();
        });
    ctrl->buttonQuit->onClick.Add([this] {
        // The confirmation may outlast this window, so its callback owns a shared pointer instead
        // of a bare this.
        auto self = std::static_pointer_cast<UIGameplaySetting>(shared_from_this());
        MessageUtils::ShowConfirm(ConstText::TEXT_GAMEPLAY_QUIT_CONFIRM, [self] {
            // Settings are saved while the window still has its elements, then it closes, and the
            // battle is left last.
            self->CheckSave();
            self->Close();
            QuitByBattleType();
        });
    });
}

// ---- results -----------------------------------------------------------------------------------

namespace {
// Takes no window, so it can run on after the one that started it has closed. The battle ends only
// once the friend question has been answered or passed over by ShowAddFriendAndWait.
engine::Task<void> AskFriendThenEnd() {
    co_await GameplayLogic::Instance().ShowAddFriendAndWait();
    GameplayLogic::Instance().EndGameplay();
}
// Wires the buttons that the plain and the dungeon result windows have in common; buttonClose is
// left to them, as they end differently. The window is captured by reference, which holds as long
// as the buttons belong to that same window.
void BindEndButtons(UIBattleEndCtrl& ctrl, IUIView& window) {
    ctrl.buttonClose2->onClick.Add([] { GameplayLogic::Instance().QuitGameplay(); });
    ctrl.buttonChangeTeam->onClick.Add([&window] {
        GameplayLogic::Instance().ReprepareGameplay();
        window.Close();
    });
    ctrl.buttonHero->onClick.Add([] { GameplayLogic::Instance().EndOpenHero(); });
}
}  // namespace

void UIBattleEndCtrl::Bind(ViewBinder& b) {
    BindResult(b);
    b(buttonClose, "buttonClose");
    b(buttonClose2, "buttonClose2");
    b(buttonChangeTeam, "buttonChangeTeam");
    b(buttonHero, "buttonHero");
    // Not every layout has these three, so the code that uses them checks each for null.
    b.Optional(titleWon, "titleWon");
    b.Optional(textScore, "textScore");
    b.Optional(textBestScore, "textBestScore");
}

void UIBattleEnd::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->Result().ShowResult(Logic().gameplayResult, Logic().rewards);
    // Has to follow ShowResult: it hides the win figures and puts the title and the scores in
    // their place.
    if (Logic().battleType == ConstGameplay::BATTLE_TYPE_TRAIN_COMBAT) ShowTrainingScore();
    ctrl->buttonClose->onClick.Add([this] { OnClose1(); });
    BindEndButtons(*ctrl, *this);
}

namespace {
// Reference units above the window's centre: where the win figure stands in the won state.
constexpr float TRAINING_TITLE_Y = 820;
}  // namespace

void UIBattleEnd::ShowTrainingScore() {
    const int64_t score = Logic().totalDamage;
    // The run counts towards the best even if the stored record hasn't been raised yet: with 900
    // stored, a run of 1200 shows 1200 on both lines.
    const int64_t best = std::max(BattleFlowNeighboursPort::Get().HistoryCombatDamage(), score);
    if (ctrl->titleWon) {
        // The title takes the place of the win figure, above the score lines.
        ctrl->titleWon->SetText(TextUtils::GetText(ConstText::TEXT_TRAIN_COMBAT_END));
        if (engine::RectTransform* rect = engine::RectOf(*ctrl->titleWon)) rect->SetAnchoredPosition({0, TRAINING_TITLE_Y});
    }
    for (engine::SkeletonGraphic* figure : {ctrl->winSke, ctrl->winFxSke})
        if (figure) figure->GetGameObject().SetActive(false);
    if (ctrl->textScore) {
        ctrl->textScore->SetText(Text(ConstText::TEXT_TRAIN_COMBAT_RUN_DAMAGE, score));
        ctrl->textScore->GetGameObject().SetActive(true);
    }
    if (ctrl->textBestScore) {
        ctrl->textBestScore->SetText(Text(ConstText::TEXT_TRAIN_COMBAT_BEST, best));
        ctrl->textBestScore->GetGameObject().SetActive(true);
    }
}

void UIBattleEnd::OnClose1() { GameplayLogic::Instance().EndGameplay(); }

void UIBattleEndDungeonCtrl::Bind(ViewBinder& b) {
    UIBattleEndCtrl::Bind(b);
    b(conditionStates[0], "conditionState0");
    b(conditionStates[1], "conditionState1");
    b(conditionStates[2], "conditionState2");
    b(textConditions[0], "textCondition0");
    b(textConditions[1], "textCondition1");
    b(textConditions[2], "textCondition2");
}

void UIBattleEndDungeon::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto& logic = Logic();
    ctrl->Result().ShowResult(logic.gameplayResult, logic.rewards);
    // Unlike the plain result window, this one asks about adding a friend before the battle ends.
    ctrl->buttonClose->onClick.Add([] { AskFriendThenEnd().Forget(); });
    BindEndButtons(*ctrl, *this);
    // The conditions are filled in for a win alone; after any other result their texts and states
    // stay as the layout has them.
    if (logic.gameplayResult != 1) return;
    const auto conds = BattleFlowNeighboursPort::Get().DungeonConditions(BattleWorldPort::Get().DungeonStageId());
    // There are three rows whatever the stage supplies. A row without a condition keeps its layout
    // text, and one without an outcome in logic.conditions counts as not met, state 0.
    for (size_t i = 0; i < 3; ++i) {
        if (i < conds.size()) ctrl->textConditions[i]->SetText(GameplayLogic::GetBattleCondText(conds[i].first, conds[i].second));
        ctrl->conditionStates[i]->SetCurrentState(i < logic.conditions.size() && logic.conditions[i] ? 1 : 0);
    }
}

void UIBattleEndCountDownCtrl::Bind(ViewBinder& b) {
    BindResult(b);
    b(buttonClose2, "buttonClose2");
    b(buttonClose3, "buttonClose3");
    b(buttonNext, "buttonNext");
    b(buttonRestart, "buttonRestart");
    b(textButtonNext, "textButtonNext");
    b(textButtonQuit, "textButtonQuit");
}

void UIBattleEndChallengeCtrl::Bind(ViewBinder& b) {
    UIBattleEndCountDownCtrl::Bind(b);
    b.Optional(difficultyState, "difficultyState");
}

// Sets won and next before the first DrawCountDown, which chooses its text by them, and starts the
// ticks last, once the buttons are wired.
template <class CtrlT>
void UIBattleEndCountDown<CtrlT>::OnLoadSuccess() {
    UIBase<CtrlT>::OnLoadSuccess();
    auto& view = *this->ctrl;
    auto& logic = Logic();
    view.Result().ShowResult(logic.gameplayResult, logic.rewards);
    countDown = COUNT_DOWN_SECONDS;
    won = logic.gameplayResult == 1;
    // Asked after a loss too: for the challenge window the question also sets the difficulty
    // shown.
    next = NextOffered();
    if ((won && !next) || AlwaysSingleButton()) {
        SetShown(view.buttonNext, false);
        // With the next button gone the other one moves to the middle; its height and depth are
        // kept.
        auto position = view.buttonClose2->GetTransform().LocalPosition();
        position.x = 0;
        view.buttonClose2->GetTransform().SetLocalPosition(position);
    }
    DrawCountDown();
    // The first of the buttons and the countdown's end acts, once: a second tap would move on
    // by a second stage, and a countdown running on behind a button would leave twice.
    view.buttonClose2->onClick.Add([this] {
        if (Act()) OnClose2();
    });
    // Quits straight away, without the window's own OnClose2.
    view.buttonClose3->onClick.Add([this] {
        if (Act()) GameplayLogic::Instance().QuitGameplay();
    });
    view.buttonRestart->onClick.Add([this] {
        if (!Act()) return;
        GameplayLogic::Instance().ReprepareGameplay();
        this->Close();
    });
    view.buttonNext->onClick.Add([this] {
        if (Act()) GoNext();
    });
    RunTicks().Forget();
}

// Runs the countdown a frame at a time until it reaches zero or the window closes. Act also sets
// countDown to 0, so a tapped button ends this loop as well.
template <class CtrlT>
engine::Task<void> UIBattleEndCountDown<CtrlT>::RunTicks() {
    auto keep = this->shared_from_this();
    while (!this->Closed() && countDown > 0) {
        co_await engine::NextFrame();
        // The window may have closed during the frame just waited for, and a tick then could still
        // leave the battle a second time.
        if (this->Closed()) co_return;
        // The player's own seconds: no play speed left in force shortens them, and a frame held
        // up (the window's pictures loading, a stall) counts as one frame, not as the seconds
        // it took, so the buttons are on show for the whole countdown.
        Tick(std::min(engine::Engine::Get().UnscaledDeltaTime(), MAX_TICK_SECONDS));
    }
}

// The check keeps a finished countdown from reaching DrawCountDown again, which would act on it.
template <class CtrlT>
void UIBattleEndCountDown<CtrlT>::Tick(float seconds) {
    if (countDown <= 0) return;
    countDown -= seconds;
    DrawCountDown();
}

// Draws the seconds left and, at zero, also takes the window's default way out: quit after a loss,
// the next stage after a win that offers one, otherwise the normal end. Seconds are rounded up, so
// 4.2 shows 5 and 0.3 shows 1, and 0 is not shown while time is left.
template <class CtrlT>
void UIBattleEndCountDown<CtrlT>::DrawCountDown() {
    if (!this->ctrl) return;
    const int64_t n = static_cast<int64_t>(std::ceil(countDown));
    if (countDown > 0) {
        if (!won)
            this->ctrl->textButtonQuit->SetText(Text(ConstText::TEXT_TRIAL_COUNT_DOWN_QUIT, n));
        else
            this->ctrl->textButtonNext->SetText(Text(next ? NextText() : ConstText::TEXT_TRIAL_COUNT_DOWN_QUIT, n));
        return;
    }
    if (!Act()) return;
    if (!won)
        GameplayLogic::Instance().QuitGameplay();
    else if (next)
        GoNext();
    else
        GameplayLogic::Instance().EndGameplay();
}

// Returns true to the first caller alone; whoever gets false must do nothing more. The countdown
// is stopped before that check, so any call ends it.
template <class CtrlT>
bool UIBattleEndCountDown<CtrlT>::Act() {
    countDown = 0;
    if (acted) return false;
    acted = true;
    return true;
}

// The template's methods are defined in this source file, so each control type it is used with
// must be instantiated here, or linking fails.
template class UIBattleEndCountDown<UIBattleEndChallengeCtrl>;
template class UIBattleEndCountDown<UIBattleEndTrialCtrl>;

// More than a question: on a yes it also shows the next stage's difficulty, which counts from 1
// while the states count from 0. On a no the state is left alone.
bool UIBattleEndChallenge::CanEnterNextStage() {
    auto& neighbours = BattleFlowNeighboursPort::Get();
    if (!neighbours.CanEnterNextChallengeStage()) return false;
    if (ctrl && ctrl->difficultyState) ctrl->difficultyState->SetCurrentState(neighbours.NextChallengeStageDifficulty() - 1);
    return true;
}

// CanEnterNextStage stands first so that its difficulty display is set even on stage 1, where no
// next stage is offered.
bool UIBattleEndChallenge::NextOffered() { return CanEnterNextStage() && Logic().battleParam != 1; }

bool UIBattleEndChallenge::AlwaysSingleButton() const { return Logic().battleParam == 1; }

// Raises the stage number at once, so it must run once for each window; its callers go through Act
// for that.
void UIBattleEndChallenge::GoNext() {
    auto self = shared_from_this();
    Logic().battleParam += 1;
    // The window is passed as a parameter, which the coroutine keeps for itself. A capture would
    // live in the lambda, and that is gone when GoNext returns at the first wait.
    auto body = [](std::shared_ptr<IUIView> window) -> engine::Task<void> {
        co_await GameplayLogic::Instance().ShowAddFriendAndWait();
        window->Close();
        co_await GameplayLogic::Instance().ContinueChallengeStage();
    };
    body(self).Forget();
}

void UIBattleEndChallenge::OnClose2() { AskFriendThenEnd().Forget(); }

bool UIBattleEndTrial::NextOffered() { return BattleFlowNeighboursPort::Get().HasNextTrialStage(); }

// There is no friend question here, so the window closes first. The stage number must go up before
// StartGameplayNext begins the new battle.
void UIBattleEndTrial::GoNext() {
    Close();
    Logic().battleParam += 1;
    GameplayLogic::Instance().StartGameplayNext().Forget();
}

void UIBattleEndTrial::OnClose2() { GameplayLogic::Instance().EndGameplay(); }

void UIBattleEndLessonCtrl::Bind(ViewBinder& b) {
    BindResult(b);
    b(buttonClose, "buttonClose");
    b(buttonClose2, "buttonClose2");
    b(buttonClose3, "buttonClose3");
    b(buttonRestart, "buttonRestart");
    b(buttonNext, "buttonNext");
}

void UIBattleEndLesson::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    auto& logic = Logic();
    ctrl->Result().ShowResult(logic.gameplayResult, logic.rewards);
    // With rewards to give, the lesson ends through EndGameplayLesson, which is handed the reward
    // objects on show; without any, or with the elements gone, it is simply quit.
    auto closeLesson = [this] {
        auto& l = GameplayLogic::Instance();
        if (!l.rewards.empty() && ctrl)
            l.EndGameplayLesson(ctrl->rewardResult->GetRewardObjects()).Forget();
        else
            l.QuitGameplayLesson();
    };
    ctrl->buttonClose->onClick.Add(closeLesson);
    ctrl->buttonClose2->onClick.Add(closeLesson);
    ctrl->buttonClose3->onClick.Add([] { GameplayLogic::Instance().QuitGameplayLesson(); });
    ctrl->buttonRestart->onClick.Add([] { GameplayLogic::Instance().RestartGameplayLesson().Forget(); });
    ctrl->buttonNext->onClick.Add([this] {
        // Once: a second tap would skip a lesson.
        if (nextTaken) return;
        nextTaken = true;
        auto& l = GameplayLogic::Instance();
        // The number is raised and the lesson advanced before UpdateText, which looks the texts up
        // by battleParam and would otherwise show the finished lesson's.
        l.battleParam += 1;
        BattleFlowNeighboursPort::Get().AdvanceFormLesson();
        if (auto* lesson = UIManager::Instance().GetUI<UIBattleLesson>()) lesson->UpdateText();
        l.RestartGameplayLesson().Forget();
    });
    // Exactly one of the two buttons is shown: next while there is a further lesson, close after
    // the last.
    const bool hasNext = BattleFlowNeighboursPort::Get().HasNextFormLesson(logic.battleParam);
    SetShown(ctrl->buttonNext, hasNext);
    SetShown(ctrl->buttonClose2, !hasNext);
}

}  // namespace game
