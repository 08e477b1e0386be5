/*
 * Draws the lists of the store window and answers presses on them. The list methods of UIStore
 * combine store or pay data with config rows, keep the result in a member vector and hand that
 * vector to a grid, whose cells draw one entry each. A press comes back as a bare index into the
 * same vector, so a vector and its grid have to be updated together. OnLoadSuccess connects the
 * presses, draws everything once and then subscribes to the data events that repeat the drawing.
 * Countdown texts come from StoreRefreshText and are rewritten every frame, both by the window and
 * by sold-out cells.
 */
#include "game/session/Sdk.h"
#include "game/shop/UIStore.h"

#include <algorithm>
#include <fmt/format.h>

#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstStore.h"
#include "game/config/ConstText.h"
#include "game/config/PropGoods.h"
#include "game/config/PropStore.h"
#include "game/config/PropStoreItem.h"
#include "game/config/PropStorePack.h"
#include "game/core/Events.h"
#include "game/core/Paths.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TimeUtils.h"
#include "game/player/CostLogic.h"
#include "game/player/RewardLogic.h"
#include "game/shop/PayDataManager.h"
#include "game/shop/PayLogic.h"
#include "game/shop/UIBuyPack.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/BuiltLists.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/UIManager.h"

namespace game {

using shopview::SetState;
using shopview::SetText;
using shopview::Show;

namespace {
// Milliseconds in a day, the same unit as the time stamps, so a difference of two stamps divides
// into whole days.
constexpr int64_t DAY_MS = 86'400'000;
// The trailing slash is needed, because ChargeGoodsCell appends the file name directly.
constexpr const char* CHARGE_ICON_ROOT = "Assets/Art/UI/Store/";

// The lists of a view built from its declaration.
constexpr engine::Vec2 kListSize{1100, 900};
// Three columns of 340 take 1020 of the list's width of 1100, which is why the grids below are
// built with 3 columns.
constexpr engine::Vec2 kCellSize{340, 420};

// Gives 1 for indexes 0, 3, 6 and so on, the first cell of each row in a three-column grid, and 0
// for the others. The divisor has to follow the column count passed to BuildGrid.
int32_t Beam(int32_t index) { return index % 3 == 0 ? 1 : 0; }

// A store's (or a month pack's) monthly refresh uses limit type 3's countdown.
constexpr int32_t REFRESH_TYPE_MONTH = ConstStore::PACK_LIMIT_MONTHLY;
}  // namespace

// Picks the next day, week or month boundary after lastRefresh and words the time left until then.
// A refresh type outside these three gives an empty string, which callers take as "leave the label
// alone".
std::string StoreRefreshText(int32_t refreshType, int64_t lastRefresh) {
    int64_t next = 0;
    switch (refreshType) {
        case ConstStore::PACK_LIMIT_DAILY: next = TimeUtils::GetNextDayTimeWithDelta(lastRefresh); break;
        case ConstStore::PACK_LIMIT_WEEKLY: next = TimeUtils::GetNextWeekTimeWithDelta(lastRefresh); break;
        case ConstStore::PACK_LIMIT_MONTHLY: next = TimeUtils::GetNextMonthTimeWithDelta(lastRefresh); break;
        default: return {};
    }
    if (next == 0) return {};
    // Once the boundary has passed but lastRefresh is still the old one, the difference is
    // negative; the clamp holds the countdown at zero until newer data arrives.
    const int64_t left = std::max<int64_t>(0, next - TimeUtils::GetTimeStamp());
    return TextUtils::GetText(ConstText::TEXT_STORE_REFRESH_TIME, {TimeUtils::GetShowDifTime(left)});
}

// ---- cells ---------------------------------------------------------------------------------------

void StoreItemCell::Bind(ViewBinder& b) {
    b(beamState, "beamState");
    b(textName, "textName");
    b(qualityState, "qualityState");
    b(textNum, "textNum");
    b(imageIcon, "imageIcon");
    b(textCostNum, "textCostNum");
    b(imageCostIcon, "imageCostIcon");
    b(cover, "cover");
    b(remainNumObject, "remainNumObject");
    b(textRemainNum, "textRemainNum");
}

// Draws one exchange item and keeps a copy of it, because Update needs the limit and the remaining
// count on later frames, when no data is passed in.
void StoreItemCell::UpdateContent(const StoreItemData& d) {
    item = d;
    const PropStoreItem* row = PropStoreItem::Get(d.storeItemId);
    // The item data names only the item, so the store is taken from the config row. With no row
    // the id is 0, and UpdateTime then searches for store 0.
    storeId = row ? row->store : 0;
    SetState(beamState, Beam(Index));
    const auto& rewards = RewardLogic::Instance();
    const auto& r = d.rewardInfo;
    SetText(textName, rewards.GetRewardName(r.rewardType, r.rewardParam));
    // Qualities are turned into zero-based state indexes: quality 1 selects state 0, quality 4
    // selects state 3.
    SetState(qualityState, rewards.GetRewardQuality(r.rewardType, r.rewardParam) - 1);
    SetText(textNum, StringUtils::GetShowedNumber(r.rewardNum));
    // A single piece goes without a number; the amount is visible from 2 upwards.
    Show(textNum, r.rewardNum > 1);
    shopview::LoadInto(imageIcon, rewards.GetRewardIcon(r.rewardType, r.rewardParam));
    SetText(textCostNum, StringUtils::GetShowedNumber(d.costInfo.costNum));
    shopview::LoadInto(imageCostIcon, CostLogic::Instance().GetCostIcon(d.costInfo.costType, d.costInfo.costParam));
    Show(cover, StoreLogic::IsSoldOut(d));
    Show(remainNumObject, d.limitNum);
    if (d.limitNum) {
        // The same label serves two purposes: the remaining count while there is stock, and the
        // time to the next refresh once nothing is left.
        if (d.remainNum < 1)
            UpdateTime();
        else
            SetText(textRemainNum,
                    TextUtils::GetText(ConstText::TEXT_STORE_REMAIN_NUM, {StringUtils::GetShowedNumber(d.remainNum)}));
    }
}

// Writes the countdown only for a store that refreshes monthly and is present in the store data;
// otherwise the label keeps its text. The refresh time belongs to the store, so the sold-out items
// of one store count down together.
void StoreItemCell::UpdateTime() {
    const PropStore* row = PropStore::Get(storeId);
    if (!row || row->refresh != ConstStore::REFRESH_MONTH) return;
    const Store* store = StoreDataManager::Instance().FindStore(storeId);
    if (!store) return;
    std::string text = StoreRefreshText(REFRESH_TYPE_MONTH, store->lastRefreshTime);
    if (!text.empty()) SetText(textRemainNum, std::move(text));
}

void StoreItemCell::Update() {
    // Same condition as the countdown branch of UpdateContent. Without it the countdown would
    // overwrite the remaining count of items still in stock.
    if (item.limitNum && item.remainNum < 1) UpdateTime();
}

void StorePackCell::Bind(ViewBinder& b) {
    b(beamState, "beamState");
    b(dot, "dot");
    b(textName, "textName");
    b(qualityState, "qualityState");
    b(imageIcon, "imageIcon");
    b(priceState, "priceState");
    b(textCostNum, "textCostNum");
    b(imageCostIcon, "imageCostIcon");
    b(textCostNum2, "textCostNum2");
    b(cover, "cover");
    b(discountState, "discountState");
    b(textDiscount, "textDiscount");
    b(textOriginPrice, "textOriginPrice");
    b(imageIconOriginPrice, "imageIconOriginPrice");
    b(remainNumObject, "remainNumObject");
    b(textRemainNum, "textRemainNum");
}

// Draws a pack from two sources: the config row gives name, price and limits, while the passed
// record gives the purchases made and the last refresh. The record is copied first, since
// UpdateTime works from that copy each frame.
void StorePackCell::UpdateContent(const StorePack& p) {
    storePack = p;
    const PropStorePack* r = PropStorePack::Get(p.packId);
    if (!r) return;
    SetState(beamState, Beam(Index));
    // Cells are reused for other packs and only the second price branch below sets the dot, so it
    // is cleared here first.
    Show(dot, false);
    SetText(textName, r->name);
    SetState(qualityState, r->quality - 1);
    shopview::LoadInto(imageIcon, std::string(Paths::PACK_ICON_ROOT) + r->icon);
    // Price state 0 is a cost with an icon, such as a currency. State 1 has a plain text instead
    // and covers both real-money packs and packs without any cost.
    if (!r->rmb && r->costType != 0) {
        SetState(priceState, 0);
        SetText(textCostNum, std::to_string(r->costNum));
        shopview::LoadInto(imageCostIcon, CostLogic::Instance().GetCostIcon(r->costType, r->costParam));
    } else {
        SetState(priceState, 1);
        if (r->rmb) {
            const PropGoods* goods = PropGoods::Get(r->goodsId);
            SetText(textCostNum2, "¥" + std::to_string(goods ? goods->rmb : 0));
        } else {
            SetText(textCostNum2, "免费");
        }
        // Lit while purchases are left: 0 bought of a limit of 1 shows the dot, 1 of 1 hides it.
        Show(dot, p.buyNum < r->limitNum);
    }
    const bool soldOut = StoreLogic::IsPackSoldOut(*r, p);
    // A month-card pack is locked while no month card is open, whatever its remaining count.
    // OnPackBuy tests the same condition, and the two must agree for the cover and the message to
    // match.
    const bool locked = r->monthCard && !PayLogic::Instance().IsMonthCardOpen();
    Show(cover, soldOut || locked);
    // A locked month-card pack lets the touch through to the cell, which names the reason.
    if (cover) cover->raycastTarget = !locked;
    // A cost type of 0 means the row has no original price, so the discount labels are left unset
    // under state 0.
    if (r->orginCostType == 0) {
        SetState(discountState, 0);
    } else {
        SetState(discountState, r->DiscountState());
        // The number is the share of the price still paid, in tenths: 8折 means 80 percent of the
        // original price, not 80 percent off.
        SetText(textDiscount, fmt::format("{}折", r->discount));
        SetText(textOriginPrice, std::to_string(r->orginCostNum));
        shopview::LoadInto(imageIconOriginPrice, CostLogic::Instance().GetCostIcon(r->orginCostType, r->orginCostParam));
    }
    Show(remainNumObject, true);
    // Only a pack whose limit renews has a next refresh to count down to. A sold-out all-time pack
    // goes on showing its count, so 5 bought of 5 reads as 0 remaining.
    if (r->limitType != ConstStore::PACK_LIMIT_ALL_TIME && soldOut)
        UpdateTime();
    else
        SetText(textRemainNum, TextUtils::GetText(ConstText::TEXT_STORE_REMAIN_NUM, {std::to_string(r->limitNum - p.buyNum)}));
}

// Runs on every frame for every pack cell, so it checks again for itself that the pack has a
// renewing limit and is sold out; for other packs the count written by UpdateContent stays.
void StorePackCell::UpdateTime() {
    const PropStorePack* r = PropStorePack::Get(storePack.packId);
    if (!r || r->limitType == ConstStore::PACK_LIMIT_ALL_TIME || !StoreLogic::IsPackSoldOut(*r, storePack)) return;
    std::string text = StoreRefreshText(r->limitType, storePack.lastRefreshTime);
    if (!text.empty()) SetText(textRemainNum, std::move(text));
}

void StorePackCell::Update() { UpdateTime(); }

void ChargeGoodsCell::Bind(ViewBinder& b) {
    b(beamState, "beamState");
    b(qualityState, "qualityState");
    b(textNum, "textNum");
    b(textCostNum, "textCostNum");
    b(bonusState, "bonusState");
    b(bonus, "bonus");
    b(textBonusNum, "textBonusNum");
    b(imageIcon, "imageIcon");
}

// Draws one pay-coin product. The firstCharge flag changes both the look and the bonus amount, so
// the list has to be rebuilt after a payment, as UpdateCharge does on OnPayChanged.
void ChargeGoodsCell::UpdateContent(const ChargeGoodsData& d) {
    const PropGoods* g = PropGoods::Get(d.goodsId);
    if (!g) return;
    SetState(beamState, Beam(Index));
    // The first-purchase bonus raises the look by one step: quality 3 selects state 1 normally and
    // state 2 while the bonus applies.
    SetState(qualityState, g->quality + (d.firstCharge ? 1 : 0) - 2);
    SetText(textNum, std::to_string(g->payCoin));
    SetText(textCostNum, "¥" + std::to_string(g->rmb));
    // A first purchase shows the coinFirst bonus, whatever its amount. Later purchases show the
    // regular bonus, and the whole badge is hidden when that is 0.
    if (d.firstCharge) {
        SetState(bonusState, 0);
        SetText(textBonusNum, std::to_string(g->coinFirst));
        Show(bonus, true);
    } else {
        SetState(bonusState, 1);
        SetText(textBonusNum, std::to_string(g->coin));
        Show(bonus, g->coin > 0);
    }
    // The picture is chosen by price, not by product: a price of 6 loads "6.png". Changing a price
    // in the config therefore needs a picture of that name, and products of equal price share one.
    shopview::LoadInto(imageIcon, std::string(CHARGE_ICON_ROOT) + std::to_string(g->rmb) + ".png");
}

// ---- window --------------------------------------------------------------------------------------

void UIStoreCtrl::Bind(ViewBinder& b) {
    b(buttonBack, "buttonBack");
    b(tabMainGroup, "tabMainGroup");
    b(tabMainState, "tabMainState");
    b(tabExchangeGroup, "tabExchangeGroup");
    b(refreshTimeObj, "refreshTimeObj");
    b(textRefreshTime, "textRefreshTime");
    b(textTip_MonthCard, "textTip_MonthCard");
    b(cardState_MonthCard, "cardState_MonthCard");
    b(buttonBuy_MonthCard, "buttonBuy_MonthCard");
    b(buttonBuyFirst_MonthCard, "buttonBuyFirst_MonthCard");
    b(buttonRenew_MonthCard, "buttonRenew_MonthCard");
    b(buttonTakeMonthCardReward_MonthCard, "buttonTakeMonthCardReward_MonthCard");
    b(buttonInfo_MonthCard, "buttonInfo_MonthCard");
    b(takeRewardState_MonthCard, "takeRewardState_MonthCard");
    b(redDotMonthCard, "redDotMonthCard");
    b(redDotPack, "redDotPack");
    b(firstTag_MonthCard, "firstTag_MonthCard");
    b(storeItemList, "storeItemList");
    b(packList_MonthCard, "packList_MonthCard");
    b(goodsList_Charge, "goodsList_Charge");
    b(packList_Pack, "packList_Pack");
    // Each grid gets the cell class that draws its list's data type. The calls stand after the
    // list fields have been bound because they work on those fields.
    BuildGrid<StoreItemCell>(b, storeItemList, kListSize, kCellSize, 3);
    BuildGrid<StorePackCell>(b, packList_MonthCard, kListSize, kCellSize, 3);
    BuildGrid<ChargeGoodsCell>(b, goodsList_Charge, kListSize, kCellSize, 3);
    BuildGrid<StorePackCell>(b, packList_Pack, kListSize, kCellSize, 3);
}

// Connects the view in a fixed order: cell presses, first drawing, data events, then tabs and
// buttons. The first drawing comes before the subscriptions, so the vectors are already filled
// when an event redraws them.
void UIStore::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    UIStoreCtrl& view = *ctrl;
    view.storeItemList->OnCellClicked([this](int32_t i) { OnStoreItemCellClicked(i); });
    view.goodsList_Charge->OnCellClicked([this](int32_t i) { OnChargeGoodsCellClicked(i); });
    // Looks the pack up at the time of the press, not when the handler is added, so it finds the
    // entry of the latest redraw. The bounds check drops an index the current list no longer has.
    view.packList_MonthCard->OnCellClicked([this](int32_t i) {
        if (i >= 0 && static_cast<size_t>(i) < monthCardStorePacks.size()) OnPackBuy(monthCardStorePacks[static_cast<size_t>(i)]);
    });
    view.packList_Pack->OnCellClicked([this](int32_t i) {
        if (i >= 0 && static_cast<size_t>(i) < mainStorePacks.size()) OnPackBuy(mainStorePacks[static_cast<size_t>(i)]);
    });
    storeId = 1;
    UpdateStore();
    UpdateMonthCard();
    UpdateCharge();
    UpdatePack();
    UpdateMonthCardPack();
    view.Subscribe(Events::OnStoreChanged, [this] {
        UpdateStore();
        // A store change can come from a purchase made in this very list, hence the request to
        // keep the places.
        UpdatePack(true);
        UpdateMonthCardPack();
    });
    view.Subscribe(Events::OnPayChanged, [this] {
        UpdateMonthCard();
        UpdateCharge();
        // The month-card packs are redrawn on a pay change too, because their lock depends on
        // whether the month card is open.
        UpdateMonthCardPack();
    });
    view.tabExchangeGroup->onSelectedChanged.Add([this](int32_t i) {
        // Sub-tabs count from 0 and stores from 1, so sub-tab 0 is store 1. ChangeStore does the
        // reverse.
        storeId = i + 1;
        UpdateStore();
    });
    view.tabMainGroup->onSelectedChanged.Add([this](int32_t i) {
        mainTab = i;
        SetState(ctrl->tabMainState, i);
    });
    view.buttonBack->onClick.Add([this] { Close(); });
    view.buttonInfo_MonthCard->onClick.Add([] { MessageUtils::ShowWndText(ConstText::TEXT_PAY_MONTH_CARD_INFO); });
    // Buying and renewing pay for the same product; only the first purchase below uses a product
    // of its own.
    view.buttonBuy_MonthCard->onClick.Add([] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_MONTH_CARD); });
    view.buttonRenew_MonthCard->onClick.Add([] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_MONTH_CARD); });
    view.buttonBuyFirst_MonthCard->onClick.Add(
        [] { Sdk::Instance().ShowPay(ConstStore::GOODS_ID_MONTH_CARD_FIRST); });
    view.buttonTakeMonthCardReward_MonthCard->onClick.Add(
        [] { PayLogic::Instance().TakeMonthCardReward().Forget(); });
    view.redDotMonthCard->Bind(RedDotRoot::Instance().Path("Store/MonthCard"));
    view.redDotPack->Bind(RedDotRoot::Instance().Path("Store/Pack"));
    // Called every frame, which keeps the countdown of the selected store moving without any data
    // event.
    view.update = [this] { UpdateTime(); };
}

// Switches the main tab from code. It sets mainTab and the visible state itself, so the outcome
// does not depend on the button group reporting the new index.
void UIStore::ChangeStoreMain(int32_t tab) {
    if (!ctrl) return;
    ctrl->tabMainGroup->SetSelectedIndex(tab);
    mainTab = tab;
    SetState(ctrl->tabMainState, tab);
}

// Opens an exchange store by its id: id 3 selects sub-tab 2. It does not change the main tab, so a
// caller that wants the store visible also needs ChangeStoreMain.
void UIStore::ChangeStore(int32_t id) {
    if (!ctrl) return;
    ctrl->tabExchangeGroup->SetSelectedIndex(id - 1);
    storeId = id;
    UpdateStore();
}

void UIStore::UpdateStore() {
    if (!ctrl) return;
    // Kept as a member because OnStoreItemCellClicked resolves its index in this vector.
    storeItems = StoreLogic::Instance().GetStoreItems(storeId);
    ctrl->storeItemList->UpdateContents(storeItems);
    const PropStore* row = PropStore::Get(storeId);
    const bool refreshes = row && row->refresh != 0;
    Show(ctrl->refreshTimeObj, refreshes);
    // Writes the countdown at once, so that the label does not show the previous store's time
    // until the next frame.
    if (refreshes) UpdateTime();
}

void UIStore::UpdateTime() {
    if (!ctrl) return;
    const Store* store = StoreDataManager::Instance().FindStore(storeId);
    const PropStore* row = PropStore::Get(storeId);
    if (!store || !row || row->refresh != ConstStore::REFRESH_MONTH) return;
    std::string text = StoreRefreshText(REFRESH_TYPE_MONTH, store->lastRefreshTime);
    if (!text.empty()) SetText(ctrl->textRefreshTime, std::move(text));
}

// Chooses one of four looks from the expiry time. An expiry of 0 stands for a card never bought;
// it also satisfies the test for an ended card, which is why that branch separates the two.
void UIStore::UpdateMonthCard() {
    if (!ctrl) return;
    const auto& pay = PayDataManager::Instance();
    const int64_t now = TimeUtils::GetTimeStamp();
    const int64_t expire = pay.monthCardExpireTime;
    Show(ctrl->firstTag_MonthCard, expire == 0);
    if (now >= expire) {
        monthCardLook = expire == 0 ? 0 : 1;
        SetState(ctrl->cardState_MonthCard, monthCardLook);
        SetText(ctrl->textTip_MonthCard, TextUtils::GetText(ConstText::TEXT_PAY_MONTH_TIPS_EXPIRE));
        return;
    }
    // Counts from the start of today, not from now, so the number holds all day. With an expiry 30
    // days after today's start it gives 30 at any hour; counting from noon would give 29.
    const int64_t days = (expire - TimeUtils::GetDayStartTimeWithDelta(now)) / DAY_MS;
    // 180 days select look 3, 179 days look 2.
    monthCardLook = days >= MONTH_CARD_LONG_DAYS ? 3 : 2;
    SetState(ctrl->cardState_MonthCard, monthCardLook);
    SetText(ctrl->textTip_MonthCard, TextUtils::GetText(ConstText::TEXT_PAY_MONTH_TIPS_NORMAL, {std::to_string(days)}));
    // State 1 means today's reward has been taken. It is set only for an open card, since the
    // ended branch has already returned.
    SetState(ctrl->takeRewardState_MonthCard,
             TimeUtils::IsSameDayWithDelta(now, pay.lastTakeMonthCardRewardTime) ? 1 : 0);
}

// Rebuilds the list from the product table, keeping only pay-coin products, and marks each one not
// yet paid for as a first purchase.
void UIStore::UpdateCharge() {
    if (!ctrl) return;
    chargeGoods.clear();
    const auto& pay = PayDataManager::Instance();
    for (const auto& [id, row] : PropGoods::GetData())
        if (row->type == ConstStore::GOODS_TYPE_PAY_COIN) chargeGoods.push_back({id, !pay.HasPayedGoods(id)});
    ctrl->goodsList_Charge->UpdateContents(chargeGoods);
}

// Collects the packs that need no month card, then either refreshes the shown ones in place or
// takes over the new set in sorted order.
void UIStore::UpdatePack(bool keepPlaces) {
    if (!ctrl) return;
    std::vector<StorePack> packs;
    for (const auto& [id, pack] : StoreDataManager::Instance().StorePacks())
        if (const PropStorePack* row = PropStorePack::Get(id); row && !row->monthCard) packs.push_back(pack);
    // A claim while the list is shown keeps every pack in its place, so that the next tap where
    // the player pressed finds the same pack; the sold-out ones go last at the next opening.
    auto samePacks = [&] {
        if (packs.size() != mainStorePacks.size()) return false;
        // The shown ids are distinct, so with equal sizes it is enough that every shown pack still
        // exists: none can have been added without another going missing.
        return std::all_of(mainStorePacks.begin(), mainStorePacks.end(), [&](const StorePack& shown) {
            return StoreDataManager::Instance().StorePacks().count(shown.packId) != 0;
        });
    };
    if (keepPlaces && samePacks()) {
        // Only the contents are renewed, such as the purchase count; the order stays. at() finds
        // every id because samePacks has just checked them.
        for (StorePack& shown : mainStorePacks) shown = StoreDataManager::Instance().StorePacks().at(shown.packId);
        ctrl->packList_Pack->UpdateContents(mainStorePacks);
        return;
    }
    mainStorePacks = std::move(packs);
    auto soldOut = [](const StorePack& p) {
        const PropStorePack* row = PropStorePack::Get(p.packId);
        return row && StoreLogic::IsPackSoldOut(*row, p);
    };
    // Available packs come first, each group by ascending id: with pack 1 sold out, packs 1, 2, 3
    // are listed as 2, 3, 1. The id decides ties, so the order is the same each time.
    std::sort(mainStorePacks.begin(), mainStorePacks.end(), [&](const StorePack& a, const StorePack& b) {
        const bool sa = soldOut(a), sb = soldOut(b);
        if (sa != sb) return !sa;
        return a.packId < b.packId;
    });
    ctrl->packList_Pack->UpdateContents(mainStorePacks);
}

// Takes the packs that UpdatePack leaves out. They stay in id order even when sold out, so a
// purchase moves none of them.
void UIStore::UpdateMonthCardPack() {
    if (!ctrl) return;
    monthCardStorePacks.clear();
    for (const auto& [id, pack] : StoreDataManager::Instance().StorePacks())  // keyed by id: ascending
        if (const PropStorePack* row = PropStorePack::Get(id); row && row->monthCard) monthCardStorePacks.push_back(pack);
    ctrl->packList_MonthCard->UpdateContents(monthCardStorePacks);
}

void UIStore::OnStoreItemCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= storeItems.size()) return;
    const StoreItemData& item = storeItems[static_cast<size_t>(index)];
    if (item.limitNum && item.remainNum < 1) {
        MessageUtils::ShowError(ConstError::ERROR_STORE_SOLD_OUT);
        return;
    }
    // The dialog is opened by name with no parameter, so the chosen item is handed over through
    // StoreLogic and must be set before the call.
    StoreLogic::Instance().storeItemData = item;
    UIManager::Instance().OpenUI("UIBuyItem");
}

void UIStore::OnPackBuy(const StorePack& pack) {
    const PropStorePack* row = PropStorePack::Get(pack.packId);
    // Tested before the sold-out check, so a locked pack explains the month-card condition even if
    // it is also sold out.
    if (row && row->monthCard && !PayLogic::Instance().IsMonthCardOpen()) {
        MessageUtils::ShowText(ConstText::TEXT_STORE_MONTH_CARD_PACK_LIMIT);
        return;
    }
    // A sold-out pack's cover takes the press: its click reaches the cell through the cover,
    // which is the cell's child, and opens nothing.
    if (row && StoreLogic::IsPackSoldOut(*row, pack)) return;
    // Unlike the item dialog, this one receives its pack as a parameter.
    UIManager::Instance().OpenUI<UIBuyPack>(std::make_shared<UIBuyPackParam>(pack));
}

// Goes straight to the payment entry with the product id; no buy dialog comes in between.
void UIStore::OnChargeGoodsCellClicked(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= chargeGoods.size()) return;
    Sdk::Instance().ShowPay(chargeGoods[static_cast<size_t>(index)].goodsId);
}

}  // namespace game
