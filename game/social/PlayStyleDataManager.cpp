/*
 * Fetches the style records from the server into an optional map and answers lookups from it. An
 * unset map means nothing is loaded, an empty one that the server sent no styles. The three
 * display getters build a fresh PlayStyleProfile over the map on each call.
 */
#include "game/social/PlayStyleDataManager.h"

#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"
#include "game/protocol/PlayStyleProfile.h"

namespace game {

engine::Task<bool> PlayStyleDataManager::LoadData() {
    // ClearData during the wait moves generation, so a reply asked for before it cannot refill the
    // cleared map.
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadPlayStyleDataRspMsg>(CmdCode::LoadPlayStyleData);
    if (result.resultCode != RESULT_OK || gen != generation) co_return false;
    playStyles = result.data ? PlayStyle::LoadAll(*result.data) : PlayStyleMap{};
    co_return true;
}

engine::Task<void> PlayStyleDataManager::LoadDataAgain() {
    (void)co_await LoadData();
    Events::OnPlayStyleChanged.Fire();
}

void PlayStyleDataManager::ClearData() {
    ++generation;
    playStyles.reset();
}

// The pointer reaches into the map: do not keep it across a LoadData or ClearData.
const PlayStyle* PlayStyleDataManager::Get(int32_t styleId) const {
    if (!playStyles) return nullptr;
    auto it = playStyles->find(styleId);
    return it == playStyles->end() ? nullptr : &it->second;
}

std::string PlayStyleDataManager::RankValueText() const { return Profile().RankLabel(); }

std::vector<float> PlayStyleDataManager::RadarValues() const {
    const auto points = Profile().RadarPoints();
    return std::vector<float>(points.begin(), points.end());
}

std::vector<std::string> PlayStyleDataManager::DetailArgs() const { return Profile().DetailArguments(); }

}  // namespace game
