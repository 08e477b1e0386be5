#pragma once
// The store window: main tab 1 the exchange stores (one sub-tab per store, with the refresh
// countdown of a monthly store), and the month card with its packs, the pay-coin goods and the
// packs on the other tabs. Purchases go through the buy dialogs, payments through the payment
// entry. Redraws on OnStoreChanged and OnPayChanged; the countdowns each frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/shop/ShopViews.h"
#include "game/shop/StoreDataManager.h"
#include "game/shop/StoreLogic.h"
#include "game/ui/GridView.h"
#include "game/ui/RedDot.h"
#include "game/ui/StateButtonGroup.h"
#include "game/ui/UIBase.h"

namespace game {

struct ChargeGoodsData {
    int32_t goodsId = 0;
    bool firstCharge = false;  // never bought: the first-purchase bonus applies
};

// "<countdown>" of text 2401 to the next refresh after `lastRefresh` by `refreshType`
// (1 day, 2 week, 3 month); empty when there is no next refresh.
std::string StoreRefreshText(int32_t refreshType, int64_t lastRefresh);

class StoreItemCell : public BoundGridCell<StoreItemData> {
public:
    CompositeStateHolder* beamState = nullptr;
    engine::Label* textName = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textNum = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Label* textCostNum = nullptr;
    engine::Image* imageCostIcon = nullptr;
    engine::GameObject* cover = nullptr;
    engine::GameObject* remainNumObject = nullptr;
    engine::Label* textRemainNum = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const StoreItemData& d) override;
    void UpdateTime();

    int32_t storeId = 0;
    StoreItemData item;

protected:
    void Update() override;
};

class StorePackCell : public BoundGridCell<StorePack> {
public:
    CompositeStateHolder* beamState = nullptr;
    engine::GameObject* dot = nullptr;
    engine::Label* textName = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Image* imageIcon = nullptr;
    CompositeStateHolder* priceState = nullptr;
    engine::Label* textCostNum = nullptr;
    engine::Image* imageCostIcon = nullptr;
    engine::Label* textCostNum2 = nullptr;
    engine::Image* cover = nullptr;
    CompositeStateHolder* discountState = nullptr;
    engine::Label* textDiscount = nullptr;
    engine::Label* textOriginPrice = nullptr;
    engine::Image* imageIconOriginPrice = nullptr;
    engine::GameObject* remainNumObject = nullptr;
    engine::Label* textRemainNum = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const StorePack& p) override;
    void UpdateTime();

    StorePack storePack;

protected:
    void Update() override;
};

class ChargeGoodsCell : public BoundGridCell<ChargeGoodsData> {
public:
    CompositeStateHolder* beamState = nullptr;
    CompositeStateHolder* qualityState = nullptr;
    engine::Label* textNum = nullptr;
    engine::Label* textCostNum = nullptr;
    CompositeStateHolder* bonusState = nullptr;
    engine::GameObject* bonus = nullptr;
    engine::Label* textBonusNum = nullptr;
    engine::Image* imageIcon = nullptr;

    void Bind(ViewBinder& b) override;
    void UpdateContent(const ChargeGoodsData& d) override;
};

class StoreItemGridView : public TemplateGridView<StoreItemData> {};
class StorePackGridView : public TemplateGridView<StorePack> {};
class ChargeGoodsGridView : public TemplateGridView<ChargeGoodsData> {};

class UIStoreCtrl : public UICtrlBase {
public:
    StoreItemGridView* storeItemList = nullptr;
    StateButtonGroup* tabMainGroup = nullptr;
    CompositeStateHolder* tabMainState = nullptr;
    StateButtonGroup* tabExchangeGroup = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::GameObject* refreshTimeObj = nullptr;
    engine::Label* textRefreshTime = nullptr;
    engine::Label* textTip_MonthCard = nullptr;
    CompositeStateHolder* cardState_MonthCard = nullptr;
    engine::Button* buttonBuy_MonthCard = nullptr;
    engine::Button* buttonBuyFirst_MonthCard = nullptr;
    engine::Button* buttonRenew_MonthCard = nullptr;
    engine::Button* buttonTakeMonthCardReward_MonthCard = nullptr;
    engine::Button* buttonInfo_MonthCard = nullptr;
    CompositeStateHolder* takeRewardState_MonthCard = nullptr;
    RedDot* redDotMonthCard = nullptr;
    RedDot* redDotPack = nullptr;
    StorePackGridView* packList_MonthCard = nullptr;
    engine::GameObject* firstTag_MonthCard = nullptr;
    ChargeGoodsGridView* goodsList_Charge = nullptr;
    StorePackGridView* packList_Pack = nullptr;

    void Bind(ViewBinder& b) override;
};

class UIStore : public UIBase<UIStoreCtrl> {
public:
    static constexpr int32_t MONTH_CARD_LONG_DAYS = 180;

    explicit UIStore(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIStore", std::move(param)) {}

    void ChangeStoreMain(int32_t tab);
    void ChangeStore(int32_t id);
    void UpdateStore();
    void UpdateTime();
    void UpdateMonthCard();
    void UpdateCharge();
    // Sorted (sold-out packs last) unless `keepPlaces` and the same packs are shown.
    void UpdatePack(bool keepPlaces = false);
    void UpdateMonthCardPack();
    void OnStoreItemCellClicked(int32_t index);
    void OnPackBuy(const StorePack& pack);
    void OnChargeGoodsCellClicked(int32_t index);

    std::vector<StoreItemData> storeItems;
    std::vector<ChargeGoodsData> chargeGoods;
    int32_t storeId = 1;
    std::vector<StorePack> mainStorePacks;
    std::vector<StorePack> monthCardStorePacks;
    int32_t mainTab = 0;
    // The month-card panel's look: 0 never bought, 1 ended, 2 open, 3 open for 180 days or more.
    int32_t monthCardLook = 0;

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
