#pragma once
// The client copy of one home-base building slot and of a building shop, filled from the
// server's wire records.

#include <cstdint>
#include <map>

#include "CmdWonderland.pb.h"
#include "game/protocol/Proto.h"

namespace game {

class Building {
public:
    int32_t pos = 0;         // the slot: key in the copy and in the map file
    int32_t buildingId = 0;  // PropBuilding row
    int32_t level = 0;       // 0: not built yet
    int64_t lastReceiveTime = 0;       // ms since 1970 UTC: start of the production not yet collected
    int64_t lastSpecialCheckTime = 0;  // ms: the next special-reward check is counted from here
    int32_t appearance = 0;            // PropBuildingAppearance row shown

    void Load(const Proto::BuildingData& data) {
        pos = data.pos();
        buildingId = data.buildingid();
        level = data.level();
        lastReceiveTime = data.lastreceivetime();
        lastSpecialCheckTime = data.lastspecialchecktime();
        appearance = data.appearance();
    }
};

class WonderlandShopItem {
public:
    int32_t shopItemId = 0;  // PropWonderlandShopItem row
    int32_t buyNum = 0;      // bought since the last refresh
    int32_t price = 0;       // per purchase, decided by the server
    int32_t originalPrice = 0;

    void Load(const Proto::WonderlandShopItemData& data) {
        shopItemId = data.shopitemid();
        buyNum = data.buynum();
        price = data.price();
        originalPrice = data.originalprice();
    }
};

class WonderlandShop {
public:
    int32_t pos = 0;
    int64_t lastRefreshTime = 0;  // server time, ms since 1970 UTC
    std::map<int32_t, WonderlandShopItem> shopItems;  // by shopItemId

    // A later offer with the same id replaces an earlier one.
    void Load(const Proto::WonderlandShopData& data) {
        pos = data.pos();
        lastRefreshTime = data.lastrefreshtime();
        shopItems.clear();
        for (const auto& itemData : data.shopitems()) {
            WonderlandShopItem item;
            item.Load(itemData);
            shopItems[item.shopItemId] = item;
        }
    }
};

}  // namespace game
