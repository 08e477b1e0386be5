#pragma once
// Quality grades (the quality columns and the keys of PropQuality), how an equipment stat
// adds its value (PropEquipStat.additionType), and how a text pushed by the server is shown.
// The values are shared with the shipped tables and the server: never renumber them.

#include <cstdint>

namespace game {

struct ConstCommon {
    static constexpr int32_t Q_N = 1;
    static constexpr int32_t Q_R = 2;
    static constexpr int32_t Q_SR = 3;
    static constexpr int32_t Q_SSR = 4;
    static constexpr int32_t Q_UR = 5;
    static constexpr int32_t ADDITION_TYPE_ADD = 1;
    static constexpr int32_t ADDITION_TYPE_MUL = 2;
    static constexpr int32_t TEXT_SHOW_TYPE_FLOAT = 1;
    static constexpr int32_t TEXT_SHOW_TYPE_SIMPLE = 2;
    static constexpr int32_t TEXT_SHOW_TYPE_FULL_WND = 3;
};

}  // namespace game
