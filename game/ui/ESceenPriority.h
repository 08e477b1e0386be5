#pragma once
// Window priorities: the layer a window's view sits in. A window's canvas order grows with
// its priority first and its open order second (UIManager).

#include <cstdint>

namespace game {

enum class ESceenPriority : int32_t {
    Default = 0,
    PriorityLobbyBottom = 5,
    PriorityLobby = 10,
    PriorityLobbyFace = 15,
    PriorityLobbyForSystem = 20,
    PriorityLobbyForMatchingSystem0 = 40,
    PriorityLobbyForMatchingSystem1 = 41,
    PriorityLobbyForMatchingSystem2 = 42,
    PriorityLowLoadingCommonMessageBoxTips0 = 50,
    PriorityLobbyForLoading0 = 60,
    PriorityUpLoadingCommonMessageBoxTips0 = 70,
    PriorityLobbyForNewPlayerGuide0 = 80,
};

}  // namespace game
