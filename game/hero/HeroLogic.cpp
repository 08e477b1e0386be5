/*
 * Computes hero attributes, keeps the roster list and sends the hero requests. The level, rank and
 * gift requests share one pattern: a flag turns away a second call while one is running, the reply
 * is awaited, and the hero object is changed only on success, before the events fire. List entries
 * hold the same Hero objects as the store, but their sort keys are copies, so UpdateHeroList has
 * to run again before a new level or rank affects the order. The CanLevelUpWithMessage and
 * CanRankUpWithMessage checks are separate, and the requests do not call them.
 */
#include "game/hero/HeroLogic.h"

#include <cmath>

#include "CmdHero.pb.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Random.h"
#include "game/config/ConstAttr.h"
#include "game/config/ConstCommon.h"
#include "game/config/PropFamilyName.h"
#include "game/config/PropHero.h"
#include "game/config/PropHeroLevel.h"
#include "game/config/PropHeroRank.h"
#include "game/config/PropHeroUsage.h"
#include "game/config/RuleHelpers.h"
#include "game/core/Events.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/hero/EquipLogic.h"
#include "game/hero/HeroDataManager.h"
#include "game/hero/HeroSorter.h"
#include "game/hero/SkillLogic.h"
#include "game/net/NetManager.h"
#include "game/player/ItemDataManager.h"
#include "game/protocol/CmdCode.h"
#include "game/hero/UIHeroInfo.h"
#include "game/hero/UINewHero.h"
#include "game/ui/MessageUtils.h"
#include "game/ui/UIManager.h"
#include "engine/core/Scheduler.h"

namespace game {

namespace {

constexpr int32_t TEXT_RANK_STAR = 402;
constexpr int32_t TEXT_RANK_SUB = 403;
constexpr int32_t ERROR_HERO_EXP_SHORT = 401;
constexpr int32_t ERROR_RANK_ITEM_SHORT = 604;

}  // namespace

int32_t HeroLogic::GetHeroAttrValue(double baseAttr, double attrLvGrow, double attrRankGrow, int32_t level,
                                    int32_t rankLv) {
    return PropHero::GrowthValue(baseAttr, attrLvGrow, attrRankGrow, level, rankLv);
}

// A hero without a table row adds nothing here, yet GetHeroAttribute still applies its equipment
// and skills.
void HeroLogic::ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const {
    const PropHero* prop = PropHero::Get(hero.heroId);
    if (!prop) return;
    for (int32_t attr : {ConstAttr::ATTR_ATTACK, ConstAttr::ATTR_DEFENSE, ConstAttr::ATTR_MAX_HP, ConstAttr::ATTR_RECOVERY,
                         ConstAttr::ATTR_SPEED})
        attribute.AddBaseAttr(attr, prop->Attribute(attr, hero.level, hero.rankLv));
}

ObjAttribute HeroLogic::GetHeroAttribute(const Hero& hero) const {
    ObjAttribute attribute;
    // The hero's base values go in first, so the equipment and skill steps receive a set that
    // already holds them.
    ApplyAttribute(attribute, hero);
    EquipLogic::Instance().ApplyAttribute(attribute, hero);
    SkillLogic::Instance().ApplyAttribute(attribute, hero);
    return attribute;
}

int32_t HeroLogic::GetHeroScore(int32_t usage, int32_t attack, int32_t hp, int32_t recovery, int32_t defense,
                                int32_t speed) {
    const PropHeroUsage* row = PropHeroUsage::Get(usage);
    // Score takes hp before attack and defense before recovery, unlike this method's own
    // parameters. Keep the two orders apart when editing, since the compiler cannot tell the
    // integers from each other.
    return row ? row->Score(hp, attack, defense, recovery, speed) : 0;
}

// ---- requests ---------------------------------------------------------------------------------------

engine::Task<void> HeroLogic::LevelUpHero(std::shared_ptr<Hero> hero) {
    // The shared pointer is a by-value parameter, so the hero stays alive during the wait even if
    // the roster lets go of it.
    if (!hero || levelUpInFlight) co_return;
    levelUpInFlight = true;
    // Clears the flag on each way out, an exception included; a flag left set would block later
    // level-ups for the rest of the process.
    engine::ScopeExit done{[this] { levelUpInFlight = false; }};
    Proto::CmdLevelUpHeroReqMsg req;
    req.set_herouid(hero->heroUid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdLevelUpHeroRspMsg>(CmdCode::LevelUpHero, req);
    if (result.resultCode != RESULT_OK) co_return;
    const auto& reply = result.data ? *result.data : Proto::CmdLevelUpHeroRspMsg::default_instance();
    // Level and pool are both stored before the first event, so a listener of OnHeroChanged
    // already sees the reduced or refreshed pool.
    hero->level = reply.level();
    HeroDataManager::Instance().SetHeroExp(reply.heroexp());
    Events::OnHeroChanged.Fire();
    Events::OnHeroExpChanged.Fire();
    auto& manager = UIManager::Instance();
    // The effect plays only in a hero window that is already loaded; none is opened for it.
    if (manager.IsLoaded<UIHeroInfo>())
        if (auto* info = manager.GetUI<UIHeroInfo>()) info->LevelUpEffect();
}

engine::Task<bool> HeroLogic::RankUpHero(std::shared_ptr<Hero> hero) {
    // False covers a missing hero, a request already running and a refusal alike, so a caller
    // cannot tell these apart.
    if (!hero || rankUpInFlight) co_return false;
    rankUpInFlight = true;
    engine::ScopeExit done{[this] { rankUpInFlight = false; }};
    Proto::CmdRankUpHeroReqMsg req;
    req.set_herouid(hero->heroUid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdRankUpHeroRspMsg>(CmdCode::RankUpHero, req);
    if (result.resultCode != RESULT_OK) co_return false;
    const auto& reply = result.data ? *result.data : Proto::CmdRankUpHeroRspMsg::default_instance();
    hero->rankLv = reply.ranklv();
    Events::OnHeroChanged.Fire();
    co_return true;
}

engine::Task<void> HeroLogic::TakeHeroGift(std::shared_ptr<Hero> hero) {
    if (!hero || giftInFlight) co_return;
    giftInFlight = true;
    engine::ScopeExit done{[this] { giftInFlight = false; }};
    Proto::CmdTakeHeroGiftReqMsg req;
    req.set_herouid(hero->heroUid);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdTakeHeroGiftRspMsg>(CmdCode::TakeHeroGift, req);
    if (result.resultCode != RESULT_OK) co_return;
    // The reply's content is not needed: an accepted request is itself the proof that the gift was
    // taken.
    hero->gift = true;
    Events::OnHeroChanged.Fire();
}

engine::Task<void> HeroLogic::GetAssistInfo(bool askSkip) {
    Proto::CmdGetAssistInfoReqMsg req;
    req.set_askskip(askSkip);
    auto result = co_await NetManager::Instance().SendNetMessage<Proto::CmdGetAssistInfoRspMsg>(CmdCode::GetAssistInfo, req);
    if (result.resultCode != RESULT_OK) co_return;
    const auto& reply = result.data ? *result.data : Proto::CmdGetAssistInfoRspMsg::default_instance();
    skipAssist = reply.skip();
    // With skip set, the old assist offers and the teams' assist heroes stay as they were.
    if (skipAssist) co_return;
    assistList.clear();
    for (const auto& data : reply.assistplayers()) {
        auto player = std::make_shared<AssistPlayer>();
        player->Load(data);
        // An offer that arrives without a name gets a random one here, so the name can differ from
        // one refresh to the next.
        if (player->playerName.empty()) player->playerName = PropFamilyName::RandomName(engine::Random::Global());
        assistList.push_back(std::move(player));
    }
    auto& store = HeroDataManager::Instance();
    for (const auto& data : reply.teamassists()) {
        HeroTeam* team = store.FindTeam(data.teamid());
        if (!team) {
            engine::LogWarning("assist info: team {} not stored skipped", data.teamid());
            continue;
        }
        // Teams missing from the reply are not touched. A listed team without an assist hero loses
        // the stored one together with its player id.
        if (data.has_assisthero()) {
            team->assistHero = std::make_shared<AssistHero>();
            team->assistHero->Load(data.assisthero());
        } else {
            team->assistHero.reset();
            team->assistPlayerId = 0;
        }
    }
}

engine::Task<void> HeroLogic::ShowNewHero(int32_t heroId) {
    // The window and this wait share the parameter object; the lambda's own copy keeps doneShow
    // readable after the window has gone.
    auto param = std::make_shared<UINewHeroParam>();
    param->heroId = heroId;
    auto& manager = UIManager::Instance();
    IUIView* window = manager.OpenUI<UINewHero>(param);
    if (!window) co_return;
    // A reveal closed from outside (every window closed at once) never sets its flag.
    co_await engine::WaitUntil([param, &manager] { return param->doneShow || !manager.GetUI<UINewHero>(); });
}

// ---- roster list -------------------------------------------------------------------------------------

void HeroLogic::UpdateHeroList(int32_t element) {
    heroList.clear();
    if (const HeroMap* heroes = HeroDataManager::Instance().Heroes()) {
        for (const auto& [uid, hero] : *heroes) {
            const PropHero* prop = PropHero::Get(hero->heroId);
            // Filter 0 lets all heroes through, even one without a table row; any other filter
            // drops such a hero because its element is unknown.
            if (element != 0 && (!prop || prop->element != element)) continue;
            auto item = std::make_shared<HeroItemData>(hero);
            item->UpdateSort();
            // Entries are new objects on each rebuild, so the selection is matched by its Hero
            // pointer and moved to the new entry. If the filter leaves that hero out, the
            // selection keeps its old entry, which is then not in heroList.
            if (selectedHero && selectedHero->hero == hero) selectedHero = item;
            heroList.push_back(std::move(item));
        }
    }
    // Sorting comes last because it compares the keys that UpdateSort has just filled.
    HeroItemSorter::SortByType(heroList, HeroSortType::SORT_BY_DEFAULT);
}

int32_t HeroLogic::GetHeroCount() const {
    const HeroMap* heroes = HeroDataManager::Instance().Heroes();
    return heroes ? static_cast<int32_t>(heroes->size()) : 0;
}

int32_t HeroLogic::GetHeroMaxCount() {
    int32_t count = 0;
    for (const auto& [id, row] : PropHero::GetData())
        if (row->deployed) ++count;
    return count;
}

// ---- lookups -----------------------------------------------------------------------------------------

int32_t HeroLogic::ExpOf(const PropHeroLevel& levelProp, int32_t quality) {
    // A quality that is neither SR nor R pays the N price. GetRankUpItemNum falls back the other
    // way, to the SR amount, so a new quality value needs a look at both.
    if (quality == ConstCommon::Q_SR) return levelProp.expSR;
    if (quality == ConstCommon::Q_R) return levelProp.expR;
    return levelProp.expN;
}

int32_t HeroLogic::GetRankUpItemNum(const PropHeroRank& rankProp, int32_t quality) {
    if (quality == ConstCommon::Q_N) return rankProp.needItemN;
    if (quality == ConstCommon::Q_R) return rankProp.needItemR;
    return rankProp.needItemSR;
}

// Elements 2 to 5 use the item with their own number and everything else uses item 1: element 4
// gives 4, while 0, 1 and 6 give 1.
int32_t HeroLogic::GetRankUpItemId(int32_t element) { return element >= 2 && element <= 5 ? element : 1; }

std::string HeroLogic::GetRankString(int32_t rankLv) {
    const PropHeroRank* rank = PropHeroRank::Get(rankLv);
    if (!rank) return std::string();
    std::string text = TextUtils::GetText(TEXT_RANK_STAR, StringUtils::ToChineseNum(rank->star));
    // The second part is left out at sub-rank 0, so a row with 3 stars and rank 0 shows the star
    // text alone.
    if (rank->rank != 0) text += TextUtils::GetText(TEXT_RANK_SUB, StringUtils::ToChineseNum(rank->rank));
    return text;
}

bool HeroLogic::CanLevelUpWithMessage(const Hero& hero) {
    const PropHeroLevel* level = PropHeroLevel::Get(hero.level);
    const PropHero* prop = PropHero::Get(hero.heroId);
    // A missing row fails without a message; the error is shown only when the pool is too small.
    if (!level || !prop) return false;
    // The row of the current level holds the price of the next one. Having exactly the price is
    // enough: a pool of 500 passes for a cost of 500, and 499 does not.
    if (HeroDataManager::Instance().HeroExp() < ExpOf(*level, prop->quality)) {
        MessageUtils::ShowError(ERROR_HERO_EXP_SHORT);
        return false;
    }
    return true;
}

bool HeroLogic::CanRankUpWithMessage(const Hero& hero) {
    const PropHeroRank* rank = PropHeroRank::Get(hero.rankLv);
    const PropHero* prop = PropHero::Get(hero.heroId);
    if (!rank || !prop) return false;
    // The item depends on the hero's element and the amount on its current rank and quality. As
    // with the pool, holding exactly the needed number passes.
    const int32_t held = ItemDataManager::Instance().GetItemNum(GetRankUpItemId(prop->element));
    if (held < GetRankUpItemNum(*rank, prop->quality)) {
        MessageUtils::ShowError(ERROR_RANK_ITEM_SHORT);
        return false;
    }
    return true;
}

}  // namespace game
