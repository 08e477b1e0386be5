// Rules of the store pack table (the record class is generated from Tables.schema).

#include "game/config/PropStorePack.h"

namespace game {

// The look of the discount badge: 0 without an undiscounted price, else 1 for a discount of
// at most 1, 2 below 5, 3 at exactly 5 and 4 above 5 (in tenths of the undiscounted price).
int32_t PropStorePack::DiscountState() const {
    if (orginCostType == 0) return 0;
    if (discount <= 1) return 1;
    if (discount < 5) return 2;
    if (discount == 5) return 3;
    return 4;
}

}  // namespace game
