#pragma once
// Price checks before a request that spends: whether the player holds a price, and the
// shortage message when not (error 601 for an item, 801 to 807 by currency). The server
// decides what is really taken; nothing here changes a store.

#include <cstdint>
#include <vector>

namespace game {

struct CostInfo {
    int32_t costType = 0;   // ConstCost: 1 a currency, 2 an item
    int32_t costParam = 0;  // the currency type or the item id
    int32_t costNum = 0;

    static CostInfo ValueOf(int32_t costType, int32_t costParam, int32_t costNum) {
        return CostInfo{costType, costParam, costNum};
    }
};

class CostLogic {
public:
    // The held amount of the price's currency or item; 0 for an unknown cost type.
    static int64_t HeldAmount(int32_t costType, int32_t costParam);
    // True when affordable; otherwise shows the shortage error and returns false.
    static bool CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum);
    // Merges entries of equal type and parameter (first-seen order), checks them in order and
    // stops at the first shortage.
    static bool CanCostWithMessage(const std::vector<CostInfo>& costs);
    // The error shown for a shortage of this price.
    static int32_t ShortageError(int32_t costType, int32_t costParam);
};

}  // namespace game
