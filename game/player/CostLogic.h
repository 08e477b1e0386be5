#pragma once
// The cost service: can the player pay a price, silently (a badge, a grey button) or with the
// floating message that names the missing resource; and how a cost is shown (icon, name,
// owned amount, quality). The server checks again and decides; this check only spares a
// useless request and tells the player why.
//
// A cost of a kind other than currency (1) or item (2) is never affordable and reported by no
// message. A price list is merged by (kind, id) before it is tested, so a resource named twice
// is tested against its total; a list check stops at its first short cost, so at most one
// message is shown. Stateless; it reads the currency and item stores at the moment of the
// call. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/player/CostInfo.h"

namespace game {

class CostLogic : public BaseLogic<CostLogic> {
public:
    // The owned amount: the currency amount (kind 1), the item count (kind 2), else 0.
    int32_t GetCostNum(int32_t costType, int32_t costParam) const;

    bool CanCost(int32_t costType, int32_t costParam, int32_t costNum) const;
    // The same test; a short item shows error 601, a short currency its own code (801 to 807);
    // a currency id outside 1 to 7 shows nothing.
    bool CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum) const;

    // A new list: the input's costs in the order each (kind, id) first occurs, the quantities
    // of later entries of the same pair added to it. The input is left unchanged.
    std::vector<CostInfo> MergeCosts(const std::vector<CostInfo>& costs) const;
    // Every merged cost affordable (true for an empty list).
    bool CanCost(const std::vector<CostInfo>& costs) const;
    // The same, showing the message of the first short cost in merged order.
    bool CanCostWithMessage(const std::vector<CostInfo>& costs) const;

    // The icon address: the currency or item table's picture under its root; empty for another
    // kind or an id without its table row.
    std::string GetCostIcon(int32_t costType, int32_t costParam) const;
    // The table's name; empty for another kind or an id without its row.
    std::string GetCostName(int32_t costType, int32_t costParam) const;
    // The table's quality; 1 for another kind or an id without its row.
    int32_t GetCostQuality(int32_t costType, int32_t costParam) const;

    // The error shown when a cost of this kind and id is short; 0 when none is shown.
    static int32_t ShortageError(int32_t costType, int32_t costParam);
};

}  // namespace game
