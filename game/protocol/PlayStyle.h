#pragma once
// The client's copy of one play-style figure, and the figures of a load reply by style id.

#include <cstdint>
#include <map>

#include "CmdPlayStyle.pb.h"
#include "game/protocol/Proto.h"

namespace game {

struct PlayStyle {
    int32_t styleId = 0;
    int32_t value = 0;  // hundredths for attack and luck, a whole number for the others
    int32_t rankValue = 0;

    static PlayStyle Load(const Proto::PlayStyleData& data);

    // The figures of a reply keyed by style id; a later entry replaces an earlier one of the
    // same id, and a style the reply omits is absent.
    static std::map<int32_t, PlayStyle> LoadAll(const Proto::CmdLoadPlayStyleDataRspMsg& reply);
};

using PlayStyleMap = std::map<int32_t, PlayStyle>;

}  // namespace game
