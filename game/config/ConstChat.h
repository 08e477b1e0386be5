#pragma once
// Chat channels and chat message kinds.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstChat {
    static constexpr int32_t CHANNEL_ALL_WORLD = 1;
    static constexpr int32_t CHANNEL_WORLD = 2;
    static constexpr int32_t CHANNEL_GUILD = 3;
    static constexpr int32_t CHANNEL_SYSTEM = 4;
    static constexpr int32_t CHAT_TYPE_PLAYER = 1;
    static constexpr int32_t CHAT_TYPE_NEWS = 2;
    static constexpr int32_t CHAT_TYPE_SYSTEM = 3;
};

}  // namespace game
