/*
 * Sums base values and multipliers per attribute and combines the two only when a value is read,
 * so the order of additions does not matter.
 */
#include "game/hero/ObjAttribute.h"

#include "game/config/PropSkill.h"

namespace game {

namespace {

// Goes through unsigned because signed overflow is undefined: 2147483647 plus 1 gives -2147483648.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

void ObjAttribute::Clear() {
    baseAttr.fill(0);
    mulAttr.fill(0);
}

void ObjAttribute::AddBaseAttr(int32_t attr, int32_t value) {
    if (Valid(attr)) baseAttr[static_cast<size_t>(attr)] = WrappingAdd(baseAttr[static_cast<size_t>(attr)], value);
}

void ObjAttribute::AddMulAttr(int32_t attr, int32_t value) {
    if (Valid(attr)) mulAttr[static_cast<size_t>(attr)] = WrappingAdd(mulAttr[static_cast<size_t>(attr)], value);
}

int32_t ObjAttribute::GetAttrValue(int32_t attr) const {
    if (!Valid(attr)) return 0;
    const auto i = static_cast<size_t>(attr);
    // Base 1000 with multiplier 500 reads as 1050.
    return PropSkill::AttributeValue(static_cast<double>(baseAttr[i]), static_cast<double>(mulAttr[i]));
}

}  // namespace game
