// The home base. A built building makes its level row's main reward once every main interval,
// holding at most its store time's worth; a collection takes the whole intervals made and
// moves the building's clock as the client moves its copy (a full store starts over at the
// collection). Every special interval the client asks for the special reward, which drops
// with the row's chance in ten thousand. A level-up takes the current row's item cost and
// brings the next row's production and look. A shop building offers a daily assortment: up to
// three of the shop table's rows drawn by weight, each at its table price, each sold once.

#include <algorithm>
#include <map>

#include "CmdWonderland.pb.h"
#include "game/config/ConstError.h"
#include "game/config/ConstReward.h"
#include "game/config/ConstTaskCond.h"
#include "game/config/ConstWonderland.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"
#include "tools/localserver/SandboxTime.h"

namespace localserver {

namespace {

namespace CmdCode = game::CmdCode;

using HomeBase = Proto::CmdLoadWonderlandDataRspMsg;

constexpr int32_t kShopOffers = 3;
constexpr int32_t kChanceOutOf = 10000;
// A hero offer sells out once the player holds more than this many of it.
constexpr int64_t kHeroHeldMost = 6;

HomeBase& HomeState(SandboxState& state) { return state.Get<HomeBase>(); }

Proto::BuildingData& BuildingAt(Turn& turn, int32_t pos) {
    for (auto& building : *HomeState(turn.state).mutable_buildings())
        if (building.pos() == pos) return building;
    Refuse(SandboxError::kWrongParam, "no building at slot " + std::to_string(pos));
}

const TableRow* LevelRow(const SandboxTables& tables, const Proto::BuildingData& building, int32_t level) {
    return tables["PropBuildingLevel"].Find2(building.buildingid(), "level", level);
}

bool IsShop(const SandboxTables& tables, const Proto::BuildingData& building) {
    const TableRow* row = tables["PropBuilding"].Find(building.buildingid());
    return row && row->Int("funcType") == game::ConstWonderland::B_FUNC_SHOP && building.level() > 0;
}

// Moves the building's clock over what it made by `now` and answers how many main intervals
// that was: the client's own rule for its copy, so both clocks stay the same.
int64_t Collect(const TableRow& row, Proto::BuildingData& building, int64_t now) {
    const int64_t store = int64_t{row.Int("storeTime")} * 1000;
    const int64_t interval = int64_t{row.Int("mainInterval")} * 1000;
    if (building.lastreceivetime() + store < now) {
        building.set_lastreceivetime(now);
        building.set_lastspecialchecktime(now);
        return interval > 0 ? store / interval : 0;
    }
    if (interval <= 0) return 0;
    const int64_t made = std::max<int64_t>(0, (now - building.lastreceivetime()) / interval);
    building.set_lastreceivetime(building.lastreceivetime() + made * interval);
    return made;
}

// The main reward of what a built building made, added to `made` by reward; the clock moves
// for an unbuilt one too, as the client moves it.
void CollectInto(Turn& turn, Proto::BuildingData& building, std::map<std::pair<int32_t, int32_t>, int64_t>& made) {
    const TableRow* row = LevelRow(turn.tables, building, building.level());
    if (!row) return;
    const int64_t intervals = Collect(*row, building, turn.now);
    if (building.level() == 0 || intervals <= 0 || row->Int("mainRewardType") == 0) return;
    made[{row->Int("mainRewardType"), row->Int("mainRewardParam")}] += intervals * row->Int("mainRewardNum");
}

std::vector<Proto::RewardData> GrantMade(Turn& turn, const std::map<std::pair<int32_t, int32_t>, int64_t>& made) {
    std::vector<Proto::RewardData> given;
    for (const auto& [key, num] : made) {
        auto part = Grant(turn, Reward(key.first, key.second, static_cast<int32_t>(std::min<int64_t>(num, INT32_MAX))));
        given.insert(given.end(), part.begin(), part.end());
    }
    return given;
}

Proto::WonderlandShopData* ShopAt(HomeBase& home, int32_t pos) {
    for (auto& shop : *home.mutable_shops())
        if (shop.pos() == pos) return &shop;
    return nullptr;
}

// A new day's assortment: rows drawn by weight, none twice.
void Restock(Turn& turn, Proto::WonderlandShopData& shop) {
    std::vector<const TableRow*> rows;
    for (const TableRow& row : turn.tables["PropWonderlandShopItem"].Rows())
        if (row.Int("weight") > 0) rows.push_back(&row);
    shop.clear_shopitems();
    shop.set_lastrefreshtime(GameTime::DayStart(turn.now));
    for (int32_t n = 0; n < kShopOffers && !rows.empty(); ++n) {
        int64_t total = 0;
        for (const TableRow* row : rows) total += row->Int("weight");
        int64_t pick = turn.Range(1, total);
        auto it = rows.begin();
        for (; it != rows.end(); ++it)
            if ((pick -= (*it)->Int("weight")) <= 0) break;
        Proto::WonderlandShopItemData* offer = shop.add_shopitems();
        offer->set_shopitemid((*it)->Id());
        offer->set_price((*it)->Int("costNum"));
        offer->set_originalprice((*it)->Int("costNum"));
        rows.erase(it);
    }
    std::sort(shop.mutable_shopitems()->begin(), shop.mutable_shopitems()->end(),
              [](const auto& a, const auto& b) { return a.shopitemid() < b.shopitemid(); });
}

// Every built shop building has its shop, restocked on a new game day.
void RefreshShops(Turn& turn) {
    HomeBase& home = HomeState(turn.state);
    for (const auto& building : home.buildings()) {
        if (!IsShop(turn.tables, building)) continue;
        Proto::WonderlandShopData* shop = ShopAt(home, building.pos());
        if (!shop) {
            shop = home.add_shops();
            shop->set_pos(building.pos());
        }
        if (!GameTime::SameDay(shop->lastrefreshtime(), turn.now)) Restock(turn, *shop);
    }
}

}  // namespace

void AddHomeBaseRules(RuleBook& book) {
    book.On<Proto::CmdLoadWonderlandDataReqMsg, HomeBase>(CmdCode::LoadWonderlandData, [](Turn& turn, const auto&, HomeBase& reply) {
        RefreshShops(turn);
        reply = HomeState(turn.state);
        turn.note = "the home base of today";
    });

    book.On<Proto::CmdCheckSpecialRewardReqMsg, Proto::CmdCheckSpecialRewardRspMsg>(
        CmdCode::CheckSpecialReward,
        [](Turn& turn, const Proto::CmdCheckSpecialRewardReqMsg& req, Proto::CmdCheckSpecialRewardRspMsg& reply) {
            Proto::BuildingData& building = BuildingAt(turn, req.pos());
            const TableRow* row = LevelRow(turn.tables, building, building.level());
            if (building.level() == 0 || !row || row->Int("specialRewardType") == 0 || row->Int("specialInterval") <= 0)
                Refuse(SandboxError::kWrongParam, "the building makes no special reward");
            const int64_t due = building.lastspecialchecktime() + int64_t{row->Int("specialInterval")} * 1000;
            if (turn.now < due) {
                // Not yet: the client counts from the check time the sandbox holds.
                reply.set_lastcheckdiftime(building.lastspecialchecktime() - turn.now);
                turn.note = "no special check due yet";
                return;
            }
            building.set_lastspecialchecktime(turn.now);
            if (turn.Range(1, kChanceOutOf) <= row->Int("specialProbability")) {
                // The client floats the reward over the building; no reward window.
                Grant(turn, Reward(row->Int("specialRewardType"), row->Int("specialRewardParam"), row->Int("specialRewardNum")));
                reply.set_rewardreceived(true);
            }
            turn.note = reply.rewardreceived() ? "the special reward dropped" : "no special reward this time";
        });

    book.On<Proto::CmdReceiveBuildingRewardReqMsg, Proto::CmdReceiveBuildingRewardRspMsg>(
        CmdCode::ReceiveBuildingReward, [](Turn& turn, const Proto::CmdReceiveBuildingRewardReqMsg& req, auto&) {
            Proto::BuildingData& building = BuildingAt(turn, req.pos());
            if (building.level() == 0) Refuse(SandboxError::kNotReached, "not built");
            std::map<std::pair<int32_t, int32_t>, int64_t> made;
            CollectInto(turn, building, made);
            if (made.empty()) Refuse(SandboxError::kNotReached, "nothing made yet");
            turn.ShowRewards(GrantMade(turn, made));
            turn.note = "collected slot " + std::to_string(req.pos());
        });

    book.On<Proto::CmdReceiveAllBuildingRewardReqMsg, Proto::CmdReceiveAllBuildingRewardRspMsg>(
        CmdCode::ReceiveAllBuildingReward, [](Turn& turn, const auto&, auto&) {
            std::map<std::pair<int32_t, int32_t>, int64_t> made;
            for (auto& building : *HomeState(turn.state).mutable_buildings()) CollectInto(turn, building, made);
            if (made.empty()) Refuse(SandboxError::kNotReached, "nothing made yet");
            turn.ShowRewards(GrantMade(turn, made));
            turn.note = "collected every building";
        });

    book.On<Proto::CmdLevelUpBuildingReqMsg, Proto::CmdLevelUpBuildingRspMsg>(
        CmdCode::LevelUpBuilding, [](Turn& turn, const Proto::CmdLevelUpBuildingReqMsg& req, auto&) {
            Proto::BuildingData& building = BuildingAt(turn, req.pos());
            const TableRow* row = LevelRow(turn.tables, building, building.level());
            const TableRow* next = LevelRow(turn.tables, building, building.level() + 1);
            if (!row || !next) Refuse(SandboxError::kWrongParam, "the building stands at its top level");
            PayItem(turn, row->Int("costItem"), row->Int("costNum"));
            if (building.level() == 0) {
                // Production starts at the building's making.
                building.set_lastreceivetime(turn.now);
                building.set_lastspecialchecktime(turn.now);
            }
            building.set_level(building.level() + 1);
            if (const int32_t look = next->Int("appearance"); look != 0) building.set_appearance(look);
            RefreshShops(turn);
            turn.note = "slot " + std::to_string(req.pos()) + " to level " + std::to_string(building.level());
        });

    book.On<Proto::CmdSelectBuildingAppearanceReqMsg, Proto::CmdSelectBuildingAppearanceRspMsg>(
        CmdCode::SelectBuildingAppearance, [](Turn& turn, const Proto::CmdSelectBuildingAppearanceReqMsg& req, auto&) {
            Proto::BuildingData& building = BuildingAt(turn, req.pos());
            const TableRow* look = turn.tables["PropBuildingAppearance"].Find(req.appearance());
            if (!look || look->Int("buildingId") != building.buildingid())
                Refuse(SandboxError::kWrongParam, "no such look of the building");
            if (building.level() < look->Int("level")) Refuse(SandboxError::kNotReached, "the look's level is not reached");
            building.set_appearance(req.appearance());
            turn.note = "slot " + std::to_string(req.pos()) + " shows look " + std::to_string(req.appearance());
        });

    book.On<Proto::CmdBuyWonderlandShopItemReqMsg, Proto::CmdBuyWonderlandShopItemRspMsg>(
        CmdCode::BuyWonderlandShopItem, [](Turn& turn, const Proto::CmdBuyWonderlandShopItemReqMsg& req, auto&) {
            Proto::BuildingData& building = BuildingAt(turn, req.pos());
            if (!IsShop(turn.tables, building)) Refuse(SandboxError::kWrongParam, "no shop at the slot");
            RefreshShops(turn);
            Proto::WonderlandShopData& shop = *ShopAt(HomeState(turn.state), req.pos());
            Proto::WonderlandShopItemData* offer = nullptr;
            for (auto& held : *shop.mutable_shopitems())
                if (held.shopitemid() == req.shopitemid()) offer = &held;
            const TableRow* row = turn.tables["PropWonderlandShopItem"].Find(req.shopitemid());
            if (!offer || !row) Refuse(SandboxError::kWrongParam, "not offered today");
            if (req.num() < 1) Refuse(SandboxError::kWrongParam, "a count below 1");
            if (offer->buynum() + req.num() > 1) Refuse(game::ConstError::ERROR_STORE_SOLD_OUT, "each offer sells once");
            if (row->Int("rewardType") == game::ConstReward::REWARD_HERO &&
                HeroHeldCount(turn.state, row->Int("rewardParam")) > kHeroHeldMost)
                Refuse(game::ConstError::ERROR_STORE_SOLD_OUT, "the hero is held in full");
            Pay(turn, row->Int("costType"), row->Int("costParam"), int64_t{offer->price()} * req.num());
            offer->set_buynum(offer->buynum() + req.num());
            turn.ShowRewards(
                Grant(turn, Reward(row->Int("rewardType"), row->Int("rewardParam"), row->Int("rewardNum") * req.num())));
            Proto::CmdPushWonderlandShopUpdateRspMsg push;
            *push.mutable_shop() = shop;
            turn.Push(CmdCode::PushWonderlandShopUpdate, push);
            turn.Count(game::ConstTaskCond::TASK_COND_WONDERLAND_SHOP_TIMES, 0, req.num());
            turn.note = "bought offer " + std::to_string(req.shopitemid()) + " at slot " + std::to_string(req.pos());
        });
}

}  // namespace localserver
