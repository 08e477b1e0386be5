/*
 * Keeps the mission slots in one vector that is absent until a load succeeds and again after
 * logout. A full load builds a fresh vector and swaps it in, while a push overwrites single slots
 * of the existing one; both go through the same bounds-checked helper. A generation counter,
 * raised at logout, lets a load recognise that its reply belongs to a session that has ended.
 * Readers get pointers into the vector, ordered for display on request.
 */
#include "game/explore/MissionDataManager.h"

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "game/config/PropMission.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"

namespace game {

namespace {

int32_t DisplayKey(Mission::State state) {
    switch (state) {
        case Mission::State::Finished: return 0;
        case Mission::State::Idle: return 1;
        case Mission::State::Running: return 2;
    }
    return 2;
}

// A mission without a table row counts as quality 0, so it stays in the list and sorts after those
// of positive quality in the same state.
int32_t Quality(int32_t missionId) {
    const PropMission* row = PropMission::Get(missionId);
    return row ? row->quality : 0;
}

// Loads each record into the slot its index names; a record outside the fifteen is dropped.
void LoadInto(std::vector<Mission>& slots, const google::protobuf::RepeatedPtrField<Proto::MissionData>& records) {
    for (const auto& data : records) {
        if (data.index() < 0 || data.index() >= MissionDataManager::kSlotCount) {
            engine::LogWarning("mission record for slot {} outside the {} slots: skipped", data.index(),
                               MissionDataManager::kSlotCount);
            continue;
        }
        // A second record for the same slot overwrites the first, and slots that no record names
        // keep what they held: defaults after a full load, the earlier mission after a push.
        slots[static_cast<size_t>(data.index())].Load(data);
    }
}

}  // namespace

void Mission::Load(const Proto::MissionData& data) {
    index = data.index();
    missionId = data.missionid();
    finishTime = data.finishtime();
    heroes.assign(data.heroes().begin(), data.heroes().end());
}

// The end moment itself counts as finished: with finishTime 1000, a `now` of 999 is Running and
// 1000 is Finished. The 0 test must come first, since 0 would otherwise read as a mission that
// ended long ago.
Mission::State Mission::StateAt(int64_t now) const {
    if (finishTime == 0) return State::Idle;
    return now < finishTime ? State::Running : State::Finished;
}

engine::Task<bool> MissionDataManager::LoadData() {
    // Taken before the co_await, because ClearData may run while the reply is on its way;
    // comparing afterwards shows whether it did.
    const uint64_t loadGeneration = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadMissionDataRspMsg>(CmdCode::LoadMissionData);
    if (result.resultCode != RESULT_OK) co_return false;
    if (loadGeneration != generation) {
        engine::LogWarning("mission slots arrived after logout: dropped");
        co_return false;
    }
    const auto& data = result.data ? *result.data : Proto::CmdLoadMissionDataRspMsg::default_instance();
    // Filled aside and moved in only when complete, so a failed or outdated reply leaves the
    // current slots untouched.
    std::vector<Mission> slots(kSlotCount);
    LoadInto(slots, data.missions());
    missions = std::move(slots);
    refreshCount = data.refreshcount();
    started = data.started();
    co_return true;
}

void MissionDataManager::ClearData() {
    // The counter only rises and is never reset, so a load begun before the logout cannot match
    // again after the next join.
    ++generation;
    missions.reset();
    refreshCount = 0;
    started = false;
}

engine::Task<bool> MissionDataManager::DayRefresh() { return ReloadThenFire(LoadData(), Events::OnMissionChanged); }

void MissionDataManager::UpdateMissions(const Proto::CmdPushUpdateMissionRspMsg& msg) {
    if (!missions) {
        engine::LogWarning("push 2101 before the mission slots were loaded: skipped");
        return;
    }
    LoadInto(*missions, msg.missions());
    Events::OnMissionChanged.Fire();
}

// The pointer refers into the stored vector: a push changes the slot behind it, but a reload or
// logout leaves it dangling, so it must not be kept across either.
const Mission* MissionDataManager::GetMission(int32_t index) const {
    if (!missions || index < 0 || index >= kSlotCount) return nullptr;
    return &(*missions)[static_cast<size_t>(index)];
}

std::vector<const Mission*> MissionDataManager::DisplayOrder(int64_t now) const {
    std::vector<const Mission*> shown;
    if (!missions) return shown;
    for (const Mission& m : *missions)
        if (m.missionId != 0) shown.push_back(&m);
    auto key = [now](const Mission* m) {
        // Tuples compare from left to right, and the quality is negated so that the higher one
        // comes first: -5 sorts before -3. A finished mission of quality 1 still precedes an idle
        // one of quality 5, as 0 is less than 1 in the first field. One fixed `now` for all
        // comparisons keeps the order consistent while sorting.
        return std::make_tuple(DisplayKey(m->StateAt(now)), -Quality(m->missionId), m->missionId, m->index);
    };
    std::stable_sort(shown.begin(), shown.end(), [&](const Mission* a, const Mission* b) { return key(a) < key(b); });
    return shown;
}

void MissionHandler::OnPushUpdateMission(const Proto::CmdPushUpdateMissionRspMsg& msg) {
    MissionDataManager::Instance().UpdateMissions(msg);
}

}  // namespace game
