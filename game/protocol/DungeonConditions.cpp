/*
 * Reads a stage's condition flags from the wire, merges a win into the stored ones and counts the
 * stars.
 */
#include "game/protocol/DungeonConditions.h"

#include <algorithm>

namespace game {

DungeonConditions::Flags DungeonConditions::FromList(const google::protobuf::RepeatedField<bool>& list) {
    Flags flags{};
    // A list of two leaves flags[2] false; a list of five is read only up to index 2.
    const int n = std::min(list.size(), CONDITION_COUNT);
    for (int i = 0; i < n; ++i) flags[i] = list.Get(i);
    return flags;
}

DungeonConditions::Flags DungeonConditions::Merge(const Flags& stored, const Flags& won) {
    Flags merged{};
    for (int i = 0; i < CONDITION_COUNT; ++i) merged[i] = stored[i] || won[i];
    return merged;
}

int32_t DungeonConditions::StarCount(const Flags& flags) {
    return static_cast<int32_t>(std::count(flags.begin(), flags.end(), true));
}

}  // namespace game
