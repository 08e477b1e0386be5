/*
 * Runs the trial tower window, its floor rows and the separate ranking window. UpdateTrial takes
 * the floor ids and counters from TrialLogic and TrainDataManager and refills the list, and each
 * row then looks up its stage, reward and monster in the config tables. Presses on a row go
 * through TrialLogic's checks to ExploreBattlePort, and the trial-changed event redraws the window
 * without moving the list. Asking for the first floor's mask rect switches the list's scrolling
 * off, and starting a challenge switches it on again. The ranking window requests nothing itself
 * and shows what TrialLogic already holds.
 */
#include "game/explore/UITrial.h"

#include <string>

#include "game/config/ConstText.h"
#include "game/config/PropBattleForm.h"
#include "game/config/PropMonster.h"
#include "game/config/PropReward.h"
#include "game/config/PropTrialStage.h"
#include "game/core/Events.h"
#include "game/core/TextUtils.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/explore/ExploreViewParts.h"
#include "game/explore/TrainDataManager.h"
#include "game/explore/TrialLogic.h"
#include "game/explore/UIChallenge.h"
#include "game/core/ResourceUtils.h"
#include "game/player/RewardLogic.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The gameplay type of a trial battle.
constexpr int32_t kTrialGameplay = 7;
// The formation slot whose monster stands for the floor.
constexpr size_t kGuardianSlot = 7;
// The floor states from the highest passed floor down (2 the highest passed, 3 those below).
constexpr int32_t kFloorPassedState = 2;

// The six quality looks fit qualities 1 to 6, as UpdateContent subtracts one, and the four trial
// looks fit floor states 0 to 3. No red dot or figure is made here, so the row code has to accept
// both as null.
void BuildFloorRow(engine::GameObject& object) {
    auto& cell = AddCellFrame<TrialStageCell>(object, {980, 160});
    cell.qualityState = &AddBuiltStates(object, "qualityState", 6);
    cell.textName = &AddBuiltLabel(object, "textName");
    cell.textQuickPass = &AddBuiltLabel(object, "textQuickPass");
    cell.imageRewardIcon = &object.CreateChild("imageRewardIcon").AddComponent<engine::Image>();
    cell.textRewardNum = &AddBuiltLabel(object, "textRewardNum");
    cell.trialState = &AddBuiltStates(object, "trialState", 4);
    cell.buttonChallenge = &AddBuiltButton(object, "buttonChallenge");
    cell.buttonQuickPass = &AddBuiltButton(object, "buttonQuickPass");
}

// Undoes the scroll lock set by GetFisrtCellMaskRect. The row has no pointer to its window, so it
// asks UIManager, and the window, its view or the list may each be absent.
void ReenableFloorScroll() {
    auto* window = UIManager::Instance().GetUI<UITrial>();
    UITrialCtrl* view = window ? window->Ctrl() : nullptr;
    if (view && view->stageList && view->stageList->scrollRect) view->stageList->scrollRect->SetEnabled(true);
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------

void TrialStageCell::Initialize() {
    GridViewCell<int32_t>::Initialize();
    if (auto* b = buttonChallenge.Get())
        b->onClick.Add([ref = engine::Ref<TrialStageCell>(this)] {
            // The handler holds a weak reference instead of the raw pointer, so a press that
            // arrives after the row is gone does nothing.
            if (auto* cell = ref.Get()) cell->OnButtonChallengeClick();
        });
    if (auto* b = buttonQuickPass.Get())
        b->onClick.Add([ref = engine::Ref<TrialStageCell>(this)] {
            if (auto* cell = ref.Get()) cell->OnButtonQuickPassClick();
        });
    if (auto* badge = redDotQuickPass.Get()) badge->Bind(RedDotRoot::Instance().Path("Explore/Trial/QuickPass"));
}

void TrialStageCell::UpdateContent(const int32_t& floorId) {
    floor = floorId;
    if (auto* label = textName.Get()) label->SetText(TextUtils::GetText(ConstText::TEXT_TRIAL_STAGE, {std::to_string(floorId)}));
    const int32_t floorState = TrialLogic::FloorState(floorId);
    if (auto* state = trialState.Get()) state->SetCurrentState(floorState);
    const PropTrialStage* stage = PropTrialStage::Get(floorId);
    // A floor still to pass shows what its first pass pays; a passed one, whose first reward is
    // taken, what its sweep pays. With its amount, not the icon alone.
    const bool passed = floorState >= kFloorPassedState;
    // States 0 and 1 pick the first-pass reward, 2 and 3 the quick-pass reward. A floor without a
    // config row leaves this null, which the lines below test.
    const auto* rows = stage ? &PropReward::GetById(passed ? stage->quickPassReward : stage->firstPassReward) : nullptr;
    // Only the first reward row is shown. With no stage or no reward the text is emptied, so a
    // reused row does not keep the amount of the floor it showed before.
    if (auto* label = textRewardNum.Get()) label->SetText(rows && !rows->empty() && rows->front() ? rows->front()->AmountText() : "");
    if (rows && !rows->empty() && rows->front()) {
        const PropReward& first = *rows->front();
        const RewardLogic& rewards = RewardLogic::Instance();
        // Qualities count from 1 and states from 0, so quality 3 selects state 2.
        if (auto* state = qualityState.Get()) state->SetCurrentState(rewards.GetRewardQuality(first.rewardType, first.rewardParam) - 1);
        if (imageRewardIcon)
            ResourceUtils::LoadImage(rewards.GetRewardIcon(first.rewardType, first.rewardParam), false,
                                     std::vector{imageRewardIcon.Get()})
                .Forget();
    }
    if (SdFigure* figure = characterUI.Get()) {
        const PropBattleForm* form = stage ? PropBattleForm::Get(stage->formation) : nullptr;
        // The size test guards the index: slot 7 exists only from eight entries on. A formation
        // {0, 21, 0} is too short, gives 0 here, and the loop below then picks 21.
        int32_t monsterId = form && form->monster.size() > kGuardianSlot ? form->monster[kGuardianSlot] : 0;
        // A formation with no guardian in its slot shows its first monster: every floor has a face.
        if (monsterId == 0 && form)
            for (int32_t id : form->monster)
                if (id != 0) {
                    monsterId = id;
                    break;
                }
        // The id is still 0 when the formation is missing or holds only zeros; the figure is then
        // cleared so a reused row does not show another floor's monster.
        const PropMonster* monster = monsterId != 0 ? PropMonster::Get(monsterId) : nullptr;
        if (monster)
            figure->LoadAnimation(SdFigure::PathOfCharacter(monster->character)).Forget();
        else
            figure->ClearAnimation();
    }
    // The count is shared by the whole tower, so every row shows the same number whatever its
    // floor.
    if (auto* label = textQuickPass.Get())
        label->SetText(TextUtils::GetText(ConstText::TEXT_GAMEPLAY_QUICK_PASS_TIMES,
                                          {std::to_string(TrainDataManager::Instance().TrialQuickPassLeft())}));
}

// The top-floor test comes first so that a player who has finished the tower gets the message
// instead of whatever CanChallenge decides.
void TrialStageCell::OnButtonChallengeClick() {
    // Past the top floor there is nothing to climb.
    if (!PropTrialStage::Get(TrialLogic::NextFloor())) {
        MessageUtils::ShowText(ConstText::TEXT_TRIAL_TOP_FLOOR_PASSED);
        return;
    }
    if (!TrialLogic::Instance().CanChallenge()) return;
    // The battle gets the next floor to climb, not this row's own floor field.
    ExploreBattlePort::Get().PrepareGameplay(kTrialGameplay, TrialLogic::NextFloor());
    // Reached only when a challenge goes ahead; a refused press leaves the scroll as it was.
    ReenableFloorScroll();
}

void TrialStageCell::OnButtonQuickPassClick() {
    // No floor is passed on, so the row that was pressed makes no difference to the sweep.
    if (TrialLogic::Instance().CanQuickPass()) ExploreBattlePort::Get().QuickPassTrial();
}

void TrialStageCell::Bind(ViewBinder& b) {
    b(qualityState, "qualityState");
    b(textName, "textName");
    b(textQuickPass, "textQuickPass");
    b(imageRewardIcon, "imageRewardIcon");
    b(textRewardNum, "textRewardNum");
    b(trialState, "trialState");
    b(buttonChallenge, "buttonChallenge");
    b(buttonQuickPass, "buttonQuickPass");
    b(redDotQuickPass, "redDotQuickPass");
    b(characterUI, "characterUI");
}

void DecorateViewElement(TrialStageGridView& grid) {
    BuildCellGrid<TrialStageGridView, TrialStageCell>(grid.GetGameObject(), grid, &BuildFloorRow, {1000, 600});
}

// Rank rows use the shared BuildRankRow, so changing their parts there affects the other lists
// built with it.
void DecorateViewElement(TrialRankGridView& grid) {
    BuildCellGrid<TrialRankGridView, TrialRankCell>(grid.GetGameObject(), grid, &BuildRankRow<TrialRankCell>, kRankListSize);
}

// ---- the tower window ---------------------------------------------------------------------

void UITrialCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(stageList, "stageList");
    b(buttonReward, "buttonReward");
    b(buttonBuyQuickPass, "buttonBuyQuickPass");
    b(textProgress, "textProgress");
    b(textQuickPassCount, "textQuickPassCount");
    b(textBuyQuickPassCount, "textBuyQuickPassCount");
    b(buttonRank, "buttonRank");
    b(rankList, "rankList");
    b(redDotProgress, "redDotProgress");
    b(progressState, "progressState");
    // Two states, matching the 0 and 1 that UpdateTrial sets.
    BuildStates(b, progressState, 2);
    RelayoutBuilt(b, buttonBack);
}

void UITrial::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UITrialCtrl& view = *ctrl;
    view.Subscribe(Events::OnTrialChanged, [this] { OnTrialChanged(); });
    view.buttonBack->onClick.Add([this] { OnBackClick(); });
    view.buttonReward->onClick.Add([this] { OnRewardClick(); });
    view.buttonBuyQuickPass->onClick.Add([this] { OnBuyQuickPassClick(); });
    view.buttonRank->onClick.Add([this] { OnRankClick(); });
    if (view.redDotProgress) view.redDotProgress->Bind(RedDotRoot::Instance().Path("Explore/Trial/ProgressReward"));
    // Only this first fill jumps to the default floor; later refreshes pass false and keep the
    // player's scroll position.
    UpdateTrial(true);
    // Runs on its own, so the floors are already visible while the ranking is still loading.
    UpdateRank().Forget();
}

void UITrial::UpdateTrial(bool jumpDefault) {
    if (!ctrl) return;
    // Kept in a member because the default index below is a position in this same vector.
    floors = TrialLogic::FloorIds();
    ctrl->stageList->UpdateContents(floors);
    // The jump follows UpdateContents because the index refers to the new contents; an empty list
    // has nothing to jump to.
    if (jumpDefault && !floors.empty()) ctrl->stageList->JumpTo(TrialLogic::DefaultFloorIndex(floors), Alignment::Middle);
    const TrainDataManager& counters = TrainDataManager::Instance();
    ctrl->textProgress->SetText(TrialLogic::ProgressText());
    ctrl->textQuickPassCount->SetText(TrialLogic::QuickPassCountText());
    ctrl->textBuyQuickPassCount->SetText(std::to_string(counters.TrialQuickPassBuyLeft()));
    // State 1 means a progress reward is waiting, the same test that OnRewardClick makes before
    // claiming.
    ctrl->progressState->SetCurrentState(HasReward() ? 1 : 0);
}

engine::Task<void> UITrial::UpdateRank() {
    co_await TrialLogic::Instance().LoadTrialRank();
    // The window may have closed while the ranking loaded.
    if (!ctrl || !ctrl->rankList) co_return;
    // The list is read from TrialLogic after the wait, not from a returned value, so it shows
    // whatever topRanking holds at that moment.
    ctrl->rankList->UpdateContents(TrialLogic::Instance().topRanking);
}

bool UITrial::HasReward() { return TrialLogic::HasReward(); }

void UITrial::OnRewardClick() {
    // Without a waiting reward the press sends nothing.
    if (HasReward()) TrialLogic::Instance().ReceiveTrialReward().Forget();
}

void UITrial::OnBuyQuickPassClick() { TrialLogic::Instance().OnBuyQuickPassClick(); }

void UITrial::OnRankClick() {
    ExploreRankingPort::Get().OpenRankUI(RANKING_TRIAL);
}

// Finds the row of the lowest floor, which is the last one because the list starts at the top:
// with 100 stages it is index 99. This relies on the list having one row per stage in the config
// table. Returns null while that row is inactive or not yet created, so callers must be ready for
// no result.
TrialStageCell* UITrial::FindFirstCell() const {
    if (!ctrl || !ctrl->stageList) return nullptr;
    const int32_t lowest = PropTrialStage::GetData().Size() - 1;
    for (TrialStageCell* cell : ctrl->stageList->GetGameObject().GetComponentsInChildren<TrialStageCell>())
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Index >= 0 && cell->Index == lowest) return cell;
    return nullptr;
}

// Has a side effect besides returning the rect: it stops the list from scrolling, so the button
// stays where it was measured. Without a row or button it returns an empty rect before that, and
// the list is never locked without a target.
UIRect UITrial::GetFisrtCellMaskRect() {
    TrialStageCell* cell = FindFirstCell();
    if (!cell || !cell->buttonChallenge) return {};
    if (ctrl->stageList->scrollRect) ctrl->stageList->scrollRect->SetEnabled(false);
    return RectOfPart(&cell->buttonChallenge->GetGameObject());
}

// Measures the same button as the mask rect but leaves the scrolling alone.
UIRect UITrial::GetFisrtCellCircleRect() {
    TrialStageCell* cell = FindFirstCell();
    return cell && cell->buttonChallenge ? RectOfPart(&cell->buttonChallenge->GetGameObject()) : UIRect{};
}

// Any other part name gives an empty rect and locks nothing.
UIRect UITrial::GetMaskRect(const std::string& partName) { return partName == "FirstLevel" ? GetFisrtCellMaskRect() : UIRect{}; }

UIRect UITrial::GetCircleRect(const std::string& partName) {
    return partName == "FirstLevel" ? GetFisrtCellCircleRect() : UIRect{};
}

// ---- the ranking window -------------------------------------------------------------------

void UITrialRankingCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonBack, "buttonBack");
    b(rankList, "rankList");
    b(selfRank, "selfRank");
    b(textTopName0, "textTopName0");
    b(textTopName1, "textTopName1");
    b(textTopName2, "textTopName2");
    b(figure0, "figure0");
    b(figure1, "figure1");
    b(figure2, "figure2");
    RelayoutBuilt(b, buttonClose);
}

void UITrialRanking::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonBack->onClick.Add([this] { OnBackClick(); });
    UpdateRank();
}

// Fills the window at once from the rankings stored in TrialLogic, with the top three on the
// podium and the rest in the list. Data that arrives later appears only if this is called again.
void UITrialRanking::UpdateRank() {
    if (!ctrl) return;
    const TrialLogic& logic = TrialLogic::Instance();
    ctrl->rankList->UpdateContents(logic.otherRanking);
    if (ctrl->selfRank) ctrl->selfRank->UpdateContent(logic.selfRank);
    engine::Label* const names[] = {ctrl->textTopName0, ctrl->textTopName1, ctrl->textTopName2};
    SdFigure* const figures[] = {ctrl->figure0, ctrl->figure1, ctrl->figure2};
    for (size_t i = 0; i < std::size(names); ++i) {
        // With two ranked players, i = 2 is out of range, so the third place shows "-" and no
        // figure.
        const bool ranked = i < logic.topRanking.size();
        if (names[i]) SetPlainText(names[i], ranked ? logic.topRanking[i].name() : std::string("-"));
        // Tested after the name is set, so a view without this figure still shows the player's
        // name.
        if (!figures[i]) continue;
        if (ranked)
            figures[i]->LoadAnimation(SdFigure::PathOfHero(logic.topRanking[i].avatar())).Forget();
        else
            figures[i]->ClearAnimation();
    }
}

}  // namespace game
