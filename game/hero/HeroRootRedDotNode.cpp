/*
 * Decides when each hero badge is lit and builds the tree the badges hang in. The root makes a
 * branch per roster uid, and the equipment and skill branches below it make their own children.
 * Leaves store only ids: one that can light looks its hero up by uid each time it is asked, then
 * weighs the hero's state against config rows, items or experience. The events named in OnInit
 * just prompt a leaf to ask again, so no answer depends on what an event carried.
 */
#include "game/hero/HeroRootRedDotNode.h"

#include "game/config/ConstFunctionality.h"
#include "game/config/PropEquipSlot.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroLevel.h"
#include "game/config/PropHeroRank.h"
#include "game/core/Events.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroLogic.h"
#include "game/hero/SkillLogic.h"
#include "game/player/ItemDataManager.h"
#include "game/player/Player.h"
#include "game/ui/RedDotRoot.h"
#include "game/ui/ExploreModesPort.h"

namespace game {

const Hero* HeroRedDotLeaf::FindHero() const { return HeroDataManager::Instance().FindHero(heroUid); }

bool HeroRedDotLeaf::InBattle(const Hero& hero) const { return HeroDataManager::Instance().IsInBattle(hero); }

void HeroLevelUpRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged, Events::OnHeroExpChanged, Events::OnStageChanged);
}

// The unlock requirement comes from the next level's row but the price from the current one: for a
// hero at level 10, row 11 gives the player level needed and row 10 the experience.
bool HeroLevelUpRedDotNode::IsRedDot() {
    const Hero* hero = FindHero();
    if (!hero || !InBattle(*hero)) return false;
    // No row for the next level means the top of the table, so the badge stays off however much
    // experience is held.
    const PropHeroLevel* next = PropHeroLevel::Get(hero->level + 1);
    if (!next) return false;
    const Player* me = Player::Me();
    if (!me || me->level < next->unlockPlayerLevel) return false;
    const PropHeroLevel* current = PropHeroLevel::Get(hero->level);
    const PropHero* prop = PropHero::Get(hero->heroId);
    if (!current || !prop) return false;
    // Experience is one pool, not kept per hero, so several heroes can be lit at once even if it
    // would pay for only one of them.
    return HeroDataManager::Instance().HeroExp() >= HeroLogic::ExpOf(*current, prop->quality);
}

void HeroRankUpRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged, Events::OnItemChanged);
}

bool HeroRankUpRedDotNode::IsRedDot() {
    if (!ExploreModesPort::Get().IsUnlock(ConstFunctionality::FUNC_HERO_RANK_UP))
        return false;
    const Hero* hero = FindHero();
    if (!hero || !InBattle(*hero)) return false;
    // The next rank's row is only checked for existence; the amount comes from the current rank's
    // row and the hero's quality, and the item from the hero's element.
    if (!PropHeroRank::Get(hero->rankLv + 1)) return false;
    const PropHeroRank* current = PropHeroRank::Get(hero->rankLv);
    const PropHero* prop = PropHero::Get(hero->heroId);
    if (!current || !prop) return false;
    return ItemDataManager::Instance().GetItemNum(HeroLogic::GetRankUpItemId(prop->element)) >=
           HeroLogic::GetRankUpItemNum(*current, prop->quality);
}

void HeroEquipSlotRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged, Events::OnEquipChanged);
}

bool HeroEquipSlotRedDotNode::IsRedDot() {
    const Hero* hero = FindHero();
    if (!hero || !InBattle(*hero)) return false;
    // Only an empty slot can light; a worn piece keeps the badge off even when a better one is
    // owned.
    if (hero->equips.contains(slot)) return false;
    return EquipLogic::Instance().HasEquipFitForSlot(slot, *hero);
}

void HeroSkillActivateRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged, Events::OnItemChanged);
}

bool HeroSkillActivateRedDotNode::IsRedDot() {
    const Hero* hero = FindHero();
    // Only the slot matching the hero's constellation can light: at constellation 2 that is index
    // 2, while 0, 1 and 3 stay off. Once the constellation reaches SLOT_COUNT no leaf matches.
    if (!hero || index != hero->constellation) return false;
    // The item counted has the hero's own id as its item id, and a single piece is enough.
    return ItemDataManager::Instance().GetItemNum(hero->heroId) >= 1;
}

void HeroSkillLevelUpRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged, Events::OnItemChanged, Events::OnCurrencyChanged);
}

void HeroGiftRedDotNode::OnInit() {
    HeroRedDotLeaf::OnInit();
    Listen(Events::OnHeroChanged);
}

bool HeroGiftRedDotNode::IsRedDot() {
    const Hero* hero = FindHero();
    if (!hero || hero->gift) return false;
    const PropHero* prop = PropHero::Get(hero->heroId);
    // Heroes of quality 1 never light this badge, nor does one without a config row.
    return prop && prop->quality != 1;
}

std::unique_ptr<RedDotNode> HeroEquipRootRedDotNode::ContructChildNode(int64_t slot) {
    return std::make_unique<HeroEquipSlotRedDotNode>(heroUid, static_cast<int32_t>(slot));
}

// Slots come from the config table, so a row added there gives heroes another equipment child with
// no change here.
std::vector<int64_t> HeroEquipRootRedDotNode::GetChildValues() {
    std::vector<int64_t> slots;
    for (const auto& [key, row] : PropEquipSlot::GetData()) slots.push_back(row->slot);
    return slots;
}

std::unique_ptr<RedDotNode> HeroSkillRootRedDotNode::ContructChildNode(int64_t index) {
    std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> children;
    children.emplace_back("Activate", std::make_unique<HeroSkillActivateRedDotNode>(heroUid, static_cast<int32_t>(index)));
    children.emplace_back("LevelUp", std::make_unique<HeroSkillLevelUpRedDotNode>(heroUid, static_cast<int32_t>(index)));
    return RedDotUtils::Build(std::move(children));
}

std::vector<int64_t> HeroSkillRootRedDotNode::GetChildValues() {
    std::vector<int64_t> indexes;
    // These run on the same zero-based scale as the constellation the activation leaf compares
    // them with.
    for (int32_t i = 0; i < SkillLogic::SLOT_COUNT; ++i) indexes.push_back(i);
    return indexes;
}

void HeroRootRedDotNode::OnInit() {
    RedDotBranchNode::OnInit();
    // A team change moves no hero in or out of the roster, only in or out of the battle team:
    // the heroes' branches stay and their leaves are asked again. Making every branch afresh
    // (and its subscriptions) took a frame of its own with a roster of a few hundred heroes.
    Subscribe(Events::OnHeroTeamChanged, [this] { UpdateState(); });
    // A new hero has no branch yet, so asking the existing leaves again would not show it.
    Subscribe(Events::OnHeroNew, [this] { Rebuild(); });
}

void HeroRootRedDotNode::Rebuild() {
    // The children are replaced before the change is announced, so a listener that reads the tree
    // in response meets the new set.
    ReconstructNode();
    FireStateChanged();
}

std::unique_ptr<RedDotNode> HeroRootRedDotNode::ContructChildNode(int64_t heroUid) {
    std::vector<std::pair<std::string, std::unique_ptr<RedDotNode>>> children;
    children.emplace_back("LevelUp", std::make_unique<HeroLevelUpRedDotNode>(heroUid));
    children.emplace_back("RankUp", std::make_unique<HeroRankUpRedDotNode>(heroUid));
    children.emplace_back("Equip", std::make_unique<HeroEquipRootRedDotNode>(heroUid));
    children.emplace_back("Skill", std::make_unique<HeroSkillRootRedDotNode>(heroUid));
    children.emplace_back("Gift", std::make_unique<HeroGiftRedDotNode>(heroUid));
    return RedDotUtils::Build(std::move(children));
}

std::vector<int64_t> HeroRootRedDotNode::GetChildValues() {
    std::vector<int64_t> uids;
    // A null roster yields no children, just as an empty one does.
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes())
        for (const auto& [uid, hero] : *heroes) uids.push_back(uid);
    return uids;
}

void HeroRootRedDotNode::Register() {
    RedDotRoot::Instance().RegisterNode("Hero", [] { return std::make_unique<HeroRootRedDotNode>(); });
}

}  // namespace game
