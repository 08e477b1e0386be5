/*
 * Draws the battle pass window, its purchase window and the level purchase window from the shared
 * pass data. Claims and purchases are not applied here: they go out through BattlePassLogic or
 * Sdk, and the first two windows redraw when OnBattlePassChanged fires. The level purchase window
 * does not subscribe; it reads level and coin when it loads and again on count changes and
 * presses. In the pass window, UpdateBattlePass leads to UpdateTasks and that to UpdateTime, so a
 * full redraw also refreshes the countdowns and the milestone preview.
 */
#include "game/session/Sdk.h"
#include "game/shop/UIBattlePass.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "game/config/ConstBattlePass.h"
#include "game/config/ConstCost.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstStore.h"
#include "game/config/PropBattlePass.h"
#include "game/config/PropBattlePassReward.h"
#include "game/config/PropBattlePassTask.h"
#include "game/config/ConstText.h"
#include "game/core/Events.h"
#include "game/core/SkeletonAnimUtils.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/player/CurrencyDataManager.h"
#include "game/playerui/PriceText.h"
#include "game/player/RewardLogic.h"
#include "game/shop/BattlePassLogic.h"
#include "game/shop/PayLogic.h"
#include "game/player/CostLogic.h"
#include "game/ui/BuiltLists.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/HeroWindowsPort.h"
#include "game/ui/UIManager.h"

namespace game {

using shopview::SetState;
using shopview::SetText;
using shopview::Show;

namespace {
constexpr const char* TOP_LEVEL_TEXT = "本期通行证等级已达上限";
// Levels are grouped in fives, both for the reward preview in the pass window and for the number
// of levels first proposed for purchase.
constexpr int32_t MILESTONE = 5;

BattlePassDataManager& Pass() { return BattlePassDataManager::Instance(); }

// Time left in the season, never negative; 0 when the season is over or the current pass has no
// row.
int64_t SeasonRest(int64_t now) {
    const PropBattlePass* row = PropBattlePass::Get(Pass().battlePassId);
    if (!row) return 0;
    return std::max<int64_t>(0, TimeUtils::GetTime(row->endTime) - now);
}

// Clamps the ratio, so 120 of 100 experience fills the bar exactly, and ignores a missing image.
void SetFill(engine::Image* image, float fill) {
    if (image) image->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

// The rewards of levels `from` … `to`: the free one, and the paid ones when `paid`.
std::vector<RewardPreviewInfo> LevelRewards(int32_t from, int32_t to, bool free, bool paid) {
    // Both ends are included, and `to` below `from` gives an empty list, as for a purchase count
    // of 0. Levels without a row are skipped.
    std::vector<RewardPreviewInfo> list;
    for (int32_t level = from; level <= to; ++level) {
        const PropBattlePassReward* row = PropBattlePassReward::Get(Pass().battlePassId, level);
        if (!row) continue;
        if (free) list.push_back(RewardPreviewInfo::ValueOf(row->freeRewardType, row->freeRewardParam, row->freeRewardNum));
        if (!paid) continue;
        // Type, parameter and number are parallel lists, so the shortest one bounds the index:
        // sizes 2, 2 and 1 give one reward.
        const size_t n = std::min({row->payRewardType.size(), row->payRewardParam.size(), row->payRewardNum.size()});
        for (size_t i = 0; i < n; ++i)
            list.push_back(RewardPreviewInfo::ValueOf(row->payRewardType[i], row->payRewardParam[i], row->payRewardNum[i]));
    }
    auto& rewards = RewardLogic::Instance();
    // Merging comes first, so the sort works on the merged entries.
    auto merged = rewards.MergeRewardPreviewList(list);
    rewards.SortRewardPreviewList(merged);
    return merged;
}
}  // namespace

// ---- cells ---------------------------------------------------------------------------------------

void BattlePassRewardIcon::UpdateRewardIcon(const RewardInfo& reward, int32_t iconState) {
    // The icon is updated many times over its life, but the handler is added once; adding it on
    // each update would send several claims per press. The claim names no level, so the handler
    // needs nothing from the reward shown.
    if (!wired && buttonTake) {
        wired = true;
        buttonTake->onClick.Add([] { BattlePassLogic::Instance().ReceiveBattlePassReward().Forget(); });
    }
    if (rewardCell) rewardCell->UpdateContent(reward);
    shownState = iconState;
    SetState(state, iconState);
}

void BattlePassRewardInfo::UpdateInfo(int32_t level) {
    shownLevel = level;
    SetText(textLevel, std::to_string(level));
    const auto& pass = Pass();
    const PropBattlePassReward* row = PropBattlePassReward::Get(pass.battlePassId, level);
    if (!row) return;
    // State 3 is already received, 1 is not reached yet and 2 can be claimed. With receiveLevel 4
    // and pass level 7, level 4 gives 3, level 5 gives 2 and level 8 gives 1.
    const int32_t freeState = level <= pass.receiveLevel ? 3
                              : level > pass.level       ? 1
                                                         : 2;
    // Stays 0 while the pass is unpaid. Once paid, the same three states apply, but against
    // receiveLevelPay, because the paid track is claimed separately from the free one.
    int32_t payState = 0;
    if (pass.payState != ConstBattlePass::PAY_STATE_NORMAL)
        payState = level <= pass.receiveLevelPay ? 3
                   : level > pass.level          ? 1
                                                 : 2;
    if (rewardIconNormal)
        rewardIconNormal->UpdateRewardIcon(
            RewardInfo::ValueOf(row->freeRewardType, row->freeRewardParam, row->freeRewardNum), freeState);
    const size_t paid = std::min({row->payRewardType.size(), row->payRewardParam.size(), row->payRewardNum.size()});
    auto paidReward = [&](size_t i) {
        return RewardInfo::ValueOf(row->payRewardType[i], row->payRewardParam[i], row->payRewardNum[i]);
    };
    if (paid == 1) {
        if (rewardIconPay1) rewardIconPay1->UpdateRewardIcon(paidReward(0), payState);
        Show(rewardIconPay2, false);
    } else {
        // One info view is redrawn for different levels, as nextRewardInfo is for each milestone,
        // so a second icon hidden by a level with a single paid reward has to be shown again.
        Show(rewardIconPay2, true);
        if (paid >= 1 && rewardIconPay1) rewardIconPay1->UpdateRewardIcon(paidReward(0), payState);
        if (paid >= 2 && rewardIconPay2) rewardIconPay2->UpdateRewardIcon(paidReward(1), payState);
    }
}

void BattlePassTaskCell::Bind(ViewBinder& b) {
    b(taskState, "taskState");
    b(textExp, "textExp");
    b(textCond, "textCond");
    b(buttonGoto, "buttonGoto");
    b(buttonReceive, "buttonReceive");
    b(imageProgress, "imageProgress");
    b(textProgress, "textProgress");
}

void BattlePassTaskCell::Initialize() {
    BoundGridCell<BattlePassTask>::Initialize();
    // Once per cell: each press acts on the task the cell shows then.
    if (buttonGoto)
        buttonGoto->onClick.Add([self = engine::Ref<BattlePassTaskCell>(this)] {
            // The handler holds a Ref and tests it at the press instead of relying on a raw
            // pointer to the cell.
            if (self) BattlePassLogic::Instance().BattlePassGoto(self->battlePassTask.taskId);
        });
    if (buttonReceive)
        buttonReceive->onClick.Add([self = engine::Ref<BattlePassTaskCell>(this)] {
            if (self) BattlePassLogic::Instance().CompleteBattlePassTask(self->battlePassTask.taskId).Forget();
        });
}

void BattlePassTaskCell::UpdateContent(const BattlePassTask& task) {
    // Kept because the button handlers read the task id from here when pressed.
    battlePassTask = task;
    const PropBattlePassTask* row = PropBattlePassTask::Get(task.taskId);
    const int64_t target = row ? row->value : 0;
    const bool claimed = task.state == ConstBattlePass::TASK_STATE_COMPLETE;
    // Claimed is tested first, since a claimed task can have reached its target too. State 2 is
    // claimed, 1 is reached and waiting to be claimed, 0 is still in progress.
    shownState = claimed                ? 2
                 : task.value >= target ? 1
                                        : 0;
    SetState(taskState, shownState);
    SetText(textExp, std::to_string(row ? row->rewardBPExp : 0));
    SetText(textCond, BattlePassLogic::Instance().GetBattlePassString(task.taskId));
    // A claimed task shows its full target whatever its stored value, and others are capped: 12 of
    // 10 reads "10/10", 4 of 10 reads "4/10".
    const int64_t shown = claimed ? target : std::min(task.value, target);
    // A target of 0 gives a full bar, which avoids dividing by zero.
    SetFill(imageProgress, target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0f);
    SetText(textProgress, std::to_string(shown) + "/" + std::to_string(target));
}

// ---- pass window -------------------------------------------------------------------------------

void UIBattlePassCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(buttonActivate, "buttonActivate");
    b(buttonCheck, "buttonCheck");
    b(imageProgress, "imageProgress");
    b(textProgress, "textProgress");
    b(textLevel, "textLevel");
    b(heroFigure, "heroFigure");
    b(tabState, "tabState");
    b(tabGroup, "tabGroup");
    b(taskGroup, "taskGroup");
    b(levelUpEffect, "levelUpEffect");
    b(levelUpEffect2, "levelUpEffect2");
    b(levelUpEffect3, "levelUpEffect3");
    b(buttonBuyLevel, "buttonBuyLevel");
    b(redDotReward, "redDotReward");
    b(redDotTask, "redDotTask");
    b(redDotTaskDaily, "redDotTaskDaily");
    b(redDotTaskWeekly, "redDotTaskWeekly");
    b(redDotTaskPeriod, "redDotTaskPeriod");
    b(payState, "payState");
    b(textRefreshTime, "textRefreshTime");
    b(textTaskRefreshTime, "textTaskRefreshTime");
    b(buttonCompleteAll, "buttonCompleteAll");
    b(nextRewardInfo, "nextRewardInfo");
    b(battlePassTaskGridView, "battlePassTaskGridView");
    b(battlePassRewardGridView, "battlePassRewardGridView");
    // The grids come last because building them uses the grid pointers bound just above.
    BuildGrid<BattlePassTaskCell>(b, battlePassTaskGridView, {1100, 900}, {1080, 240});
    BuildGrid<BattlePassRewardCell>(b, battlePassRewardGridView, {1100, 900}, {1080, 300});
}

void UIBattlePass::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIBattlePassCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { Close(); });
    view.buttonActivate->onClick.Add([] { UIManager::Instance().OpenUI<UIBattlePassBuy>(); });
    view.buttonCheck->onClick.Add([] { UIManager::Instance().OpenUI<UIBattlePassBuy>(); });
    view.buttonBuyLevel->onClick.Add([] { UIManager::Instance().OpenUI<UIBuyBattlePassLevel>(); });
    view.buttonCompleteAll->onClick.Add([] { BattlePassLogic::Instance().CompleteAllBattlePassTask().Forget(); });
    view.tabGroup->onSelectedChanged.Add([this](int32_t i) { SetState(ctrl->tabState, i); });
    view.taskGroup->onSelectedChanged.Add([this](int32_t i) { OnTaskGroupSelectedChanged(i); });
    view.Subscribe(Events::OnBattlePassChanged, [this] { UpdateBattlePass(); });
    auto& tree = RedDotRoot::Instance();
    view.redDotReward->Bind(tree.Path("Home/BattlePass/BattlePassReward"));
    view.redDotTask->Bind(tree.Path("Home/BattlePass/BattlePassTask"));
    view.redDotTaskDaily->Bind(tree.Path("Home/BattlePass/BattlePassTask/BattlePassTaskDaily"));
    view.redDotTaskWeekly->Bind(tree.Path("Home/BattlePass/BattlePassTask/BattlePassTaskWeekly"));
    view.redDotTaskPeriod->Bind(tree.Path("Home/BattlePass/BattlePassTask/BattlePassTaskPeriod"));
    // Must be set before UpdateBattlePass, which ends up filtering the task list by this cycle.
    cycleType = ConstBattlePass::CYCLE_DAILY;
    UpdateBattlePass();
    // Comes after UpdateBattlePass, because the jump needs the rows that call puts into the grid.
    view.battlePassRewardGridView->JumpTo(StartRow(), Alignment::Upper);
    view.update = [this] { UpdateTime(); };
    BattlePassLogic::Instance().playLevelUp = [this] { PlayLevelUp(); };
}

// The hook set on load captures this window, so it has to be cleared here or a later level-up
// would call into a closed window.
void UIBattlePass::OnClose() { BattlePassLogic::Instance().playLevelUp = nullptr; }

int32_t UIBattlePass::StartRow() {
    const auto& pass = Pass();
    if (pass.battlePassId == 0) return 0;
    // A paid pass follows the paid track's claims, an unpaid one the free track's.
    const int32_t received = pass.payState != ConstBattlePass::PAY_STATE_NORMAL ? pass.receiveLevelPay : pass.receiveLevel;
    // Picks the first level still to be claimed, or the current level when all reached ones are
    // claimed, then turns it into a zero-based row. With 4 received at level 7 it opens at row 4
    // (level 5); with 7 received at row 6. Level 0 would give -1, so the result is held at 0.
    const int32_t level = received < pass.level ? received + 1 : pass.level;
    return std::max(level - 1, 0);
}

void UIBattlePass::UpdateBattlePass() {
    if (!ctrl) return;
    UIBattlePassCtrl& view = *ctrl;
    const auto& pass = Pass();
    SetText(view.textLevel, std::to_string(pass.level));
    // No value, or a need of 0, is treated as the top level: the bar is full and the text says so.
    // This also keeps 0 out of the division.
    if (auto need = pass.NextLevelExp(); need && *need > 0) {
        SetText(view.textProgress, std::to_string(pass.exp) + "/" + std::to_string(*need));
        SetFill(view.imageProgress, static_cast<float>(pass.exp) / static_cast<float>(*need));
    } else {
        SetText(view.textProgress, TOP_LEVEL_TEXT);
        SetFill(view.imageProgress, 1);
    }
    if (const PropBattlePass* row = PropBattlePass::Get(pass.battlePassId); row && view.heroFigure)
        HeroWindowsPort::Get().ShowHeroFigure(*view.heroFigure, row->heroId);
    int32_t levels = 0;
    // Counts rows upwards from level 1 and stops at the first gap or at MAX_LEVEL. The grid then
    // gets plain level numbers: three rows give 1, 2, 3.
    if (PropBattlePassReward::GetSubData(pass.battlePassId))
        while (levels < BattlePassDataManager::MAX_LEVEL && PropBattlePassReward::Get(pass.battlePassId, levels + 1))
            ++levels;
    std::vector<int32_t> track(static_cast<size_t>(levels));
    for (int32_t i = 0; i < levels; ++i) track[static_cast<size_t>(i)] = i + 1;
    view.battlePassRewardGridView->UpdateContents(std::move(track));
    SetState(view.payState, std::clamp(pass.payState, 0, 2));
    // No milestone equals -1, so the UpdateTime call at the end of UpdateTasks redraws the
    // milestone rewards even if the milestone is the same. Without this reset, their claim states
    // would stay old after a claim or a purchase.
    prevNextLevel = -1;
    // Exactly one of the two buttons is visible, and both open the same purchase window.
    Show(view.buttonActivate, pass.payState != ConstBattlePass::PAY_STATE_PAY_ADV);
    Show(view.buttonCheck, pass.payState == ConstBattlePass::PAY_STATE_PAY_ADV);
    UpdateTasks();
}

// Sort rank for the task list: reached but unclaimed 0, in progress 1, claimed 3. With task 5 in
// progress, 6 reached and 8 claimed, the list reads 6, 5, 8. A task without a row ranks 0.
int32_t UIBattlePass::GetOrderOf(const BattlePassTask& task) {
    if (task.state == ConstBattlePass::TASK_STATE_COMPLETE) return 3;
    const PropBattlePassTask* row = PropBattlePassTask::Get(task.taskId);
    return row && task.value < row->value ? 1 : 0;
}

void UIBattlePass::OnTaskGroupSelectedChanged(int32_t selectedIndex) {
    static constexpr int32_t kCycles[] = {ConstBattlePass::CYCLE_DAILY, ConstBattlePass::CYCLE_WEEKLY,
                                          ConstBattlePass::CYCLE_PERIOD};
    // An index outside the table of cycles leaves the current list as it is.
    if (selectedIndex < 0 || selectedIndex > 2) return;
    cycleType = kCycles[selectedIndex];
    UpdateTasks();
}

void UIBattlePass::UpdateTasks() {
    if (!ctrl) return;
    taskList.clear();
    bool anyReached = false;
    if (const auto* tasks = Pass().Tasks())
        for (const auto& [id, task] : *tasks) {
            const PropBattlePassTask* row = PropBattlePassTask::Get(id);
            if (row && row->cycle == cycleType) taskList.push_back(task);
            // Looks at the tasks of all cycles, not just the selected one, because the
            // complete-all request takes no cycle. The button can therefore appear on a tab that
            // has nothing to claim.
            anyReached = anyReached || task.IsReached();
        }
    std::sort(taskList.begin(), taskList.end(), [](const BattlePassTask& a, const BattlePassTask& b) {
        const int32_t oa = GetOrderOf(a), ob = GetOrderOf(b);
        if (oa != ob) return oa < ob;
        // Equal ranks fall back to the id, so the order does not depend on the container or on the
        // unstable sort.
        return a.taskId < b.taskId;
    });
    ctrl->battlePassTaskGridView->UpdateContents(taskList);
    Show(ctrl->buttonCompleteAll, anyReached);
    UpdateTime();
}

int32_t UIBattlePass::MilestoneLevel(float rows) {
    // Takes the level of the third row from the top and returns the next multiple of five above
    // it. At rows 0 the third level is 3, giving 5; at rows 2.4 it is 5, giving 10, so the preview
    // moves on as soon as a milestone takes that place. Scrolling above the top is held at level
    // 1, and the result does not exceed MAX_LEVEL.
    const int32_t third = std::max(static_cast<int32_t>(std::floor(rows + 2)), 0) + 1;
    return std::min(third / MILESTONE * MILESTONE + MILESTONE, BattlePassDataManager::MAX_LEVEL);
}

void UIBattlePass::UpdateTime() {
    if (!ctrl) return;
    const int64_t now = TimeUtils::GetTimeStamp();
    const int64_t season = SeasonRest(now);
    SetText(ctrl->textRefreshTime, TextUtils::GetText(ConstText::TEXT_BATTLE_PASS_REMAIN_TIME, {TimeUtils::GetShowDifTime(season)}));
    // Daily and weekly tasks count down to the next day or week change, while period tasks share
    // the season's end.
    int64_t cycle = 0;
    if (cycleType == ConstBattlePass::CYCLE_DAILY)
        cycle = TimeUtils::GetNextDayTimeWithDelta(now) - now;
    else if (cycleType == ConstBattlePass::CYCLE_WEEKLY)
        cycle = TimeUtils::GetNextWeekTimeWithDelta(now) - now;
    else if (cycleType == ConstBattlePass::CYCLE_PERIOD)
        cycle = season;
    SetText(ctrl->textTaskRefreshTime, TimeUtils::GetShowDifTime(std::max<int64_t>(0, cycle)));
    const int32_t milestone = MilestoneLevel(ctrl->battlePassRewardGridView->GetIndex());
    // This method is also the view's update callback, so the reward icons are redrawn only when
    // scrolling changes the milestone or UpdateBattlePass has reset prevNextLevel.
    if (milestone != prevNextLevel) {
        prevNextLevel = milestone;
        if (ctrl->nextRewardInfo) ctrl->nextRewardInfo->UpdateInfo(milestone);
    }
}

void UIBattlePass::PlayLevelUp() {
    if (!ctrl) return;
    ++levelUpsPlayed;
    // The effects are started without waiting for them, and a missing one is skipped.
    for (auto* effect : {ctrl->levelUpEffect, ctrl->levelUpEffect2, ctrl->levelUpEffect3})
        if (effect) SkeletonAnimUtils::PlayAnimationAndGetTask(*effect, "animation").Forget();
}

// ---- pass purchase -------------------------------------------------------------------------------

void UIBattlePassBuyCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(buttonBuyNormal, "buttonBuyNormal");
    b(buttonBuyAdv, "buttonBuyAdv");
    b(buttonBuyAdv2, "buttonBuyAdv2");
    b(payState, "payState");
    b(subAniObj, "subAniObj");
    b(uiObj, "uiObj");
    b(aniBg, "aniBg");
    b(iconAni1, "iconAni1");
    b(iconAni2, "iconAni2");
    b(rewardPreviewAdv, "rewardPreviewAdv");
    b(rewardPreview, "rewardPreview");
}

void UIBattlePassBuy::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIBattlePassBuyCtrl& view = *ctrl;
    view.buttonBack->onClick.Add([this] { Close(); });
    // The three purchase buttons differ only in the goods id they pass to the payment screen.
    // Nothing changes here on the press; the window redraws on OnBattlePassChanged.
    view.buttonBuyNormal->onClick.Add([] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_BATTLE_PASS_NORMAL); });
    view.buttonBuyAdv->onClick.Add([] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE); });
    view.buttonBuyAdv2->onClick.Add([] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_BATTLE_PASS_ADVANCE_DIF); });
    view.Subscribe(Events::OnBattlePassChanged, [this] { UpdateBattlePass(); });
    UpdateBattlePass();
    PlayStartAni().Forget();
}

void UIBattlePassBuy::UpdateBattlePass() {
    if (!ctrl) return;
    const auto& pass = Pass();
    SetState(ctrl->payState, std::clamp(pass.payState, 0, 2));
    const PropBattlePass* row = PropBattlePass::Get(pass.battlePassId);
    if (!row) return;
    shopview::ShowPreview(ctrl->rewardPreviewAdv, RewardLogic::Instance().GetRewardPreviewList(row->rewardAdv));
    // This preview adds up the paid rewards of all levels from 1 to MAX_LEVEL and leaves out the
    // free ones, whatever level the player has reached.
    shopview::ShowPreview(ctrl->rewardPreview, LevelRewards(1, BattlePassDataManager::MAX_LEVEL, false, true));
}

engine::Task<void> UIBattlePassBuy::PlayStartAni() {
    // Keeps the window object alive across the waits below. The view can still go away meanwhile,
    // so ctrl is tested again after them.
    auto keep = shared_from_this();
    if (!ctrl) co_return;
    // Taken before the first wait, while ctrl is known to be there.
    const engine::CancelToken token = ctrl->GetGameObject().LifetimeToken();
    if (ctrl->aniBg) co_await SkeletonAnimUtils::PlayAnimationAndWait(*ctrl->aniBg, "1");
    if (!ctrl || token.IsCancellationRequested()) co_return;
    // After the opening animation "1" ends, "2" loops. It is looked up first because a skeleton
    // may lack it.
    if (auto* s = ctrl->aniBg ? ctrl->aniBg->State() : nullptr; s && s->FindAnimation("2")) s->SetAnimation(0, "2", true);
    // Shown only after the background's opening animation has finished.
    Show(ctrl->subAniObj, true);
    Show(ctrl->uiObj, true);
    std::vector<engine::Task<void>> icons;
    // Both icon animations are requested before either is awaited, and the looping animation is
    // set only once both waits are over.
    for (auto* icon : {ctrl->iconAni1, ctrl->iconAni2})
        if (icon) icons.push_back(SkeletonAnimUtils::PlayAnimationAndGetTask(*icon, "1"));
    for (auto& icon : icons) co_await std::move(icon);
    if (!ctrl) co_return;
    for (auto* icon : {ctrl->iconAni1, ctrl->iconAni2})
        if (auto* s = icon ? icon->State() : nullptr) {
            // Clears the finished animation even when the icon has no "2" to follow it.
            s->ClearTrack(0);
            if (s->FindAnimation("2")) s->SetAnimation(0, "2", true);
        }
}

// ---- level purchase -------------------------------------------------------------------------------

void UIBuyBattlePassLevelCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonOK, "buttonOK");
    b(imageCostIcon, "imageCostIcon");
    b(inputCount, "inputCount");
    b(textPrice, "textPrice");
    b(buttonMax, "buttonMax");
    b(rewardPreview, "rewardPreview");
    b(textTips, "textTips");
}

void UIBuyBattlePassLevel::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonClose->onClick.Add([this] { Close(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ctrl->buttonMax->onClick.Add([this] { OnMaxClick(); });
    if (ctrl->inputCount) ctrl->inputCount->onValueChanged.Add([this](int32_t n) { UpdatePrice(n); });
    UpdateBuyItem();
}

int32_t UIBuyBattlePassLevel::MaxLevels() {
    const int32_t coin = CurrencyDataManager::Instance().coin;
    // With too little coin for one level this still gives 1, so the dialog offers a level and the
    // cost check on OK can tell the player what is missing. Coin for 3 levels gives 3, unless
    // fewer remain before MAX_LEVEL; at the top level the result is 0.
    const int32_t affordable = coin >= ConstBattlePass::LEVEL_PRICE ? coin / ConstBattlePass::LEVEL_PRICE : 1;
    return std::max(0, std::min(affordable, BattlePassDataManager::MAX_LEVEL - Pass().level));
}

void UIBuyBattlePassLevel::UpdateBuyItem() {
    shopview::LoadInto(ctrl->imageCostIcon, CostLogic::Instance().GetCostIcon(ConstCost::COST_CURRENCY, ConstCurrency::CURRENCY_COIN));
    const int32_t max = MaxLevels();
    const int32_t level = Pass().level;
    // Proposes enough levels to reach the next multiple of five, as far as MaxLevels allows: level
    // 7 proposes 3 and level 10 proposes 5. The double remainder keeps the result within 0 to 4
    // even for a negative level.
    const int32_t proposed = std::min(max, MILESTONE - ((level % MILESTONE + MILESTONE) % MILESTONE));
    if (ctrl->inputCount) {
        // The limit is set before the number, so the proposed count is entered under the new
        // range.
        ctrl->inputCount->InitNumberInput(true, max);
        ctrl->inputCount->SetNumber(proposed);
    }
    // Called directly, so the price and preview are filled even when there is no count field.
    UpdatePrice(proposed);
}

void UIBuyBattlePassLevel::UpdatePrice(int32_t count) {
    // Widened before multiplying, so a large count cannot overflow the price shown.
    const int64_t price = static_cast<int64_t>(count) * ConstBattlePass::LEVEL_PRICE;
    SetText(ctrl->textPrice, PriceText(price, CurrencyDataManager::Instance().coin));
    const int32_t level = Pass().level;
    SetText(ctrl->textTips, TextUtils::GetText(ConstText::TEXT_BATTLE_PASS_BUY_LEVEL_TIP, {std::to_string(level + count)}));
    // Covers just the levels being bought: level 7 with count 3 previews 8, 9 and 10. Paid rewards
    // are included only if the pass is already paid.
    shopview::ShowPreview(ctrl->rewardPreview, LevelRewards(level + 1, level + count, true,
                                                            Pass().payState != ConstBattlePass::PAY_STATE_NORMAL));
}

void UIBuyBattlePassLevel::OnMaxClick() {
    // Worked out again at the press, so it uses the coin and level of that moment.
    if (ctrl->inputCount) ctrl->inputCount->SetNumber(MaxLevels());
}

void UIBuyBattlePassLevel::OnOKClick() {
    const int32_t count = ctrl->inputCount ? ctrl->inputCount->Number() : 0;
    // The count field never shows less than 1: at the top level there is nothing to buy.
    if (count <= 0 || Pass().level + count > BattlePassDataManager::MAX_LEVEL) return;
    // Checked before closing, so the dialog stays open when the player cannot pay.
    if (!CostLogic::Instance().CanCostWithMessage(ConstCost::COST_CURRENCY, ConstCurrency::CURRENCY_COIN,
                                                  count * ConstBattlePass::LEVEL_PRICE))
        return;
    Close();
    // The count was read into a local before Close, so sending the purchase needs nothing from
    // this window.
    BattlePassLogic::Instance().BuyBattlePassLevel(count).Forget();
}

}  // namespace game
