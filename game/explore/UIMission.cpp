/*
 * Shows the missions with their countdowns and lets the player start, speed up, claim and refresh
 * them. The window copies the missions from MissionDataManager in display order into the grid;
 * each row keeps the id, index and finish time it was given and runs its countdown from these.
 * Clicks go to MissionLogic, and the window redraws when mission, item or currency events arrive.
 * The rows also share the list's scroll view, which the tutorial's mask query switches off and a
 * successful start switches on again.
 */
#include "game/explore/UIMission.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/ScrollRect.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstItem.h"
#include "game/config/ConstText.h"
#include "game/config/PropCurrency.h"
#include "game/config/PropMission.h"
#include "game/config/PropQuality.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/explore/MissionLogic.h"
#include "game/player/CurrencyDataManager.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardInfo.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr int32_t kFreeRefreshes = 2;

// Tolerates a missing holder, as SetText below does a missing label, so a layout without that part
// is simply left unfilled.
void SetLook(CompositeStateHolder* holder, int32_t state) {
    if (holder) holder->SetCurrentState(state);
}

void SetText(engine::Label* label, const std::string& text) {
    if (label) label->SetText(text);
}

}  // namespace

// Time already over counts as zero and shows "00:00:00"; fractions of a second are dropped, so
// 1999 ms shows as one second.
std::string MissionCell::FormatRemain(int64_t ms) {
    // Whole days lead as the days text ("{0}天") before the hours of the last day: a mission
    // of 30 hours shows "1天 06:00:00", one under a day "23:59:59".
    const int64_t seconds = std::max<int64_t>(0, ms) / 1000;
    const int64_t days = seconds / 86400;
    // The hours are taken modulo 24, so the clock is at most eight characters plus the terminator.
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    if (days == 0) return clock;
    return TextUtils::GetText(ConstText::TEXT_SYSTEM_DAYS_OF, std::to_string(days)) + " " + clock;
}

// The handlers hold a Ref instead of a bare pointer, so a click after the cell is gone does
// nothing. They read missionIndex at the click, because UpdateContent can give the row another
// mission after the handlers were added.
void MissionCell::Initialize() {
    GridViewCell<Mission>::Initialize();
    const engine::Ref<MissionCell> self(this);
    if (auto* complete = buttonComplete.Get())
        complete->onClick.Add([self] {
            if (MissionCell* cell = self.Get()) MissionLogic::Instance().CompleteMission(cell->missionIndex).Forget();
        });
    if (auto* start = buttonStart.Get())
        start->onClick.Add([self] {
            MissionCell* cell = self.Get();
            // A refused start opens no window and leaves the scrolling as it is.
            if (!cell || !MissionLogic::Instance().OnButtonStartClick(cell->missionIndex)) return;
            UIManager::Instance().OpenUI("UIMissionStart");
            if (auto* scroll = cell->listScroll.Get(); scroll && !scroll->IsEnabled()) scroll->SetEnabled(true);
        });
    if (auto* speedUp = buttonSpeedUp.Get())
        speedUp->onClick.Add([self] {
            if (MissionCell* cell = self.Get()) MissionLogic::Instance().OnButtonSpeedUpClick(cell->missionIndex);
        });
}

void MissionCell::UpdateContent(const Mission& mission) {
    // Stored before the table lookup because the button handlers and Update work from these
    // fields. Without a table row the rest keeps its former look.
    missionIndex = mission.index;
    shownFinishTime = mission.finishTime;
    shownMissionId = mission.missionId;
    const PropMission* row = PropMission::Get(mission.missionId);
    if (!row) return;
    SetText(textName.Get(), row->name);
    // Qualities count from 1 and looks from 0: quality 3 takes look 2 of the five built below.
    SetLook(qualityState.Get(), row->quality - 1);
    const PropQuality* quality = PropQuality::Get(row->quality);
    SetText(textQuality.Get(), quality ? quality->name : std::string());
    const int64_t now = TimeUtils::GetTimeStamp();
    // A finish time of 0 means not started. At exactly the finish time the mission already counts
    // as finished, the same boundary Update uses.
    if (mission.finishTime == 0) {
        SetLook(missionState.Get(), STATE_IDLE);
    } else if (now < mission.finishTime) {
        SetLook(missionState.Get(), STATE_RUNNING);
        UpdateTime(mission);
    } else {
        SetLook(missionState.Get(), STATE_FINISHED);
    }
    SetText(textCost.Get(), StringUtils::GetShowedNumber(row->costInformation));
    SetText(textCostSpeedUp.Get(), std::to_string(row->coinForSpeed));
    const int32_t coins = CurrencyDataManager::Instance().GetCurrency(ConstCurrency::CURRENCY_COIN);
    // Look 1 means the coins suffice: a price of 100 is met by exactly 100 coins.
    SetLook(speeeCostState.Get(), coins >= row->coinForSpeed ? 1 : 0);
    if (auto* reward = rewardCell.Get())
        reward->UpdateContent(RewardInfo::ValueOf(row->rewardType, row->rewardParam, row->rewardNum));
}

// Turns the time left into the filled share. With a costTime of 3600 s and 900000 ms left, the
// total is 3600000 ms and the bar stands at 1 - 0.25 = 0.75. The clamp keeps it within 0 and 1
// when the time left is negative or longer than the whole duration.
void MissionCell::UpdateTime(const Mission& mission) {
    const PropMission* row = PropMission::Get(mission.missionId);
    if (!row) return;
    const int64_t remain = mission.finishTime - TimeUtils::GetTimeStamp();
    // A table duration of 0 would divide by zero: such a mission shows its bar full.
    const double total = static_cast<double>(row->costTime) * 1000.0;
    const double done = total > 0 ? 1.0 - static_cast<double>(remain) / total : 1.0;
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(static_cast<float>(std::clamp(done, 0.0, 1.0)));
    SetText(textRemainTime.Get(), FormatRemain(remain));
}

void MissionCell::Update() {
    // Idle missions have no countdown to advance.
    if (shownFinishTime == 0) return;
    // A countdown that ends turns the row into a finished one at once, its claim in place of
    // the speed-up the server would refuse now.
    if (TimeUtils::GetTimeStamp() >= shownFinishTime) {
        // Only a running look is changed, so the switch happens once and later updates leave the
        // row alone.
        if (missionState && missionState->CurrentState() == STATE_RUNNING) SetLook(missionState.Get(), STATE_FINISHED);
        return;
    }
    Mission shown;
    shown.missionId = shownMissionId;
    shown.finishTime = shownFinishTime;
    UpdateTime(shown);
}

void MissionCell::Bind(ViewBinder& b) {
    b(missionState, "missionState");
    b(textName, "textName");
    b(textCost, "textCost");
    b(progressBar, "progressBar");
    b(textRemainTime, "textRemainTime");
    b(textCostSpeedUp, "textCostSpeedUp");
    b(speeeCostState, "speeeCostState");
    b(textQuality, "textQuality");
    b(rewardCell, "rewardCell");
    b(qualityState, "qualityState");
    b(buttonComplete, "buttonComplete");
    b(buttonStart, "buttonStart");
    b(buttonSpeedUp, "buttonSpeedUp");
}

// listScroll isn't among the parts named in Bind, so it is remapped here; a cloned row would
// otherwise keep the reference of the row it was copied from.
void MissionCell::RemapReferences(const engine::CloneContext& context) {
    BoundCell::RemapReferences(context);
    listScroll = context.Remap(listScroll);
}

void DecorateViewElement(MissionGridView& grid) {
    // The child names must equal those in MissionCell::Bind. The number of looks follows their
    // use: three mission states, two for the speed-up cost and five qualities.
    trainview::BuildRowGrid<MissionGridView, MissionCell>(grid, [](engine::GameObject& object) {
        auto& cell = trainview::AddRow<MissionCell>(object);
        cell.missionState = &trainview::AddLooks(object, "missionState", 3);
        cell.textName = &trainview::AddLabel(object, "textName");
        cell.textCost = &trainview::AddLabel(object, "textCost");
        cell.progressBar = &object.CreateChild("progressBar").AddComponent<engine::Image>();
        cell.textRemainTime = &trainview::AddLabel(object, "textRemainTime");
        cell.textCostSpeedUp = &trainview::AddLabel(object, "textCostSpeedUp");
        cell.speeeCostState = &trainview::AddLooks(object, "speeeCostState", 2);
        cell.textQuality = &trainview::AddLabel(object, "textQuality");
        cell.qualityState = &trainview::AddLooks(object, "qualityState", 5);
        for (auto [field, name] : {std::pair{&cell.buttonComplete, "buttonComplete"}, std::pair{&cell.buttonStart, "buttonStart"},
                                   std::pair{&cell.buttonSpeedUp, "buttonSpeedUp"}}) {
            auto& button = object.CreateChild(name);
            button.AddComponent<engine::Image>();
            *field = &button.AddComponent<engine::Button>();
        }
    });
    // Rows switch the list's scrolling back on when they start a mission.
    if (MissionCell* cell = grid.cell.Get()) cell->listScroll = grid.scrollRect;
}

void UIMission::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    ctrl->buttonBack->onClick.Add([this] { Close(); });
    ctrl->buttonCompleteAll->onClick.Add([] { MissionLogic::Instance().CompleteAllMission().Forget(); });
    // The two refresh buttons act alike; whether a refresh is free or costs a ticket is not
    // decided here.
    for (engine::Button* refresh : {ctrl->buttonRefresh, ctrl->buttonRefresh2})
        refresh->onClick.Add([] { MissionLogic::Instance().RefreshMission().Forget(); });
    ctrl->Subscribe(Events::OnCurrencyChanged, [this] { UpdateCurrency(); });
    ctrl->Subscribe(Events::OnMissionChanged, [this] { UpdateMission(); });
    // Items matter because UpdateMission also shows whether a refresh ticket is owned.
    ctrl->Subscribe(Events::OnItemChanged, [this] { UpdateMission(); });
    if (ctrl->redDotCompleteAll) ctrl->redDotCompleteAll->Bind(RedDotRoot::Instance().Path("Explore/Mission/MissionComplete"));
    UpdateMission();
    UpdateCurrency();
}

// The order depends on the present time, so it is worked out anew on each call. The missions are
// copied, which leaves the grid with values rather than pointers into the manager.
void UIMission::UpdateMission() {
    if (!ctrl) return;
    std::vector<Mission> shown;
    for (const Mission* mission : MissionDataManager::Instance().DisplayOrder(TimeUtils::GetTimeStamp()))
        shown.push_back(*mission);
    ctrl->missionList->UpdateContents(std::move(shown));
    const int32_t used = MissionDataManager::Instance().refreshCount;
    // With none used the label shows 2, with one used 1; from the second on the ticket look
    // replaces it, and its cost look is 1 if at least one ticket is owned.
    if (used < kFreeRefreshes) {
        SetLook(ctrl->refreshState, 0);
        SetText(ctrl->textRefreshCount, std::to_string(kFreeRefreshes - used));
    } else {
        SetLook(ctrl->refreshState, 1);
        SetLook(ctrl->refreshCostState,
                ItemDataManager::Instance().GetItemNum(ConstItem::ITEM_ID_REFRESH_TICKET) >= 1 ? 1 : 0);
    }
}

void UIMission::UpdateCurrency() {
    if (!ctrl) return;
    // Without a table row the limit shows as 0, for example "120/0".
    const PropCurrency* information = PropCurrency::Get(ConstCurrency::CURRENCY_INFORMATION);
    SetText(ctrl->textInformation,
            std::to_string(CurrencyDataManager::Instance().GetCurrency(ConstCurrency::CURRENCY_INFORMATION)) + "/" +
                std::to_string(information ? information->maxValue : 0));
}

// Null without a view or without a row at position 0, so a non-null result also tells the callers
// below that ctrl is set.
MissionCell* UIMission::FirstMission() const { return ctrl ? ctrl->missionList->GetCellByIndex(0) : nullptr; }

UIRect UIMission::GetMaskRect(const std::string& partName) {
    MissionCell* first = partName == "FirstMission" ? FirstMission() : nullptr;
    if (!first || !first->buttonStart) return {};
    // Holds the list still under the highlight. Starting a mission from a row switches scrolling
    // back on.
    if (ctrl->missionList->scrollRect) ctrl->missionList->scrollRect->SetEnabled(false);
    return RectOfPart(&first->buttonStart->GetGameObject());
}

// Gives the same start button's rectangle but leaves scrolling untouched.
UIRect UIMission::GetCircleRect(const std::string& partName) {
    MissionCell* first = partName == "FirstMission" ? FirstMission() : nullptr;
    if (!first || !first->buttonStart) return {};
    return RectOfPart(&first->buttonStart->GetGameObject());
}

}  // namespace game
