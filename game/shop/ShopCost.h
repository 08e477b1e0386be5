#pragma once
// Price checks of the shop's windows: what the player holds of a cost (a currency, type 1, or
// an item, type 2) and the check that names the shortage. Reads the currency and item stores
// at the moment of the call.

#include <cstdint>
#include <string>

namespace game {

struct CostInfo {
    int32_t costType = 0;
    int32_t costParam = 0;
    int32_t costNum = 0;

    static CostInfo ValueOf(int32_t costType, int32_t costParam, int32_t costNum) {
        return CostInfo{costType, costParam, costNum};
    }
};

class ShopCost {
public:
    // The held amount of the currency or item; 0 for any other cost type.
    static int32_t GetCostNum(int32_t costType, int32_t costParam);
    // True when at least `costNum` is held. When short, shows the shortage error: 601 for an
    // item, 801 to 807 for currencies 1 to 7; an unknown cost type is false without a message.
    static bool CanCostWithMessage(int32_t costType, int32_t costParam, int32_t costNum);
    // The icon, name and quality (1 when unknown) of a cost, as its reward shows them.
    static std::string GetCostIcon(int32_t costType, int32_t costParam);
    static std::string GetCostName(int32_t costType, int32_t costParam);
    static int32_t GetCostQuality(int32_t costType, int32_t costParam);
    // The shortage error code of a cost; 0 when the cost type or currency has none.
    static int32_t ShortageError(int32_t costType, int32_t costParam);
};

}  // namespace game
