// Rules of the energy price table (the record class is generated from Tables.schema).

#include "game/config/PropEnergyPrice.h"

namespace game {
namespace {
constexpr int32_t kCoinPurchasesPerDay = 6;
}

// After `timesBought` coin purchases today the next one is priced by row timesBought + 1;
// from the sixth on the dialog keeps showing row 6 with no purchase left.
EnergyPurchase PropEnergyPrice::ForPurchasesToday(int32_t timesBought) {
    if (timesBought < 0) timesBought = 0;
    if (timesBought >= kCoinPurchasesPerDay) return {Get(kCoinPurchasesPerDay), 0};
    return {Get(timesBought + 1), kCoinPurchasesPerDay - timesBought};
}

}  // namespace game
