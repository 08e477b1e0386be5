#include "game/social/PlayStyleDataManager.h"

#include <fmt/format.h>

#include "game/config/ConstPlayStyle.h"
#include "game/core/Events.h"
#include "game/net/NetManager.h"
#include "game/protocol/CmdCode.h"

namespace game {

PlayStyle PlayStyle::Load(const Proto::PlayStyleData& data) {
    return PlayStyle{data.styleid(), data.value(), data.rankvalue()};
}

engine::Task<bool> PlayStyleDataManager::LoadData() {
    const uint64_t gen = generation;
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLoadPlayStyleDataRspMsg>(CmdCode::LoadPlayStyleData);
    if (result.resultCode != RESULT_OK || gen != generation) co_return false;
    std::map<int32_t, PlayStyle> styles;
    if (result.data)
        for (const auto& data : result.data->playstyles()) styles[data.styleid()] = PlayStyle::Load(data);
    playStyles = std::move(styles);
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

const PlayStyle* PlayStyleDataManager::Get(int32_t styleId) const {
    if (!playStyles) return nullptr;
    auto it = playStyles->find(styleId);
    return it == playStyles->end() ? nullptr : &it->second;
}

std::string PlayStyleDataManager::RankValueText() const {
    std::string text;
    for (int32_t id = ConstPlayStyle::PS_ATTACK; id <= ConstPlayStyle::PS_LUCK; ++id) {
        if (id != ConstPlayStyle::PS_ATTACK) text += "\n";
        text += std::to_string(RankValue(id));
    }
    return text;
}

std::vector<float> PlayStyleDataManager::RadarValues() const {
    std::vector<float> values;
    for (int32_t id : {ConstPlayStyle::PS_ATTACK, ConstPlayStyle::PS_COMBO, ConstPlayStyle::PS_MULTI, ConstPlayStyle::PS_LUCK,
                       ConstPlayStyle::PS_SKILL, ConstPlayStyle::PS_WISDOM})
        values.push_back(static_cast<float>(RankValue(id)) / 100.0f);
    return values;
}

std::vector<std::string> PlayStyleDataManager::DetailArgs() const {
    std::vector<std::string> args;
    for (int32_t id = ConstPlayStyle::PS_ATTACK; id <= ConstPlayStyle::PS_LUCK; ++id) {
        const bool hundredths = id == ConstPlayStyle::PS_ATTACK || id == ConstPlayStyle::PS_LUCK;
        args.push_back(hundredths ? fmt::format("{}", static_cast<float>(Value(id)) / 100.0f) : std::to_string(Value(id)));
        args.push_back(std::to_string(RankValue(id)));
    }
    return args;
}

}  // namespace game
