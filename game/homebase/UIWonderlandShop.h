#pragma once
// A shop building's offers: each can be bought once, at a price the server may have
// discounted. The window lists them (offers still on sale first, by id), counts down to the
// next refresh, and opens the purchase dialog for an offer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/homebase/Building.h"
#include "game/playerui/CellGridView.h"
#include "game/ui/CompositeStateHolder.h"
#include "game/ui/GridView.h"
#include "game/ui/UIBase.h"

namespace game {

class UIWonderlandShopParam : public UIOpenUIParamBase {
public:
    int32_t pos = 0;
};

// One offer shown in the list.
class WonderlandShopItemCell : public GridViewCell<WonderlandShopItem> {
public:
    // 1 on every third cell from the first (the light beam), else 0.
    engine::Ref<CompositeStateHolder> beamState;
    // The reward's quality - 1.
    engine::Ref<CompositeStateHolder> qualityState;
    engine::Ref<engine::Label> textName;
    engine::Ref<engine::Label> textNum;
    engine::Ref<engine::Image> imageIcon;
    engine::Ref<engine::Label> textCostNum;
    engine::Ref<engine::Label> textCostNum2;  // not written
    engine::Ref<engine::Image> imageCostIcon;
    engine::Ref<engine::GameObject> remainNumObject;
    engine::Ref<engine::Label> textRemainNum;
    engine::Ref<CompositeStateHolder> priceState;
    // The sold-out cover; it catches the touches on the cell.
    engine::Ref<engine::GameObject> cover;
    // 0 at the undiscounted price, else 1 to 4 by the discount (DiscountState).
    engine::Ref<CompositeStateHolder> discountState;
    engine::Ref<engine::Label> textDiscount;
    engine::Ref<engine::Image> imageIconOriginPrice;
    engine::Ref<engine::Label> textOriginPrice;
    engine::Ref<engine::GameObject> dot;
    WonderlandShopItem wonderlandShopItem;

    void UpdateContent(const WonderlandShopItem& item) override;
    void RemapReferences(const engine::CloneContext& context) override;
};

class WonderlandShopItemGridView : public CellGridView<WonderlandShopItem, WonderlandShopItemCell> {};

class UIWonderlandShopCtrl : public UICtrlBase {
public:
    WonderlandShopItemGridView* shopItemList = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::GameObject* refreshTimeObj = nullptr;
    engine::Label* textRefreshTime = nullptr;

    void Bind(ViewBinder& b) override;

protected:
    void Update() override;

public:
    std::function<void()> updateAction;
};

class UIWonderlandShop : public UIBase<UIWonderlandShopCtrl> {
public:
    explicit UIWonderlandShop(std::shared_ptr<UIOpenUIParamBase> param) : UIBase("UIWonderlandShop", std::move(param)) {}

    std::vector<WonderlandShopItem> shopItems;
    int32_t pos = 0;

    // Sold out: bought already, or a hero offer whose hero is held more than six times.
    static bool IsSoldOut(const WonderlandShopItem& item);
    // Offers on sale first, sold-out ones last; by ascending id within each group.
    static std::vector<WonderlandShopItem> SortOffers(std::vector<WonderlandShopItem> offers);
    // x = price × 10 / originalPrice: 1 for x ≤ 1, 2 below 5, 3 at 5, 4 above; 0 at equal prices.
    static int32_t DiscountState(int32_t price, int32_t originalPrice);
    // x to one decimal (a half to the even digit), shortest form, then "折".
    static std::string DiscountText(int32_t price, int32_t originalPrice);

    void RefreshList();
    void OnItemClick(int32_t index);
    void UpdateRefreshTime();
    // The cells shown, in list order.
    std::vector<WonderlandShopItemCell*> Cells() const;

    // Registers the list and its cell for the window's template (idempotent).
    static void RegisterComponents();

protected:
    void OnLoadSuccess() override;
};

}  // namespace game
