/*
 * Runs the dispatch-mission buttons: local checks first, then one guarded request to the server.
 * Preparing a slot records its index and makes one empty hero place for each required element; the
 * start window fills those places and StartMission sends them. The element counters compare the
 * chosen heroes with the row's requirements, which are read afresh from the prepared slot on each
 * call. Slot contents are not changed here; only the started flag and the refresh count are
 * written after a successful reply. The red dot at the end reads the same slots to show that
 * something is finished.
 */
#include "game/explore/MissionLogic.h"

#include <algorithm>
#include <map>
#include <string>

#include "CmdMission.pb.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstError.h"
#include "game/config/ConstText.h"
#include "game/config/PropHero.h"
#include "game/config/PropMission.h"
#include "game/core/Events.h"
#include "game/core/TimeUtils.h"
#include "game/core/TimerManager.h"
#include "game/explore/MissionDataManager.h"
#include "game/explore/RequestGuard.h"
#include "game/net/NetManager.h"
#include "game/player/CurrencyDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// At most this many slots may be occupied at once (of the fifteen).
constexpr int32_t kMaxOccupied = 10;
// Caps the local count of refreshes, not the sending of the request.
constexpr int32_t kMaxRefreshCount = 2;

MissionDataManager& Data() { return MissionDataManager::Instance(); }

// Null when the slots are not loaded, the index is out of range or the mission has no row, so
// callers need a single test for all three.
const PropMission* MissionRow(int32_t index) {
    const Mission* slot = Data().GetMission(index);
    return slot ? PropMission::Get(slot->missionId) : nullptr;
}

// An empty place and a hero without a row both give 0. NeedElements drops 0, so neither can
// satisfy a requirement.
int32_t HeroElement(const MissionHeroItemData& item) {
    if (!item.hero) return 0;
    const PropHero* row = PropHero::Get(item.hero->heroId);
    return row ? row->element : 0;
}

}  // namespace

// Zero entries in the row are unused places and are skipped; a row of 3, 0, 5 gives 3 and 5. The
// size of this list decides how many hero places a mission gets.
std::vector<int32_t> MissionLogic::NeedElements() const {
    std::vector<int32_t> out;
    if (const PropMission* row = MissionRow(startingMissionIndex))
        for (int32_t element : row->needElement)
            if (element != 0) out.push_back(element);
    return out;
}

engine::Task<void> MissionLogic::StartMission() {
    // The guard is a local of the coroutine, so it spans the wait for the reply, not just the
    // sending.
    RequestGuard guard(startInFlight);
    if (!guard.acquired) co_return;
    Proto::CmdStartMissionReqMsg req;
    req.set_index(startingMissionIndex);
    // Empty places are sent as 0 instead of being left out, so the heroes keep their positions
    // relative to the required elements.
    for (const auto& item : missionHeros) req.add_heroes(item.hero ? item.hero->heroUid : 0);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdStartMissionRspMsg>(CmdCode::StartMission, req);
    // On failure the window stays open and the chosen heroes are kept, so the player can try
    // again.
    if (result.resultCode != RESULT_OK) co_return;
    UIManager::Instance().CloseUI("UIMissionStart");
    Data().started = true;
}

// The reply is ignored on purpose: the slot's new state arrives by push, so nothing is updated
// here on success or failure.
engine::Task<void> MissionLogic::CompleteMission(int32_t index) {
    RequestGuard guard(completeInFlight);
    if (!guard.acquired) co_return;
    Proto::CmdCompleteMissionReqMsg req;
    req.set_index(index);
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteMissionRspMsg>(CmdCode::CompleteMission, req);
}

engine::Task<void> MissionLogic::CompleteAllMission() {
    const auto& missions = Data().Missions();
    // Finished is judged by the device clock, once for all slots. Without loaded slots or a
    // finished one the function ends before the guard is taken.
    const int64_t now = TimeUtils::GetTimeStamp();
    if (!missions || std::none_of(missions->begin(), missions->end(), [now](const Mission& m) { return m.FinishedAt(now); }))
        co_return;
    RequestGuard guard(completeAllInFlight);
    if (!guard.acquired) co_return;
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdCompleteAllMissionRspMsg>(CmdCode::CompleteAllMission);
}

engine::Task<void> MissionLogic::SpeedUpMission(int32_t index) {
    RequestGuard guard(speedUpInFlight);
    if (!guard.acquired) co_return;
    Proto::CmdSpeedUpMissionReqMsg req;
    req.set_index(index);
    (void)co_await NetManager::Instance().SendNetMessage<Proto::CmdSpeedUpMissionRspMsg>(CmdCode::SpeedUpMission, req);
}

engine::Task<void> MissionLogic::RefreshMission() {
    RequestGuard guard(refreshInFlight);
    if (!guard.acquired) co_return;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRefreshMissionRspMsg>(CmdCode::RefreshMission);
    if (result.resultCode != RESULT_OK) co_return;
    // The test follows a successful reply: a count of 0 or 1 rises by one and the event fires,
    // while at 2 neither happens.
    if (Data().refreshCount < kMaxRefreshCount) {
        ++Data().refreshCount;
        Events::OnMissionChanged.Fire();
    }
}

bool MissionLogic::OnButtonStartClick(int32_t index) {
    const PropMission* row = MissionRow(index);
    const auto& missions = Data().Missions();
    if (!row || !missions) return false;
    // Finished missions that have not been completed still count as occupied, so ten of them block
    // a start just as ten running ones do.
    const auto occupied = std::count_if(missions->begin(), missions->end(), [](const Mission& m) { return m.Occupied(); });
    if (occupied >= kMaxOccupied) {
        MessageUtils::ShowError(ConstError::ERROR_MISSION_TOO_MANY_START);
        return false;
    }
    // A balance equal to the price is enough. Nothing is deducted here; this only spares the
    // player a window that could not lead to a start.
    if (CurrencyDataManager::Instance().GetCurrency(ConstCurrency::CURRENCY_INFORMATION) < row->costInformation) {
        MessageUtils::ShowError(ConstError::ERROR_CURRENCY_INFORMATION_NOT_ENOUGH);
        return false;
    }
    PrepareMission(index);
    return true;
}

void MissionLogic::OnButtonSpeedUpClick(int32_t index) {
    const PropMission* row = MissionRow(index);
    if (!row) return;
    // The coins are compared when the button is pressed, before the confirmation opens, and are
    // not compared again when the player confirms.
    if (CurrencyDataManager::Instance().GetCurrency(ConstCurrency::CURRENCY_COIN) < row->coinForSpeed) {
        MessageUtils::ShowError(ConstError::ERROR_CURRENCY_COIN_NOT_ENOUGH);
        return;
    }
    // The callback captures the index by value because it runs after this function has returned.
    // Forget starts the request without anyone awaiting it.
    MessageUtils::ShowConfirm(
        ConstText::TEXT_MISSION_SPEED_UP_CONFIRM, [this, index] { SpeedUpMission(index).Forget(); },
        {std::to_string(row->coinForSpeed)});
}

void MissionLogic::PrepareMission(int32_t index) {
    // The index must be set first, since NeedElements reads it to size the places. The assign also
    // throws away heroes chosen for an earlier preparation.
    startingMissionIndex = index;
    missionHeros.assign(NeedElements().size(), MissionHeroItemData{});
}

std::vector<MissionElementItemData> MissionLogic::ElementItems() const {
    std::vector<MissionElementItemData> out;
    std::map<int32_t, int32_t> seen;
    // The map counts how often each element has come up so far: requirements 3, 3, 5 give the
    // pairs (3, 1), (3, 2) and (5, 1).
    for (int32_t element : NeedElements()) out.push_back({element, ++seen[element]});
    return out;
}

// Counts over all places whatever element each was made for, so the order in which heroes are
// placed does not matter to the checks below.
int32_t MissionLogic::GetElementCount(int32_t element) const {
    return static_cast<int32_t>(std::count_if(missionHeros.begin(), missionHeros.end(), [element](const auto& item) {
        return item.hero && HeroElement(item) == element;
    }));
}

// Looks only at the mission being prepared; heroes already stored in the slots are covered by the
// next method.
bool MissionLogic::IsHeroSelected(int64_t heroUid) const {
    return std::any_of(missionHeros.begin(), missionHeros.end(),
                       [heroUid](const auto& item) { return item.hero && item.hero->heroUid == heroUid; });
}

bool MissionLogic::IsHeroSelectedOther(int64_t heroUid) const {
    const auto& missions = Data().Missions();
    if (!missions) return false;
    return std::any_of(missions->begin(), missions->end(), [heroUid](const Mission& m) {
        return std::find(m.heroes.begin(), m.heroes.end(), heroUid) != m.heroes.end();
    });
}

// Requirements are summed by element first: 3, 3, 5 needs two heroes of element 3 and one of 5.
// With no requirements at all the result is true.
bool MissionLogic::IsElementEnough() const {
    std::map<int32_t, int32_t> needed;
    for (int32_t element : NeedElements()) ++needed[element];
    return std::all_of(needed.begin(), needed.end(), [this](const auto& n) { return GetElementCount(n.first) >= n.second; });
}

int32_t MissionLogic::ElementFitCount() const {
    std::map<int32_t, int32_t> needed;
    for (int32_t element : NeedElements()) ++needed[element];
    int32_t fit = 0;
    // Surplus heroes of one element do not make up for another: for requirements 3, 3, 5 and three
    // heroes of element 3, the sum is min(3, 2) + min(0, 1) = 2.
    for (const auto& [element, times] : needed) fit += std::min(GetElementCount(element), times);
    return fit;
}

void MissionCompleteRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // The timer is what lights the dot when a mission simply runs out, so it may appear up to
    // about ten seconds after the finish time.
    Subscribe(TimerManager::Instance().sec10TimerEvent, [this] { UpdateState(); });
    Subscribe(Events::OnMissionChanged, [this] { UpdateState(); });
}

bool MissionCompleteRedDotNode::IsRedDot() {
    const auto& missions = Data().Missions();
    if (!missions) return false;
    const int64_t now = TimeUtils::GetTimeStamp();
    return std::any_of(missions->begin(), missions->end(), [now](const Mission& m) { return m.FinishedAt(now); });
}

}  // namespace game
