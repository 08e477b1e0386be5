#pragma once
// What the item information window asks of the shop, which is built above the hero
// subsystem: whether a store sells an item now. The composition root registers the
// implementation at start-up; until then Get() answers with NullItemStorePort, which cannot
// tell the stock and leaves store ways open (logged once). Main thread only.

#include <cstdint>

#include "engine/core/Log.h"
#include "game/core/Service.h"

namespace game {

class NullItemStorePort;

class ItemStorePort : public Service<ItemStorePort> {
public:
    using Null = NullItemStorePort;
    virtual ~ItemStorePort() = default;

    // Store `storeId` holds an entry of item `itemId` that is unlimited or has stock left.
    virtual bool StoreOffers(int32_t storeId, int32_t itemId) = 0;
};

// No shop: every store way stays open.
class NullItemStorePort : public ItemStorePort {
public:
    bool StoreOffers(int32_t, int32_t) override {
        if (!logged) engine::LogError("item info: no store is wired to tell its stock; store ways stay open");
        logged = true;
        return true;
    }

private:
    bool logged = false;
};

}  // namespace game
