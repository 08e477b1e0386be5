#pragma once
// TeamDisplay: a team as the team setup shows it on the friend stands.

#include <cstdint>
#include <map>
#include <optional>

#include "game/battle/Character.h"

namespace game {

// Stand index → hero uid, 0 marking the assist's stand.
struct TeamDisplay {
    std::map<int32_t, int64_t> heroes;
    std::optional<AssistHeroData> assistHero;
};

}  // namespace game
