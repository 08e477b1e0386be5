#pragma once
// The challenge ladder's rules that its window, map and badge share. The progress itself
// (the highest challenge stage passed and the last progress reward claimed) belongs to the
// campaign's stage progress.

#include <cstdint>
#include <vector>

#include "game/core/Singleton.h"
#include "game/ui/RedDotNode.h"

namespace game {

struct PropChallengeReward;

class ChallengeLogic : public Singleton<ChallengeLogic> {
public:
    // The next progress reward (running number last claimed + 1), or null when none is left.
    static const PropChallengeReward* NextProgressReward();
    // The next progress reward is reached.
    static bool HasProgressReward();
    // The pieces of the challenge map, one per 16 stages, the highest first: k, k - 1, ..., 0
    // for k = the number of stages / 16.
    static std::vector<int32_t> MapPieces();
};

// Lit while the next challenge progress reward is reached.
class ChallengeRedDotNode : public RedDotLeafNode {
public:
    void OnInit() override;
    bool IsRedDot() override { return ChallengeLogic::HasProgressReward(); }
};

}  // namespace game
