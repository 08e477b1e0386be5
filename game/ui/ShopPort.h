#pragma once
// What the main screen, the resource bar and the jumps ask of the shop, which is built on the
// window layer: the activity draw, the battle pass, the first payment, the seven-day track, the
// buy dialog and the store window's tabs. The shop registers the implementation at start-up;
// until then Get() answers with NullShopPort, as an account that has bought nothing.
// Main thread only.

#include <cstdint>

#include "game/config/ConstStore.h"
#include "game/core/Service.h"

namespace game {

class IUIView;
class NullShopPort;

class ShopPort : public Service<ShopPort> {
public:
    using Null = NullShopPort;
    virtual ~ShopPort() = default;

    // Pool of the activity draw (draw type 3); 0 when there is none.
    virtual int32_t ActivityDrawPool() = 0;
    virtual int32_t BattlePassId() = 0;
    virtual bool BattlePassPaid() = 0;
    virtual int32_t FirstPayState() = 0;
    virtual int32_t SevenDaysReceivedCount() = 0;
    virtual bool SevenDaysOpened() = 0;
    virtual void MarkSevenDaysOpened() = 0;
    virtual bool HasUnreceiveSevenDaysReward() = 0;
    virtual void ShowBuyItem(int32_t storeItemId) = 0;
    // The store window's main tab and exchange store.
    virtual void ChangeStoreMain(IUIView& store, int32_t mainTab) = 0;
    virtual void ChangeStore(IUIView& store, int32_t storeId) = 0;
};

// No shop: no draw, no battle pass, nothing paid or received, and no dialog.
class NullShopPort : public ShopPort {
public:
    int32_t ActivityDrawPool() override { return 0; }
    int32_t BattlePassId() override { return 0; }
    bool BattlePassPaid() override { return false; }
    int32_t FirstPayState() override { return ConstStore::FIRST_PAY_NOT_PAY; }
    int32_t SevenDaysReceivedCount() override { return 0; }
    bool SevenDaysOpened() override { return false; }
    void MarkSevenDaysOpened() override {}
    bool HasUnreceiveSevenDaysReward() override { return false; }
    void ShowBuyItem(int32_t) override {}
    void ChangeStoreMain(IUIView&, int32_t) override {}
    void ChangeStore(IUIView&, int32_t) override {}
};

}  // namespace game
