#pragma once
// The battle conditions of a dungeon stage: one flag per condition of the stage's row, in the
// row's order, true once the player has met that condition in a win of the stage.

#include <array>
#include <cstdint>

#include <google/protobuf/repeated_field.h>

namespace game {

class DungeonConditions {
public:
    static constexpr int CONDITION_COUNT = 3;
    using Flags = std::array<bool, CONDITION_COUNT>;

    // The three flags of a wire list (a stage record's `condition`, or a won battle's). The
    // server always sends three; a shorter list reads its missing flags as not met, and flags
    // past the third are not conditions of any stage.
    static Flags FromList(const google::protobuf::RepeatedField<bool>& list);

    // The stored flags after a win that met `won`: a condition once met stays met. A stage
    // without a stored record starts from no condition met.
    static Flags Merge(const Flags& stored, const Flags& won);

    // The stage's star count: the number of conditions met.
    static int32_t StarCount(const Flags& flags);
};

}  // namespace game
