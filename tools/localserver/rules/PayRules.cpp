// Paid goods, the month card and the developer console's server side. The sandbox takes no
// money: an order (2704) waits until the console's "/pay goods order" line (502), which a
// development build sends for its simulated payment, pays it. Paying grants the goods once and
// pushes the completion (2701); the order poll (2702) then finds it complete. Goods by type:
// pay coin with its bonus coin (the first purchase's bonus until the goods was bought once),
// 30 days of month card, the battle pass (the advanced pass also grants its reward group and
// its levels), a money pack. The month card's daily reward is the reward group of the month
// card's goods id.

#include <sstream>

#include "CmdBattlePass.pb.h"
#include "CmdDebug.pb.h"
#include "CmdPay.pb.h"
#include "game/config/ConstBattlePass.h"
#include "game/config/ConstCurrency.h"
#include "game/config/ConstError.h"
#include "game/config/ConstStore.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"
#include "tools/localserver/rules/ShopRules.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using game::ConstBattlePass;
using game::ConstError;
using game::ConstStore;

// What one purchase adds to the card, in milliseconds like turn.now.
constexpr int64_t kMonthCardMs = 30 * GameTime::kDayMs;
// A month card is sold while it has fewer days left than this (the store offers no renewal
// beyond it).
constexpr int64_t kMonthCardMostMs = 180 * GameTime::kDayMs;
// The argument list of the console's item suggestions.
constexpr int32_t kContentItems = 1;

Proto::CmdLoadPayDataRspMsg& PayState(SandboxState& state) { return state.Get<Proto::CmdLoadPayDataRspMsg>(); }

// Orders are kept as JSON under their order number. A missing or malformed "payOrders" becomes an
// empty object, so the callers can use contains and keys on the result.
nlohmann::json& Orders(SandboxState& state) {
    nlohmann::json& orders = state.extra["payOrders"];
    if (!orders.is_object()) orders = nlohmann::json::object();
    return orders;
}

// Deliver lists a goods id here just for pay coin, so this tells whether that coin pack's
// first-purchase bonus is spent.
bool HasPaid(const Proto::CmdLoadPayDataRspMsg& pay, int32_t goodsId) {
    for (int32_t id : pay.payedgoods())
        if (id == goodsId) return true;
    return false;
}

// Finds the pack sold for money through its goods id; rows without the rmb mark are passed over,
// even when their goodsId matches. Null when no pack sells the goods.
const TableRow* PackOfGoods(const SandboxTables& tables, int32_t goodsId) {
    for (const TableRow& row : tables["PropStorePack"].Rows())
        if (row.Bool("rmb") && row.Int("goodsId") == goodsId) return &row;
    return nullptr;
}

// The goods row, refused when the player cannot buy it now.
const TableRow& Purchasable(Turn& turn, int32_t goodsId) {
    // Runs twice for one purchase: when the order is opened and again when it is paid. Several
    // orders may be open at once, so with a pack of limit 1 two orders can be opened, but after
    // the first is paid the second is refused here.
    const TableRow* goods = turn.tables["PropGoods"].Find(goodsId);
    if (!goods) Refuse(SandboxError::kWrongParam, "no goods " + std::to_string(goodsId));
    const auto& pay = PayState(turn.state);
    const auto& pass = turn.state.Get<Proto::CmdLoadBattlePassDataRspMsg>();
    switch (goods->Int("type")) {
        case ConstStore::GOODS_TYPE_MONTH_CARD:
            // The expiry time is not cleared when a card runs out, so any nonzero value means the
            // player has had one.
            if (goodsId == ConstStore::GOODS_ID_MONTH_CARD_FIRST && pay.monthcardexpiretime() != 0)
                Refuse(SandboxError::kWrongParam, "the first card's offer is for a player who never had one");
            // The limit is tested before the purchase, not after: a card with 179 days left can
            // still grow to 209, while one with exactly 180 is refused. Without a card the expiry
            // is 0 and the difference is negative.
            if (pay.monthcardexpiretime() - turn.now >= kMonthCardMostMs)
                Refuse(SandboxError::kWrongParam, "the card holds its most days");
            break;
        case ConstStore::GOODS_TYPE_BATTLE_PASS_NORMAL:
        case ConstStore::GOODS_TYPE_BATTLE_PASS_ADVANCE:
        case ConstStore::GOODS_TYPE_BATTLE_PASS_ADVANCE_DIF: {
            if (pass.battlepassid() == 0) Refuse(ConstError::ERROR_BATTLE_PASS_NOT_OPEN, "no season runs");
            const bool upgrade = goods->Int("type") == ConstStore::GOODS_TYPE_BATTLE_PASS_ADVANCE_DIF;
            // The upgrade is refused when the advanced pass is already held; the two full passes
            // are refused once either kind has been bought.
            if (upgrade ? pass.paystate() == ConstBattlePass::PAY_STATE_PAY_ADV
                        : pass.paystate() != ConstBattlePass::PAY_STATE_NORMAL)
                Refuse(ConstError::ERROR_BATTLE_PASS_BUYED, "the pass is bought");
            // An upgrade needs the normal pass first, so an unbought pass is refused with its own
            // reason.
            if (upgrade && pass.paystate() == ConstBattlePass::PAY_STATE_NORMAL)
                Refuse(SandboxError::kNotReached, "the upgrade is for a bought pass");
            break;
        }
        case ConstStore::GOODS_TYPE_PACK: {
            const TableRow* row = PackOfGoods(turn.tables, goodsId);
            if (!row) Refuse(SandboxError::kWrongParam, "no pack sells goods " + std::to_string(goodsId));
            // The refresh comes before the look-up, so the count compared with limitNum is the one
            // after it.
            RefreshStores(turn);
            const Proto::StorePackData* pack = FindPack(turn.state, row->Id());
            // With limitNum 3, a count of 2 still allows a purchase and 3 refuses it.
            if (pack->buynum() >= row->Int("limitNum")) Refuse(ConstError::ERROR_STORE_SOLD_OUT, "the pack is sold out");
            break;
        }
        default: break;
    }
    return *goods;
}

// Grants what the goods gives and answers the order's completion.
Proto::OrderCompleteData Deliver(Turn& turn, const TableRow& goods, const std::string& orderNo) {
    // Relies on Purchasable having passed in the same turn: the pack row, for instance, is used
    // without another check.
    auto& pay = PayState(turn.state);
    const int32_t goodsId = goods.Id();
    switch (goods.Int("type")) {
        case ConstStore::GOODS_TYPE_PAY_COIN: {
            // Must be read before the goods is added to payedgoods below, or the first purchase
            // would get the ordinary bonus. With coinFirst 300 and coin 30, the first purchase
            // gives 300 and each later one 30.
            const int32_t bonus = HasPaid(pay, goodsId) ? goods.Int("coin") : goods.Int("coinFirst");
            SetCurrency(turn, game::ConstCurrency::CURRENCY_PAY_COIN,
                        CurrencyOf(turn.state, game::ConstCurrency::CURRENCY_PAY_COIN) + goods.Int("payCoin"));
            SetCurrency(turn, game::ConstCurrency::CURRENCY_COIN,
                        CurrencyOf(turn.state, game::ConstCurrency::CURRENCY_COIN) + bonus);
            // Kept per goods id, so every coin pack has a first bonus of its own.
            if (!HasPaid(pay, goodsId)) pay.add_payedgoods(goodsId);
            // Moves on from the unpaid state alone, so a later purchase does not set a further
            // state back.
            if (pay.firstpaystate() == ConstStore::FIRST_PAY_NOT_PAY) pay.set_firstpaystate(ConstStore::FIRST_PAY_NOT_RECEIVE);
            break;
        }
        case ConstStore::GOODS_TYPE_MONTH_CARD:
            // Time left is kept: 10 days left become 40. An expired or missing card counts from
            // now instead, so no days are lost to the past.
            pay.set_monthcardexpiretime(std::max(pay.monthcardexpiretime(), turn.now) + kMonthCardMs);
            break;
        case ConstStore::GOODS_TYPE_BATTLE_PASS_NORMAL:
        case ConstStore::GOODS_TYPE_BATTLE_PASS_ADVANCE:
        case ConstStore::GOODS_TYPE_BATTLE_PASS_ADVANCE_DIF: {
            // Refreshed first, so that the pay state and the season looked up below belong to the
            // record as the refresh leaves it.
            RefreshBattlePass(turn);
            auto& pass = turn.state.Get<Proto::CmdLoadBattlePassDataRspMsg>();
            if (goods.Int("type") == ConstStore::GOODS_TYPE_BATTLE_PASS_NORMAL) {
                pass.set_paystate(ConstBattlePass::PAY_STATE_PAY);
            } else {
                // The upgrade ends in the same state and takes the same group and levels as the
                // advanced pass bought outright. Without a season row the state still changes, but
                // neither is given.
                pass.set_paystate(ConstBattlePass::PAY_STATE_PAY_ADV);
                if (const TableRow* season = turn.tables["PropBattlePass"].Find(pass.battlepassid())) {
                    turn.ShowRewards(GrantGroup(turn, season->Int("rewardAdv")));
                    RaiseBattlePassLevel(turn, season->Int("levelAdv"));
                }
            }
            // Pushed last, so the client sees the new pay state and the raised level together.
            PushBattlePass(turn);
            break;
        }
        case ConstStore::GOODS_TYPE_PACK: {
            const TableRow* row = PackOfGoods(turn.tables, goodsId);
            Proto::StorePackData& pack = *FindPack(turn.state, row->Id());
            // The push below is filled after the sale, so it carries the pack as SellPack leaves
            // it.
            turn.ShowRewards(SellPack(turn, *row, pack));
            // The client counts no money pack itself.
            Proto::CmdPushStorePackRspMsg push;
            *push.mutable_storepack() = pack;
            turn.Push(CmdCode::PushStorePack, push);
            break;
        }
        default: break;
    }
    // Reports the balances after the grant, not the amounts gained. The card's expiry goes along
    // for every kind of goods.
    Proto::OrderCompleteData done;
    done.set_goodsid(goodsId);
    done.set_orderno(orderNo);
    done.set_coin(static_cast<int32_t>(CurrencyOf(turn.state, game::ConstCurrency::CURRENCY_COIN)));
    done.set_paycoin(static_cast<int32_t>(CurrencyOf(turn.state, game::ConstCurrency::CURRENCY_PAY_COIN)));
    done.set_monthcardexpiretime(pay.monthcardexpiretime());
    return done;
}

// Rebuilds the completion from what PayOrder stored, so a late poll answers with the balances at
// the time of payment, not today's. The int64_t default matters: value() returns the type of its
// default, and a time in milliseconds does not fit 32 bits.
Proto::OrderCompleteData CompletionOf(const nlohmann::json& order) {
    Proto::OrderCompleteData done;
    done.set_goodsid(order.value("goodsId", 0));
    done.set_orderno(order.value("orderNo", std::string()));
    done.set_coin(order.value("coin", 0));
    done.set_paycoin(order.value("payCoin", 0));
    done.set_monthcardexpiretime(order.value("monthCardExpireTime", int64_t{0}));
    return done;
}

// "/pay <goods> <order>": pays the order.
std::string PayOrder(Turn& turn, std::istringstream& words) {
    // The command's name has already been read from the stream, so reading goes on at the goods
    // id. A missing word or a goods id that is no number is refused.
    int32_t goodsId = 0;
    std::string orderNo;
    if (!(words >> goodsId >> orderNo)) Refuse(SandboxError::kWrongParam, "/pay takes a goods id and an order number");
    nlohmann::json& orders = Orders(turn.state);
    // Tested before the [] below, which would otherwise add an empty entry under the unknown
    // number.
    if (!orders.contains(orderNo)) Refuse(SandboxError::kWrongParam, "no order " + orderNo);
    nlohmann::json& order = orders[orderNo];
    if (order.value("goodsId", 0) != goodsId) Refuse(SandboxError::kWrongParam, "the order is for other goods");
    // This mark is what keeps a repeated line from granting the goods twice.
    if (order.value("paid", false)) Refuse(SandboxError::kAlreadyTaken, "the order is paid already");
    const TableRow& goods = Purchasable(turn, goodsId);
    const Proto::OrderCompleteData done = Deliver(turn, goods, orderNo);
    // Set after Deliver, so a purchase refused by Purchasable leaves the order open and it can be
    // paid later. The balances stored with it are what CompletionOf reads.
    order["paid"] = true;
    order["coin"] = done.coin();
    order["payCoin"] = done.paycoin();
    order["monthCardExpireTime"] = done.monthcardexpiretime();
    Proto::CmdPushOrderCompleteRspMsg push;
    *push.mutable_ordercompletedata() = done;
    turn.Push(CmdCode::PushOrderComplete, push);
    turn.note = "paid order " + orderNo + " of goods " + std::to_string(goodsId);
    // The console's answer: "simulated payment complete", then the goods' name.
    return "模拟支付完成：" + std::string(goods.Str("name"));
}

}  // namespace

// The order's JSON entry ties the commands together: OrderPay writes it unpaid, the console's line
// marks it paid and stores the balances, and QueryOrder reads it.
void AddPayRules(RuleBook& book) {
    book.On<Proto::CmdOrderPayReqMsg, Proto::CmdOrderPayRspMsg>(
        CmdCode::OrderPay, [](Turn& turn, const Proto::CmdOrderPayReqMsg& req, Proto::CmdOrderPayRspMsg& reply) {
            // Called for its refusals; the row itself is not needed until the payment.
            Purchasable(turn, req.goodsid());
            nlohmann::json& count = turn.state.extra["payOrderCount"];
            // The serial is kept in the state and goes up with each order; a missing or
            // non-integer count starts at 1.
            const int64_t serial = (count.is_number_integer() ? count.get<int64_t>() : 0) + 1;
            count = serial;
            // The serial keeps two orders of the same millisecond apart, such as LS5000-7 and
            // LS5000-8. The number holds no space, which lets PayOrder read it as one word.
            const std::string orderNo = "LS" + std::to_string(turn.now) + "-" + std::to_string(serial);
            Orders(turn.state)[orderNo] = {{"orderNo", orderNo}, {"goodsId", req.goodsid()}, {"paid", false}};
            reply.set_orderno(orderNo);
            turn.note = "order " + orderNo + " of goods " + std::to_string(req.goodsid()) + ", waiting for its payment";
        });

    book.On<Proto::CmdQueryOrderReqMsg, Proto::CmdQueryOrderRspMsg>(
        CmdCode::QueryOrder, [](Turn& turn, const Proto::CmdQueryOrderReqMsg& req, Proto::CmdQueryOrderRspMsg& reply) {
            nlohmann::json& orders = Orders(turn.state);
            if (!orders.contains(req.orderno())) Refuse(SandboxError::kWrongParam, "no such order");
            const nlohmann::json& order = orders[req.orderno()];
            reply.set_complete(order.value("paid", false));
            // An unpaid order has no balances stored yet, so the completion is left out.
            if (reply.complete()) *reply.mutable_ordercompletedata() = CompletionOf(order);
            turn.note = reply.complete() ? "the order is paid" : "the order waits for its payment";
        });

    book.On<Proto::CmdTakeMonthCardRewardReqMsg, Proto::CmdTakeMonthCardRewardRspMsg>(
        CmdCode::TakeMonthCardReward, [](Turn& turn, const auto&, auto&) {
            auto& pay = PayState(turn.state);
            // The card is closed from the exact expiry time on; a player without one has 0 there
            // and is refused as well.
            if (turn.now >= pay.monthcardexpiretime()) Refuse(SandboxError::kNotReached, "no open month card");
            // Just the time of the last reward is kept, so a day that was missed cannot be taken
            // later.
            if (GameTime::SameDay(turn.now, pay.lasttakemonthcardrewardtime()))
                Refuse(SandboxError::kAlreadyTaken, "today's reward is taken");
            pay.set_lasttakemonthcardrewardtime(turn.now);
            // The group is the same for a card bought as the first-card offer, which has a goods
            // id of its own.
            turn.ShowRewards(GrantGroup(turn, ConstStore::GOODS_ID_MONTH_CARD));
            turn.note = "the month card's reward of today";
        });

    book.On<Proto::CmdExecuteDebugCmdReqMsg, Proto::CmdExecuteDebugCmdRspMsg>(
        CmdCode::ExecuteDebugCmd,
        [](Turn& turn, const Proto::CmdExecuteDebugCmdReqMsg& req, Proto::CmdExecuteDebugCmdRspMsg& reply) {
            // One stream serves both readers: the name is taken here and PayOrder reads the rest.
            // An empty command leaves the name empty and is refused.
            std::istringstream words(req.command());
            std::string name;
            words >> name;
            if (name != "/pay") Refuse(SandboxError::kNotSupported, "no console command " + name);
            reply.set_message(PayOrder(turn, words));
        });

    book.On<Proto::CmdLoadDebugContentDataReqMsg, Proto::CmdLoadDebugContentDataRspMsg>(
        CmdCode::LoadDebugContentData, [](Turn& turn, const Proto::CmdLoadDebugContentDataReqMsg& req,
                                          Proto::CmdLoadDebugContentDataRspMsg& reply) {
            // The item list is the one list served; other content types are refused.
            if (req.contenttype() != kContentItems)
                Refuse(SandboxError::kWrongParam, "no argument list " + std::to_string(req.contenttype()));
            for (const TableRow& row : turn.tables["PropItem"].Rows()) {
                Proto::DebugContentData* entry = reply.add_contents();
                entry->set_id(std::to_string(row.Id()));
                entry->set_description(std::string(row.Str("name")));
            }
            turn.note = "the item list";
        });
}

}  // namespace localserver
