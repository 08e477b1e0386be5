#pragma once
// Key comparisons of the hero and equipment orders: < 0 when a comes first. Keys are compared
// by value; the 32-bit difference of two large keys would overflow and flip the order.

namespace game::sortkeys {

template <class V>
int Desc(V a, V b) {
    return a < b ? 1 : (b < a ? -1 : 0);
}
template <class V>
int Asc(V a, V b) {
    return -Desc(a, b);
}
// The entry with the flag set comes first.
inline int FlagFirst(bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); }

}  // namespace game::sortkeys
