/*
 * Copies play-style figures from their wire messages into plain structs and indexes those of a
 * reply by style id.
 */
#include "game/protocol/PlayStyle.h"

namespace game {

PlayStyle PlayStyle::Load(const Proto::PlayStyleData& data) {
    return PlayStyle{data.styleid(), data.value(), data.rankvalue()};
}

std::map<int32_t, PlayStyle> PlayStyle::LoadAll(const Proto::CmdLoadPlayStyleDataRspMsg& reply) {
    std::map<int32_t, PlayStyle> styles;
    for (const auto& data : reply.playstyles()) styles.insert_or_assign(data.styleid(), Load(data));
    return styles;
}

}  // namespace game
