// The exchange stores and the packs. A store sells the rows of its current pool at its own
// currency, each item within its row's limit per store period (a store whose refresh is
// monthly starts a new period on the 1st at 04:00; another never does); a pack sells its
// reward group within its limit per period (a game day, week, month or for ever). The client
// counts its own accepted purchases (2401, 2403), so the count is pushed (2402) only where the
// client cannot know it: a pack whose period began with this purchase, and a money pack.

#include "CmdPay.pb.h"
#include "CmdStore.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstStore.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"
#include "tools/localserver/rules/ShopRules.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;
using game::ConstError;
using game::ConstStore;

// A hero sells out once the player holds this many of it: the hero and its tokens.
constexpr int64_t kHeroSoldOutCount = 7;
// The most of one item a single request may buy (keeps the price within range).
constexpr int32_t kMostPerPurchase = 9999;

Proto::CmdLoadStoreDataRspMsg& StoreState(SandboxState& state) { return state.Get<Proto::CmdLoadStoreDataRspMsg>(); }

Proto::StoreData* FindStore(SandboxState& state, int32_t storeId) {
    for (auto& store : *StoreState(state).mutable_stores())
        if (store.storeid() == storeId) return &store;
    return nullptr;
}

// The store's period kind: its monthly refresh, or none.
int32_t StorePeriod(const TableRow& row) {
    return row.Int("refresh") == ConstStore::REFRESH_MONTH ? GameTime::kMonthly : 0;
}

// The first pool of a store's rows: where a store that the state lacks starts.
int32_t FirstPool(const SandboxTables& tables, int32_t storeId) {
    for (const TableRow& row : tables["PropStoreItem"].Rows())
        if (row.Int("store") == storeId) return row.Int("pool");
    return 0;
}

}  // namespace

Proto::StorePackData* FindPack(SandboxState& state, int32_t packId) {
    for (auto& pack : *StoreState(state).mutable_storepacks())
        if (pack.packid() == packId) return &pack;
    return nullptr;
}

void RefreshStores(Turn& turn) {
    auto& stores = StoreState(turn.state);
    for (const TableRow& row : turn.tables["PropStore"].Rows()) {
        Proto::StoreData* store = FindStore(turn.state, row.Id());
        if (!store) {
            store = stores.add_stores();
            store->set_storeid(row.Id());
            store->set_pool(FirstPool(turn.tables, row.Id()));
        }
        const int32_t kind = StorePeriod(row);
        if (GameTime::Renews(kind, turn.now, store->lastrefreshtime())) {
            store->clear_buyitems();
            store->set_lastrefreshtime(GameTime::PeriodStart(kind, turn.now));
        }
    }
    for (const TableRow& row : turn.tables["PropStorePack"].Rows()) {
        Proto::StorePackData* pack = FindPack(turn.state, row.Id());
        if (!pack) {
            pack = stores.add_storepacks();
            pack->set_packid(row.Id());
        }
        const int32_t kind = row.Int("limitType");
        if (kind != ConstStore::PACK_LIMIT_ALL_TIME && GameTime::Renews(kind, turn.now, pack->lastrefreshtime())) {
            pack->set_buynum(0);
            pack->set_lastrefreshtime(GameTime::PeriodStart(kind, turn.now));
        }
    }
}

std::vector<Proto::RewardData> SellPack(Turn& turn, const TableRow& row, Proto::StorePackData& pack) {
    if (pack.buynum() >= row.Int("limitNum")) Refuse(ConstError::ERROR_STORE_SOLD_OUT, "the pack is sold out");
    pack.set_buynum(pack.buynum() + 1);
    return GrantGroup(turn, row.Int("reward"));
}

void AddStoreRules(RuleBook& book) {
    book.On<Proto::CmdLoadStoreDataReqMsg, Proto::CmdLoadStoreDataRspMsg>(
        CmdCode::LoadStoreData, [](Turn& turn, const auto&, auto& reply) {
            RefreshStores(turn);
            reply = StoreState(turn.state);
            turn.note = "the stores of this period";
        });

    book.On<Proto::CmdBuyStoreItemReqMsg, Proto::CmdBuyStoreItemRspMsg>(
        CmdCode::BuyStoreItem, [](Turn& turn, const Proto::CmdBuyStoreItemReqMsg& req, auto&) {
            const TableRow* row = turn.tables["PropStoreItem"].Find(req.storeitemid());
            if (!row) Refuse(SandboxError::kWrongParam, "no store item " + std::to_string(req.storeitemid()));
            if (req.num() < 1 || req.num() > kMostPerPurchase) Refuse(SandboxError::kWrongParam, "a count out of range");
            const TableRow* storeRow = turn.tables["PropStore"].Find(row->Int("store"));
            if (!storeRow) Refuse(SandboxError::kWrongParam, "no store " + std::to_string(row->Int("store")));
            RefreshStores(turn);
            Proto::StoreData* store = FindStore(turn.state, storeRow->Id());
            if (row->Int("pool") != store->pool()) Refuse(SandboxError::kWrongParam, "not in the store's pool now");

            const int32_t rewardType = row->Int("rewardType");
            const int32_t rewardParam = row->Int("rewardParam");
            if (rewardType == game::ConstReward::REWARD_HERO && HeroHeldCount(turn.state, rewardParam) >= kHeroSoldOutCount)
                Refuse(ConstError::ERROR_STORE_SOLD_OUT, "the hero is held in full");
            const int32_t most = row->Int("maxNum");
            Proto::BuyItemData* bought = nullptr;
            if (most > 0) {
                for (auto& entry : *store->mutable_buyitems())
                    if (entry.storeitemid() == row->Id()) bought = &entry;
                if (!bought) {
                    bought = store->add_buyitems();
                    bought->set_storeitemid(row->Id());
                }
                if (bought->num() + req.num() > most) Refuse(ConstError::ERROR_STORE_SOLD_OUT, "past the item's limit");
                bought->set_num(bought->num() + req.num());
            }
            Pay(turn, storeRow->Int("costType"), storeRow->Int("costParam"), int64_t{row->Int("costNum")} * req.num());
            turn.ShowRewards(Grant(turn, Reward(rewardType, rewardParam, row->Int("rewardNum") * req.num())));
            turn.note = "bought " + std::to_string(req.num()) + " of store item " + std::to_string(row->Id());
        });

    book.On<Proto::CmdBuyStorePackReqMsg, Proto::CmdBuyStorePackRspMsg>(
        CmdCode::BuyStorePack, [](Turn& turn, const Proto::CmdBuyStorePackReqMsg& req, auto&) {
            const TableRow* row = turn.tables["PropStorePack"].Find(req.packid());
            if (!row) Refuse(SandboxError::kWrongParam, "no pack " + std::to_string(req.packid()));
            if (row->Bool("rmb")) Refuse(SandboxError::kWrongParam, "a money pack is bought by an order");
            const Proto::StorePackData* was = FindPack(turn.state, row->Id());
            const int64_t lastBefore = was ? was->lastrefreshtime() : -1;
            RefreshStores(turn);
            Proto::StorePackData& pack = *FindPack(turn.state, row->Id());
            if (row->Bool("monthCard") &&
                turn.now >= turn.state.Get<Proto::CmdLoadPayDataRspMsg>().monthcardexpiretime())
                Refuse(SandboxError::kNotReached, "a month-card pack without an open card");
            if (row->Int("costType") != 0) Pay(turn, row->Int("costType"), row->Int("costParam"), row->Int("costNum"));
            turn.ShowRewards(SellPack(turn, *row, pack));
            if (pack.lastrefreshtime() != lastBefore) {
                // The client's copy holds the period before: it learns the new one here.
                Proto::CmdPushStorePackRspMsg push;
                *push.mutable_storepack() = pack;
                turn.Push(CmdCode::PushStorePack, push);
            }
            turn.note = "bought pack " + std::to_string(row->Id());
        });
}

}  // namespace localserver
