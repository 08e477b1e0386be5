#pragma once
// One cost of a price: a quantity of one currency or of one item. A price is a list of them;
// the checks add up entries that name the same resource before they test it.

#include <cstdint>

namespace game {

class CostInfo {
public:
    static CostInfo ValueOf(int32_t costType, int32_t costParam, int32_t costNum) {
        CostInfo info;
        info.costType = costType;
        info.costParam = costParam;
        info.costNum = costNum;
        return info;
    }

    // ConstCost: 1 a currency, 2 an item.
    int32_t costType = 0;
    // The currency id (1 to 7) or the item id.
    int32_t costParam = 0;
    // The quantity needed.
    int32_t costNum = 0;
};

}  // namespace game
