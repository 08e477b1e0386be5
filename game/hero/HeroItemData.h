#pragma once
// One entry of a hero list, grid or page view, with the sort keys cached once per refresh so
// that sorting compares plain integers (see HeroSorter).

#include <cstdint>
#include <memory>
#include <optional>

#include "game/hero/Hero.h"

namespace game {

struct HeroSortData {
    int32_t element = 0;
    int32_t level = 0;
    int32_t heroId = 0;
    int64_t heroUid = 0;
    int32_t attack = 0;
    int32_t hp = 0;
    int32_t recovery = 0;
    int32_t speed = 0;
    int32_t defense = 0;
    int32_t rankLv = 0;
    int32_t star = 0;
    int32_t quality = 0;
    bool inBattle = false;
    bool inTeam = false;
    int32_t score = 0;

    // From a roster hero: its full attribute set (equipment and skills included), its score,
    // rank, stars, quality and team membership.
    void UpdateFromHero(const Hero& hero);
    // From a battle character: its current values, rank 1, in the battle team, no uid.
    void UpdateFromCharacter(int32_t heroId, int32_t level, int32_t attack, int32_t hp, int32_t recovery,
                             int32_t speed, int32_t defense);
    template <class Character>
    void UpdateFromCharacter(const Character& character) {
        UpdateFromCharacter(character.heroId, character.level, character.atk, character.hp, character.recovery,
                            character.speed, character.def);
    }
};

class IHeroSortable {
public:
    virtual ~IHeroSortable() = default;
    // The cached keys; all zero before the first refresh.
    virtual const HeroSortData& GetSortData() const = 0;
};

class HeroItemData : public IHeroSortable {
public:
    HeroItemData() = default;
    explicit HeroItemData(std::shared_ptr<Hero> hero) : hero(std::move(hero)) {}

    // The roster hero; none for an entry made from a battle character.
    std::shared_ptr<Hero> hero;
    std::optional<HeroSortData> sortData;

    // Refreshes the keys from `hero` (an entry without a hero keeps zero keys).
    void UpdateSort();
    template <class Character>
    void UpdateSort(const Character& character) {
        if (!sortData) sortData.emplace();
        sortData->UpdateFromCharacter(character);
    }
    const HeroSortData& GetSortData() const override;
    int32_t getHeroId() const { return GetSortData().heroId; }
};

}  // namespace game
