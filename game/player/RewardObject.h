#pragma once
// One shown reward handed to the fly-to-bar animation: the object that holds a cell's icon and
// the reward it shows. The object may be gone by the time the flight starts; its flight is
// then skipped.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/player/RewardInfo.h"

namespace game {

class RewardObject {
public:
    engine::Ref<engine::GameObject> obj;
    RewardInfo rewardInfo;
};

}  // namespace game
