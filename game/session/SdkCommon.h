#pragma once
// What the forms of the SDK bridge share: the role strings of the role reports, the payment
// used when the publisher's charge view is not (the development payment or text 2701), and
// the order step before a charge.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "game/session/PublisherSdk.h"

namespace game {

class SdkCommon {
public:
    // Player id, name, level, chosen server id and name, paid currency, "1", "", account
    // name; none without a player record.
    static std::optional<RoleData> MakeRoleData();
    // Player id and name, the two levels, then the rest as above.
    static std::optional<RoleLevelData> MakeRoleLevelData(int32_t oldLevel, int32_t newLevel);

    // The development payment where the build has it, else the information dialog 2701.
    static void PayWithoutChargeView(int32_t goodsId);
    // Orders the goods and starts polling the order; the order number, or none (logged)
    // when no order was made.
    static engine::Task<std::optional<std::string>> OrderAndCheck(int32_t goodsId);
};

}  // namespace game
