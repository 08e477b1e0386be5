#pragma once
// An attribute set: a base value and a multiplier (in 1/10000) per attribute id 1 to 9;
// entry 0 belongs to no attribute and takes whatever no attribute reads. An id outside the
// arrays (from a table) is ignored.

#include <array>
#include <cstdint>

#include "game/config/ConstAttr.h"

namespace game {

class ObjAttribute {
public:
    static constexpr int32_t SIZE = ConstAttr::SIZE_ATTR;

    std::array<int32_t, SIZE> baseAttr{};
    std::array<int32_t, SIZE> mulAttr{};

    void Clear();
    // Adds with 32-bit wrap-around.
    void AddBaseAttr(int32_t attr, int32_t value);
    void AddMulAttr(int32_t attr, int32_t value);
    // floor(b × 0.0001 × m + b) in double precision; 0 for an id outside the arrays.
    int32_t GetAttrValue(int32_t attr) const;

private:
    static bool Valid(int32_t attr) { return attr >= 0 && attr < SIZE; }
};

}  // namespace game
