/*
 * Runs the challenge window: the current stage with its rewards, the next progress reward, the top
 * ranking and the start button. Loading wires the buttons and fills the stage part at once, while
 * the ranking follows when its request ends. Stage data is looked up afresh from the campaign port
 * and the config tables at each use, so nothing here needs to be kept in step. The file also holds
 * the row display for rankings, which works with whichever widgets a row has.
 */
#include "game/explore/UIChallenge.h"

#include "engine/ui/RectTransform.h"
#include "game/config/ConstText.h"
#include "game/config/PropChallengeReward.h"
#include "game/config/PropChallengeStage.h"
#include "game/config/PropHero.h"
#include "game/config/PropReward.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/ResourceUtils.h"
#include "game/core/TextUtils.h"
#include "game/explore/ChallengeLogic.h"
#include "game/explore/ExploreBattlePort.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/ExploreRankingPort.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/explore/RankRow.h"
#include "game/playerui/PlayerViewElements.h"
#include "game/player/RewardLogic.h"
#include "game/player/RewardPreviewInfo.h"
#include "game/social/SocialViewUtils.h"
#include "game/ui/ButtonEnhance.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

namespace {

constexpr float kStartCircleExtraHeight = 50;

// Null when the table has no row for the current stage number; callers must check.
const PropChallengeStage* CurrentStage() {
    return PropChallengeStage::Get(ExploreCampaignPort::Get().CurrentChallengeStage());
}

}  // namespace

// Each widget may be null and is then skipped, so layouts can leave some out. RankRow::Of turns
// the raw values into texts and the look: place 2 gives state 1, and no place gives state 3.
void ShowRankRow(int32_t rank, int32_t stageId, int64_t passTime, int32_t level, const std::string& name, int32_t avatar,
                 CompositeStateHolder* rankState, engine::Label* textName, engine::Label* textRank, engine::Label* textStage,
                 engine::Label* textTime, engine::Label* textLevel, engine::Image* imageCharacter, int32_t stageTextId) {
    const RankRow row = RankRow::Of(rank, stageId, passTime, level, stageTextId);
    if (rankState) rankState->SetCurrentState(row.rankState);
    if (textRank) textRank->SetText(row.rankText);
    if (textName) textName->SetText(name);
    if (textLevel) textLevel->SetText(row.levelText);
    if (textStage) textStage->SetText(row.stageText);
    if (textTime) textTime->SetText(row.timeText);
    const PropHero* hero = PropHero::Get(avatar);
    // A player without a hero for a head shows none, not a blank picture.
    if (imageCharacter) imageCharacter->GetGameObject().SetActive(hero != nullptr);
    // The head is loaded without waiting, so the row's texts are in place before the picture.
    if (imageCharacter && hero)
        ResourceUtils::LoadImage(std::string(Paths::HEAD_ROOT) + hero->head, false, std::vector{imageCharacter}).Forget();
}

void DecorateViewElement(ChallengeStageRankGridView& grid) {
    BuildCellGrid<ChallengeStageRankGridView, ChallengeStageRankCell>(grid.GetGameObject(), grid, &BuildRankRow<ChallengeStageRankCell>, kRankListSize);
}

void UIChallengeCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonStart, "buttonStart");
    b(textStageName, "textStageName");
    b(rewardPreview, "rewardPreview");
    b(glowReward, "glowReward");
    b(buttonRank, "buttonRank");
    b(buttonProgressReward, "buttonProgressReward");
    b(textProgressStage, "textProgressStage");
    b(progressRewardObject, "progressRewardObject");
    b(progressRewardCell, "progressRewardCell");
    b(difficultyState, "difficultyState");
    b(rankList, "rankList");
    // Five looks, matching difficulties 1 to 5, which UpdateStage maps to states 0 to 4.
    BuildStates(b, difficultyState, 5);
    RelayoutBuilt(b, buttonClose);
}

void UIChallenge::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIChallengeCtrl& view = *ctrl;
    view.buttonClose->onClick.Add([this] { OnCloseClick(); });
    view.buttonStart->onClick.Add([this] { OnStartClick(); });
    view.buttonProgressReward->onClick.Add([this] { OnProgressRewardClick(); });
    view.buttonRank->onClick.Add([this] { OnRankClick(); });
    // Refreshes only the stage and reward parts when the stage changes; the ranking is loaded just
    // once, when the window opens.
    view.Subscribe(Events::OnChallengeStageChanged, [this] { OnChallengeStageChanged(); });
    UpdateStage();
    UpdateRank().Forget();
    // Opening the window counts as the day's look at the challenge, whether or not a stage is
    // started.
    RedDotDailyChecks::Instance().challengeDailyCheck.MarkChecked();
}

// Fills the stage half and the progress reward half independently: without a row for the current
// stage the first is left as it was, and the second is still updated.
void UIChallenge::UpdateStage() {
    if (!ctrl) return;
    if (const PropChallengeStage* stage = CurrentStage()) {
        if (ctrl->rewardPreview) {
            std::vector<RewardPreviewInfo> list = RewardLogic::Instance().GetRewardPreviewList(stage->reward);
            ctrl->rewardPreview->SetRewards(list);
        }
        ctrl->textStageName->SetText(TextUtils::GetText(ConstText::TEXT_STAGE_CHALLENGE, {std::to_string(stage->id)}));
        // Difficulties count from 1 and states from 0, so difficulty 3 selects state 2.
        ctrl->difficultyState->SetCurrentState(stage->difficulty - 1);
    }
    const PropChallengeReward* next = ChallengeLogic::NextProgressReward();
    if (ctrl->progressRewardObject) ctrl->progressRewardObject->SetActive(next != nullptr);
    if (!next) return;
    ctrl->textProgressStage->SetText(TextUtils::GetText(ConstText::TEXT_STAGE_CHALLENGE, {std::to_string(next->needStage)}));
    // Only the first row of the reward is shown, because there is a single cell. A reward without
    // rows leaves the cell unchanged.
    const auto& rows = PropReward::GetById(next->reward);
    if (ctrl->progressRewardCell && !rows.empty() && rows.front())
        ctrl->progressRewardCell->UpdateContent(RewardPreviewInfo::ValueOf(*rows.front()));
    if (ctrl->glowReward) ctrl->glowReward->SetActive(ChallengeLogic::HasProgressReward());
    // Grey until the ladder reaches it; a press before then says how far that is.
    ShowDimmed(*ctrl->buttonProgressReward, !ChallengeLogic::HasProgressReward());
}

engine::Task<void> UIChallenge::UpdateRank() {
    co_await ExploreCampaignPort::Get().LoadChallengeStageRank();
    // The window may have closed while the ranking loaded.
    if (!ctrl || !ctrl->rankList) co_return;
    // The list is read from the port after the wait, so it holds what the load has just brought.
    ctrl->rankList->UpdateContents(ExploreCampaignPort::Get().ChallengeTopRanking());
}

void UIChallenge::OnStartClick() {
    const PropChallengeStage* stage = CurrentStage();
    if (!stage) return;
    // The needed level itself is enough: with 30 needed, level 29 gets the message and level 30
    // goes on.
    if (FunctionalityLogic::PlayerLevel() < stage->needPlayLevel) {
        MessageUtils::ShowText(ConstText::TEXT_STAGE_CHALLENGE_NEED_LEVEL, {std::to_string(stage->needPlayLevel)});
        return;
    }
    // The window closes before the energy step. That is fine for what follows, since `stage`
    // points to a config row and not into the window, and the callback captures nothing.
    Close();
    ExploreCampaignPort::Get().EnergyDo(stage->costEnergy, [] { ExploreBattlePort::Get().StartChallengeStage(); });
}

// HasProgressReward is false in two cases: the next reward is not reached yet, which shows the
// stage it needs, or no reward is left, which shows nothing.
void UIChallenge::OnProgressRewardClick() {
    if (!ChallengeLogic::HasProgressReward()) {
        if (const PropChallengeReward* next = ChallengeLogic::NextProgressReward())
            MessageUtils::ShowText(ConstText::TEXT_CHALLENGE_REWARD_NOT_REACHED,
                                   {TextUtils::GetText(ConstText::TEXT_STAGE_CHALLENGE, {std::to_string(next->needStage)})});
        return;
    }
    ExploreCampaignPort::Get().ReceiveChallengeReward();
}

void UIChallenge::OnRankClick() {
    ExploreRankingPort::Get().OpenRankUI(RANKING_CHALLENGE);
}

// Only the part "Start" is known. Other names, or a window whose view or button is absent, give an
// empty rectangle.
UIRect UIChallenge::GetMaskRect(const std::string& partName) {
    if (partName != "Start" || !ctrl || !ctrl->buttonStart) return {};
    return RectOfPart(&ctrl->buttonStart->GetGameObject());
}

// Same part and same empty result as GetMaskRect, but the area is made taller by
// kStartCircleExtraHeight, with nothing added to the width.
UIRect UIChallenge::GetCircleRect(const std::string& partName) {
    if (partName != "Start" || !ctrl || !ctrl->buttonStart) return {};
    return RectOfPart(&ctrl->buttonStart->GetGameObject(), 0, kStartCircleExtraHeight);
}

}  // namespace game
