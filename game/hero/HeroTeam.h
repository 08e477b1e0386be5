#pragma once
// A saved formation: up to five of the player's own heroes on the ten friendly stand
// positions (standX + 5 × standY, 0 to 9), the leader first in `heroOrder`, an optional name
// and an optional borrowed assist hero. A position holding 0 is reserved for the assist hero.
//
// Invariants after Load: every id of `heroOrder` that stands anywhere stands at one position;
// every non-zero id of `heroes` is in `heroOrder`; every position is 0 to 9.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CmdHero.pb.h"
#include "game/hero/AssistPlayer.h"
#include "game/protocol/Proto.h"

namespace game {

class HeroTeam {
public:
    static constexpr int32_t POSITION_COUNT = 10;

    int32_t teamId = 0;
    // Position → hero unique id; 0 marks the assist hero's position.
    std::map<int32_t, int64_t> heroes;
    std::string name;
    std::vector<int64_t> heroOrder;
    int64_t assistPlayerId = 0;
    // Not part of the wire form; shared by copies.
    std::shared_ptr<AssistHero> assistHero;

    // Fills the team from the wire; an entry whose id is neither 0 nor in `heroOrder`, or whose
    // position is outside 0 to 9, is dropped. `assistHero` is left as it is.
    void Load(const Proto::HeroTeamData& data);
    // The wire form; the name is left empty (names travel only through the rename request).
    Proto::HeroTeamData ToData() const;
    void CopyFrom(const HeroTeam& other);
    std::shared_ptr<HeroTeam> Copy() const;
    // Moves the member at `heroPos` to `targetPos`, swapping with whoever stands there.
    void ChangeHeroPos(int32_t heroPos, int32_t targetPos);

    bool Contains(int64_t heroUid) const;
};

}  // namespace game
