#pragma once
// The hero logic: attribute and score maths of owned heroes, the roster list the hero
// screens step through, the hero requests (level-up, rank-up, gift, assist offers) and small
// table lookups. Lives for the process; its lists keep their last contents until rebuilt.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/core/Singleton.h"
#include "game/hero/AssistPlayer.h"
#include "game/hero/Hero.h"
#include "game/hero/HeroItemData.h"
#include "game/hero/ObjAttribute.h"

namespace game {

struct PropHeroLevel;
struct PropHeroRank;

class HeroLogic : public BaseLogic<HeroLogic> {
public:
    // The roster list of the hero screens, in display order.
    std::vector<std::shared_ptr<HeroItemData>> heroList;
    // The entry the hero window, the rank-up windows and the equipment screens work on.
    std::shared_ptr<HeroItemData> selectedHero;
    bool skipAssist = false;
    std::vector<std::shared_ptr<AssistPlayer>> assistList;

    // ---- attributes and score ------------------------------------------------------------------
    // ceil((L - 1) × lvGrow × ceil(L / 10) + base + (L - 1) × rankGrow × R × (S - 1)) in double
    // precision, S the stars of rank R (a rank without a row adds no rank growth).
    static int32_t GetHeroAttrValue(double baseAttr, double attrLvGrow, double attrRankGrow, int32_t level,
                                    int32_t rankLv);
    // The hero's own base values: attack, defense, hp, recovery, speed, in that order.
    void ApplyAttribute(ObjAttribute& attribute, const Hero& hero) const;
    // Own share, then the worn equipment, then the passive skills.
    ObjAttribute GetHeroAttribute(const Hero& hero) const;
    // hp × w + attack × w + defense × w + recovery × w + speed × w with the role's weights, in
    // 32-bit wrap-around arithmetic; 0 for a role without a row.
    static int32_t GetHeroScore(int32_t usage, int32_t attack, int32_t hp, int32_t recovery, int32_t defense,
                                int32_t speed);

    // ---- requests --------------------------------------------------------------------------------
    // Command 403; on success the hero's level and the pool come from the reply.
    engine::Task<void> LevelUpHero(std::shared_ptr<Hero> hero);
    // Command 404; true when the server accepted it.
    engine::Task<bool> RankUpHero(std::shared_ptr<Hero> hero);
    // Command 407; on success the gift is marked taken.
    engine::Task<void> TakeHeroGift(std::shared_ptr<Hero> hero);
    // Command 408; refreshes the assist offers and the stored teams' assist heroes.
    engine::Task<void> GetAssistInfo(bool askSkip);

    // Opens the new-hero reveal and completes when it has ended (bounded: a reveal window that
    // cannot open ends the wait).
    engine::Task<void> ShowNewHero(int32_t heroId);

    // ---- roster list -----------------------------------------------------------------------------
    // Rebuilds heroList for an element filter (0 = all), sorted by the default order; the
    // selection follows its hero into the new list.
    void UpdateHeroList(int32_t element);
    int32_t GetHeroCount() const;
    // Heroes that exist in the game (deployed rows of the hero table).
    static int32_t GetHeroMaxCount();

    // ---- lookups ---------------------------------------------------------------------------------
    static int32_t ExpOf(const PropHeroLevel& levelProp, int32_t quality);
    static int32_t GetRankUpItemNum(const PropHeroRank& rankProp, int32_t quality);
    static int32_t GetRankUpItemId(int32_t element);
    static std::string GetRankString(int32_t rankLv);

    // Whether the player can pay the hero's next level / rank-up right now (the checks made
    // before sending); each shows its error (401, 604) when not.
    static bool CanLevelUpWithMessage(const Hero& hero);
    static bool CanRankUpWithMessage(const Hero& hero);

private:
    bool levelUpInFlight = false;
    bool rankUpInFlight = false;
    bool giftInFlight = false;
};

}  // namespace game
