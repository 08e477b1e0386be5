/*
 * Prices the tickets a draw still lacks and buys them through the store entry found in the config
 * tables. ShowContent runs once after loading and leaves storeItemId, needItemNum and totalPrice
 * behind as the offer; a storeItemId of 0 means there is none. OnOKClick works from that offer and
 * hands it to BuyItems, a static coroutine that needs nothing from the window. The figures are a
 * snapshot: no handler here refreshes them while the window is open.
 */
#include "game/shop/UIBuyDrawItem.h"

#include "game/config/ConstReward.h"
#include "game/config/ConstText.h"
#include "game/config/PropItem.h"
#include "game/config/PropStore.h"
#include "game/config/PropStoreItem.h"
#include "game/core/TextUtils.h"
#include "game/player/CostLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/player/RewardLogic.h"
#include "game/shop/StoreLogic.h"

namespace game {

namespace {

// Scans the store table for the first row of TICKET_STORE that gives this item. The reward type is
// compared too, because rewardParam is an id whose meaning depends on that type. Null means the
// ticket is not on sale.
const PropStoreItem* TicketEntry(int32_t itemId) {
    for (const auto& [id, row] : PropStoreItem::GetData())
        if (row->store == UIBuyDrawItem::TICKET_STORE && row->rewardType == ConstReward::REWARD_ITEM &&
            row->rewardParam == itemId)
            return row;
    return nullptr;
}
}  // namespace

void UIBuyDrawItemCtrl::Bind(ViewBinder& b) {
    b(buttonClose, "buttonClose");
    b(buttonCancel, "buttonCancel");
    b(buttonOK, "buttonOK");
    b(textTip, "textTip");
    b(buyItemCell, "buyItemCell");
    b(costItemCell, "costItemCell");
    b(costItemCell2, "costItemCell2");
    b(state, "state");
}

void UIBuyDrawItem::OnLoadSuccess() {
    UIBase::OnLoadSuccess();
    // The buttons are wired before ShowContent, which may return early, so the window can be
    // closed even without an offer.
    ctrl->buttonClose->onClick.Add([this] { OnCloseClick(); });
    ctrl->buttonCancel->onClick.Add([this] { OnCancelClick(); });
    ctrl->buttonOK->onClick.Add([this] { OnOKClick(); });
    ShowContent();
}

void UIBuyDrawItem::ShowContent() {
    auto* param = Param<UIBuyDrawItemParam>();
    if (!param) return;
    const int32_t have = ItemDataManager::Instance().GetItemNum(param->buyItemId);
    const PropStoreItem* row = TicketEntry(param->buyItemId);
    const PropStore* store = row ? PropStore::Get(row->store) : nullptr;
    if (!row || !store) {
        // With id 0, OnOKClick finds no row and stops after closing.
        storeItemId = 0;
        return;
    }
    storeItemId = row->id;
    // With 10 needed and 3 held, 7 are bought. Should the result be 0 or less, OnOKClick buys
    // nothing.
    needItemNum = param->needItemNum - have;
    // Multiplied in 64 bits and capped, so a huge product cannot wrap into a small or negative
    // price.
    const int64_t price = static_cast<int64_t>(needItemNum) * row->costNum;
    totalPrice = price > INT32_MAX ? INT32_MAX : static_cast<int32_t>(price);
    const RewardInfo cost = RewardInfo::ValueOf(ConstReward::REWARD_CURRENCY, store->costParam, totalPrice);
    // State 1 shows the tickets held next to the cost; state 0 has none to show and uses the
    // second cost cell.
    if (have >= 1) {
        if (ctrl->buyItemCell)
            ctrl->buyItemCell->UpdateContent(RewardInfo::ValueOf(ConstReward::REWARD_ITEM, param->buyItemId, have));
        if (ctrl->costItemCell) ctrl->costItemCell->UpdateContent(cost);
        shopview::SetState(ctrl->state, 1);
    } else {
        if (ctrl->costItemCell2) ctrl->costItemCell2->UpdateContent(cost);
        shopview::SetState(ctrl->state, 0);
    }
    const PropItem* item = PropItem::Get(param->buyItemId);
    shopview::SetText(ctrl->textTip,
                      TextUtils::GetText(ConstText::TEXT_DRAW_BUY_SCROLL, {std::to_string(totalPrice), std::to_string(needItemNum),
                                                                           item ? item->name : std::string()}));
}

void UIBuyDrawItem::OnOKClick() {
    auto* param = Param<UIBuyDrawItemParam>();
    // The continuation and the offer are copied to locals first, so nothing after Close() reads
    // the window.
    std::function<void()> okFunc = param ? param->okFunc : nullptr;
    const int32_t id = storeItemId;
    const int32_t num = needItemNum;
    const int32_t price = totalPrice;
    const PropStoreItem* row = id ? PropStoreItem::Get(id) : nullptr;
    const PropStore* store = row ? PropStore::Get(row->store) : nullptr;
    Close();
    if (!store || num <= 0) return;  // nothing offered: OK only closes
    if (!CostLogic::Instance().CanCostWithMessage(store->costType, store->costParam, price)) return;
    BuyItems(id, num, std::move(okFunc)).Forget();
}

engine::Task<void> UIBuyDrawItem::BuyItems(int32_t storeItemId, int32_t num, std::function<void()> okFunc) {
    // The tickets' own reward popup would stand between the purchase and the draw. The
    // suppression belongs to this purchase: when it fails no ticket popup comes, and the next
    // popup (a mail's, a payment's) must show.
    const bool armedHere = !RewardLogic::Instance().suppressReward;
    // Raised before the request, so that it already stands when the tickets arrive.
    RewardLogic::Instance().suppressReward = true;
    if (!co_await StoreLogic::Instance().BuyItem(storeItemId, num)) {
        // A suppression that was already set before this purchase is not this call's to clear.
        if (armedHere) RewardLogic::Instance().suppressReward = false;
        co_return;
    }
    if (okFunc) okFunc();
}

}  // namespace game
