#pragma once
// One cost of a price: a quantity of one currency or of one item. A price is a list of them;
// the checks add up entries that name the same resource before they test it.

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // The price of a table row's parallel lists of types, params and counts; a param or a
    // count the row lacks reads 0.
    static std::vector<CostInfo> ListOf(const std::vector<int32_t>& types, const std::vector<int32_t>& params,
                                        const std::vector<int32_t>& nums) {
        std::vector<CostInfo> costs;
        for (size_t i = 0; i < types.size(); ++i)
            costs.push_back(ValueOf(types[i], i < params.size() ? params[i] : 0, i < nums.size() ? nums[i] : 0));
        return costs;
    }

    // ConstCost: 1 a currency, 2 an item.
    int32_t costType = 0;
    // The currency id (1 to 7) or the item id.
    int32_t costParam = 0;
    // The quantity needed.
    int32_t costNum = 0;
};

}  // namespace game
