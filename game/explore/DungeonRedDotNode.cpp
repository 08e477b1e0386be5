/*
 * Turns the dungeon table into badge nodes and decides when each one lights. The root lists the
 * table's ids and builds a leaf from each, and the leaf's id then picks both its subscriptions and
 * its condition. OnInit ties the events to UpdateState, while IsRedDot keeps no result of its own
 * and reads the feature gates, daily check and energy afresh on each call.
 */
#include "game/explore/DungeonRedDotNode.h"

#include "game/config/ConstFunctionality.h"
#include "game/config/PropDungeon.h"
#include "game/core/Events.h"
#include "game/explore/ExploreCampaignPort.h"
#include "game/explore/FunctionalityLogic.h"
#include "game/ui/RedDotDailyCheck.h"

namespace game {

namespace {

constexpr int32_t kGold = 1;
constexpr int32_t kExp = 2;
constexpr int32_t kStone = 3;
constexpr int32_t kEquip = 4;
// An entry costs 20 energy; the badge asks for more than that.
constexpr int32_t kBadgeEnergyAbove = 20;

// The comparison is strict: 20 energy gives false, 21 gives true. With the null campaign port the
// energy is 0, so no badge lights.
bool HasEnergy() { return ExploreCampaignPort::Get().CurrentEnergy() > kBadgeEnergyAbove; }

}  // namespace

std::vector<int64_t> DungeonRootRedDotNode::GetChildValues() {
    std::vector<int64_t> ids;
    for (const auto& [id, row] : PropDungeon::GetData()) ids.push_back(id);
    return ids;
}

std::unique_ptr<RedDotNode> DungeonRootRedDotNode::ContructChildNode(int64_t value) {
    return std::make_unique<DungeonRedDotNode>(static_cast<int32_t>(value));
}

void DungeonRedDotNode::OnInit() {
    RedDotLeafNode::OnInit();
    // The callback holds a bare pointer to this node, so it must not run once the node is
    // destroyed.
    auto update = [this] { UpdateState(); };
    auto& checks = RedDotDailyChecks::Instance();
    // Stone and equipment follow item changes; every other id follows the dungeon count instead.
    // An id outside the four constants still gets the count and player events, but no daily check
    // below.
    if (dungeonId == kStone || dungeonId == kEquip) Subscribe(Events::OnItemChanged, update);
    if (dungeonId != kStone && dungeonId != kEquip) Subscribe(Events::OnDungeonCountChanged, update);
    Subscribe(Events::OnPlayerChanged, update);
    switch (dungeonId) {
        case kStone: Subscribe(checks.dungeonStoneDailyCheck.OnCheckMarked, update); break;
        case kEquip: Subscribe(checks.dungeonEquipDailyCheck.OnCheckMarked, update); break;
        case kExp: Subscribe(checks.dungeonExpDailyCheck.OnCheckMarked, update); break;
        case kGold: Subscribe(checks.dungeonGoldDailyCheck.OnCheckMarked, update); break;
        default: break;
    }
}

bool DungeonRedDotNode::IsRedDot() {
    auto& features = FunctionalityLogic::Instance();
    if (!features.IsUnlock(ConstFunctionality::FUNC_EXPLORE_DUNGEON)) return false;
    auto& checks = RedDotDailyChecks::Instance();
    switch (dungeonId) {
        case kGold: return checks.dungeonGoldDailyCheck.NeedCheck() && HasEnergy();
        case kExp: return checks.dungeonExpDailyCheck.NeedCheck() && HasEnergy();
        case kEquip:
            // Equipment has a gate of its own on top of the general dungeon gate tested above, so
            // both must be open.
            return features.IsUnlock(ConstFunctionality::FUNC_DUNGEON_EQUIP) &&
                   checks.dungeonEquipDailyCheck.NeedCheck() && HasEnergy();
        default: return false;  // stone, book and goods kinds carry no badge
    }
}

}  // namespace game
