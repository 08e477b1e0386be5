// Using items by their item table row (a consumable's use type and parameter), the choice
// items by their choice rows, and the home base's craft: one stone ticket for 40 energy.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "CmdCraft.pb.h"
#include "CmdEquip.pb.h"
#include "CmdItem.pb.h"
#include "CmdStage.pb.h"
#include "game/config/ConstTaskCond.h"
#include "game/protocol/CmdCode.h"
#include "tools/localserver/SandboxGrants.h"

namespace localserver {

namespace CmdCode = game::CmdCode;

namespace {

// UseItem tests this item type, while UseItemChoose goes by the use type alone.
constexpr int32_t kConsumable = 3;
namespace Use {
// These values are matched against the row's useType. kChoose has no case in UseItem and is
// refused there, because a choice item also needs the picked reward, which only UseItemChoose
// reads from its request.
inline constexpr int32_t kPlayerExp = 1;
inline constexpr int32_t kHeroExp = 2;
inline constexpr int32_t kGold = 3;
inline constexpr int32_t kEnergy = 4;
inline constexpr int32_t kEquip = 6;
inline constexpr int32_t kChoose = 7;
}  // namespace Use
constexpr int16_t kCannotUse = 605;   // "该道具无法使用"
constexpr int16_t kEquipFull = 606;   // "装备数量已达上限，无法使用"
constexpr int16_t kEnergyShort = 701;  // "体力不足"
constexpr int32_t kCraftEnergy = 40;
constexpr int32_t kCraftTicket = 11;       // the stone ticket the craft makes
// The craft refuses only above this number, so a player holding 4 may still craft and ends with 5;
// at 5 the next craft is refused.
constexpr int64_t kCraftTicketsHeld = 4;   // the most tickets a player crafting may hold

// Refuse must not return here, since the row is dereferenced right after it.
const TableRow& ItemRow(Turn& turn, int32_t itemId) {
    const TableRow* row = turn.tables["PropItem"].Find(itemId);
    if (!row) Refuse(SandboxError::kWrongParam, "no item " + std::to_string(itemId));
    return *row;
}

// Zero and negative counts stop here, before they could flip the sign of a price or a gain. The
// 64-bit result makes the callers' multiplications run in 64 bits.
int64_t UseCount(const auto& req) {
    if (req.itemnum() <= 0) Refuse(SandboxError::kWrongParam, "a count below 1");
    return req.itemnum();
}

// Refuses a use that would take the equipment past what a player may hold.
void CheckEquipRoom(Turn& turn, int64_t added) {
    const auto& rows = turn.tables["ConfigCommon"].Rows();
    // The limit comes from the first config row. With no row it is 0, which the test below takes
    // as no limit.
    const int64_t most = rows.empty() ? 0 : rows.front().Long("MAX_EQUIP_COUNT");
    const int64_t held = turn.state.Get<Proto::CmdLoadEquipDataRspMsg>().equips_size();
    // Filling up exactly is allowed: with a limit of 300 and 298 held, 2 more pass and 3 are
    // refused.
    if (most > 0 && held + added > most) Refuse(kEquipFull, "holds " + std::to_string(held) + " of " + std::to_string(most));
}

// Narrows to the 32-bit reward fields without wrapping: 3,000,000,000 becomes 2,147,483,647. Only
// the upper end is bounded.
int32_t Capped(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, std::numeric_limits<int32_t>::max())); }

}  // namespace

void AddItemRules(RuleBook& book) {
    book.On<Proto::CmdUseItemReqMsg, Proto::CmdUseItemRspMsg>(CmdCode::UseItem, [](Turn& turn, const auto& req, auto&) {
        const TableRow& row = ItemRow(turn, req.itemid());
        const int64_t count = UseCount(req);
        if (row.Int("itemType") != kConsumable) Refuse(kCannotUse, "not a consumable");
        // For experience, gold and energy this is the amount one item gives; for equipment it is
        // the id handed to the reward.
        const int64_t each = row.Long("useParam1");
        const int64_t amount = each * count;
        std::vector<Proto::RewardData> gains;
        // The switch only collects gains and changes no state, so a refused use type or full
        // equipment costs the player nothing.
        switch (row.Int("useType")) {
            case Use::kPlayerExp: gains.push_back(Reward(RewardKind::kPlayerExp, 0, Capped(amount))); break;
            case Use::kHeroExp: gains.push_back(Reward(RewardKind::kHeroExp, 0, Capped(amount))); break;
            case Use::kGold: gains.push_back(Reward(RewardKind::kCurrency, 4, Capped(amount))); break;
            case Use::kEquip:
                CheckEquipRoom(turn, count);
                gains.push_back(Reward(RewardKind::kEquip, static_cast<int32_t>(each), Capped(count)));
                break;
            // Energy is a field of the stage data and not a reward, so it is added after the
            // payment.
            case Use::kEnergy: break;
            default: Refuse(kCannotUse, "use type " + std::to_string(row.Int("useType")) + " has no use here");
        }
        PayItem(turn, req.itemid(), count);
        if (row.Int("useType") == Use::kEnergy) {
            // The client tells the energy gained itself; no reward window.
            auto& stage = turn.state.Get<Proto::CmdLoadStageDataRspMsg>();
            // The sum is made in 64 bits and then capped, so a large stock plus a large gain can't
            // overflow.
            stage.set_energy(Capped(int64_t{stage.energy()} + amount));
            turn.note = "energy " + std::to_string(stage.energy());
            return;
        }
        turn.ShowRewards(GrantAll(turn, gains));
    });

    book.On<Proto::CmdUseItemChooseReqMsg, Proto::CmdUseItemChooseRspMsg>(
        CmdCode::UseItemChoose, [](Turn& turn, const auto& req, auto&) {
            const TableRow& row = ItemRow(turn, req.itemid());
            const int64_t count = UseCount(req);
            if (row.Int("useType") != Use::kChoose) Refuse(kCannotUse, "not a choice item");
            const TableRow* chosen = nullptr;
            // The requested type and parameter must both match one of the item's own choice rows.
            // The loop runs on after a match, so the last of several equal rows sets the amount.
            for (const TableRow* choice : turn.tables["PropItemChoose"].All(req.itemid()))
                if (choice->Int("rewardType") == req.rewardtype() && choice->Int("rewardParam") == req.rewardparam()) chosen = choice;
            if (!chosen) Refuse(SandboxError::kWrongParam, "no such choice");
            // The request names the reward but never its size: 2 items of a row giving 5 make 10.
            const int64_t amount = count * chosen->Long("rewardNum");
            if (req.rewardtype() == RewardKind::kEquip || req.rewardtype() == RewardKind::kEquipId) CheckEquipRoom(turn, amount);
            PayItem(turn, req.itemid(), count);
            turn.ShowRewards(Grant(turn, Reward(req.rewardtype(), req.rewardparam(), Capped(amount))));
        });

    book.On<Proto::CmdCraftStartReqMsg, Proto::CmdCraftStartRspMsg>(CmdCode::CraftStart, [](Turn& turn, const auto&, auto&) {
        if (ItemCount(turn.state, kCraftTicket) > kCraftTicketsHeld) Refuse(SandboxError::kNotReached, "too many tickets held");
        auto& stage = turn.state.Get<Proto::CmdLoadStageDataRspMsg>();
        // Exactly 40 energy is enough and leaves 0.
        if (stage.energy() < kCraftEnergy) Refuse(kEnergyShort, "holds " + std::to_string(stage.energy()) + " energy");
        stage.set_energy(stage.energy() - kCraftEnergy);
        // The task counter advances by the energy spent, 40 for a craft, and not by one.
        turn.Count(game::ConstTaskCond::TASK_COND_COST_ENERGY, 0, kCraftEnergy);
        AddItem(turn, kCraftTicket, 1);
        turn.note = "crafted";
    });
}

}  // namespace localserver
