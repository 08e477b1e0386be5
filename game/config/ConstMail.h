#pragma once
// Mail states.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstMail {
    static constexpr int32_t MAIL_STATE_NEW = 1;
    static constexpr int32_t MAIL_STATE_NORMAL = 2;
    static constexpr int32_t MAIL_STATE_READED = 3;
};

}  // namespace game
