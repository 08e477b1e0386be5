// The hero orders: keys, directions and the shared tie-break, Top, and entries made from
// battle characters.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/hero/HeroSorter.h"
#include "tests/game/hero/HeroTestSupport.h"

using namespace game;

namespace {

using Items = std::vector<std::shared_ptr<HeroItemData>>;

// Checks the order that each sort type gives to hero entries, and how an entry fills its sort
// keys. The ordering tests build entries with their keys written in directly, so they need no
// tables, store or server, and a sorted list is reduced to its uids for comparison. Uid and hero
// id are written over whatever the key set holds, so the tie-break stays under each test's
// control. The last test takes the other path: a loaded roster, or a battle character, goes
// through UpdateSort and the resulting keys are read back.
std::shared_ptr<HeroItemData> Item(int64_t uid, int32_t heroId, HeroSortData keys = {}) {
    auto item = std::make_shared<HeroItemData>();
    keys.heroUid = uid;
    keys.heroId = heroId;
    item->sortData = keys;
    return item;
}

std::vector<int64_t> Uids(const Items& items) {
    std::vector<int64_t> uids;
    for (const auto& item : items) uids.push_back(item->GetSortData().heroUid);
    return uids;
}

// The argument order is not the order in which a sort walks the keys: Keys(9, 0, 0, 0, 5) is
// attack 9 with speed 5, and the attack order looks at speed second. Team flags, quality, star and
// level keep their defaults.
HeroSortData Keys(int32_t attack, int32_t defense, int32_t hp, int32_t recovery, int32_t speed, int32_t score = 0) {
    HeroSortData k;
    k.attack = attack;
    k.defense = defense;
    k.hp = hp;
    k.recovery = recovery;
    k.speed = speed;
    k.score = score;
    return k;
}

// Both flags are set separately because either one counts as being in a team for the default
// order.
HeroSortData Rank(bool inTeam, bool inBattle, int32_t quality, int32_t star, int32_t level, int32_t element) {
    HeroSortData k;
    k.inTeam = inTeam;
    k.inBattle = inBattle;
    k.quality = quality;
    k.star = star;
    k.level = level;
    k.element = element;
    return k;
}

// The losing entry holds larger values in keys that should not matter yet, so reading the keys in
// a wrong order would put it first. In "then speed" attack ties at 9 and speed 5 beats 4, although
// the loser has 9 in defense, hp and recovery.
TEST(HeroSorterTest, AttributeOrdersWalkTheirKeysInTurn) {
    struct Case {
        const char* what;
        HeroSortType type;
        HeroSortData first, second;  // equal on the keys before the deciding one
    } cases[] = {
        {"attack decides", HeroSortType::SORT_BY_ATTACK, Keys(9, 0, 0, 0, 0), Keys(8, 9, 9, 9, 9)},
        {"then speed", HeroSortType::SORT_BY_ATTACK, Keys(9, 0, 0, 0, 5), Keys(9, 9, 9, 9, 4)},
        {"then defense", HeroSortType::SORT_BY_ATTACK, Keys(9, 5, 0, 0, 5), Keys(9, 4, 9, 9, 5)},
        {"then hp", HeroSortType::SORT_BY_ATTACK, Keys(9, 5, 5, 0, 5), Keys(9, 5, 4, 9, 5)},
        {"then recovery", HeroSortType::SORT_BY_ATTACK, Keys(9, 5, 5, 5, 5), Keys(9, 5, 5, 4, 5)},
        {"recovery decides", HeroSortType::SORT_BY_RECOVERY, Keys(0, 0, 0, 9, 0), Keys(9, 9, 9, 8, 9)},
        {"recovery then speed", HeroSortType::SORT_BY_RECOVERY, Keys(0, 9, 9, 9, 5), Keys(9, 9, 9, 9, 4)},
        {"recovery then attack", HeroSortType::SORT_BY_RECOVERY, Keys(5, 0, 0, 9, 5), Keys(4, 9, 9, 9, 5)},
        {"defense decides", HeroSortType::SORT_BY_DEFENSE, Keys(0, 9, 0, 0, 0), Keys(9, 8, 9, 9, 9)},
        {"defense then hp", HeroSortType::SORT_BY_DEFENSE, Keys(0, 9, 5, 0, 0), Keys(9, 9, 4, 9, 9)},
        {"defense then recovery", HeroSortType::SORT_BY_DEFENSE, Keys(0, 9, 5, 5, 0), Keys(9, 9, 5, 4, 9)},
        {"score decides", HeroSortType::SORT_BY_SCORE, Keys(0, 0, 0, 0, 0, 2), Keys(9, 9, 9, 9, 9, 1)},
        {"score then recovery", HeroSortType::SORT_BY_SCORE, Keys(0, 0, 0, 5, 0, 2), Keys(9, 9, 9, 4, 9, 2)},
        {"score then defense", HeroSortType::SORT_BY_SCORE, Keys(0, 5, 0, 5, 0, 2), Keys(9, 4, 9, 5, 9, 2)},
        {"score then hp last", HeroSortType::SORT_BY_SCORE, Keys(5, 5, 5, 5, 5, 2), Keys(5, 5, 4, 5, 5, 2)},
        // Large scores whose difference does not fit in 32 bits.
        {"score extremes", HeroSortType::SORT_BY_SCORE, Keys(0, 0, 0, 0, 0, INT32_MAX), Keys(0, 0, 0, 0, 0, -5)},
    };
    // In the extreme score case INT32_MAX minus -5 is 2147483652, which would wrap to a negative
    // number in 32 bits, so a comparison by subtraction would reverse the pair.
    for (const auto& c : cases) {
        // The winner has the larger hero id, so only the keys can put it first.
        Items items{Item(1, 20, c.second), Item(2, 30, c.first)};
        // The winner starts in second place, so a sort that moved nothing would fail as well.
        HeroItemSorter::SortByType(items, c.type);
        EXPECT_EQ(Uids(items), (std::vector<int64_t>{2, 1})) << c.what;
        const auto top = HeroItemSorter::Top(items, c.type);
        ASSERT_TRUE(top.has_value());
        EXPECT_EQ((*top)->GetSortData().heroUid, 2) << c.what;
    }
}

TEST(HeroSorterTest, DefaultOrderPutsTeamHeroesFirstThenQualityStarLevelAndElement) {
    Items items{
        Item(1, 10, Rank(false, false, 3, 5, 90, 1)),  // in no team: last despite every key
        Item(2, 10, Rank(true, false, 2, 1, 1, 2)),
        Item(3, 10, Rank(false, true, 2, 1, 1, 1)),    // battle team counts as a team
        Item(4, 10, Rank(true, false, 2, 1, 2, 5)),
        Item(5, 10, Rank(true, false, 2, 2, 1, 5)),
        Item(6, 10, Rank(true, false, 3, 1, 1, 5)),
        Item(7, 9, Rank(true, false, 2, 1, 1, 2)),     // same keys as 2, smaller hero id
    };
    HeroItemSorter::SortByType(items, HeroSortType::SORT_BY_DEFAULT);
    // Quality 3 puts 6 first, star 2 then 5, level 2 then 4. Element runs the other way, smaller
    // first, so 3 precedes 7 and 2, which differ only in hero id, 9 before 10.
    EXPECT_EQ(Uids(items), (std::vector<int64_t>{6, 5, 4, 3, 7, 2, 1}));
    // The team-setup order has no team flag.
    HeroItemSorter::SortByType(items, HeroSortType::SORT_BY_TEAM_DEFAULT);
    // Without the flag, 1 ties with 6 on quality 3 and wins on star, 5 against 1; the others keep
    // their relative order.
    EXPECT_EQ(Uids(items), (std::vector<int64_t>{1, 6, 5, 4, 3, 7, 2}));
}

TEST(HeroSorterTest, TiesFallToHeroIdThenSmallerUidAndTopNeverTies) {
    Items items{Item(30, 5), Item(-2, 5), Item(10, 4), Item(20, 5)};
    HeroItemSorter::SortByType(items, HeroSortType::SORT_BY_SCORE);
    EXPECT_EQ(Uids(items), (std::vector<int64_t>{10, -2, 20, 30}));

    Items pair{Item(8, 5), Item(3, 5)};
    // The expected entry is the second one, so Top has to compare uids rather than return the
    // front.
    EXPECT_EQ((*HeroItemSorter::Top(pair, HeroSortType::SORT_BY_SCORE))->GetSortData().heroUid, 3);
    Items one{Item(8, 5)};
    EXPECT_EQ((*HeroItemSorter::Top(one, HeroSortType::SORT_BY_ATTACK))->GetSortData().heroUid, 8);
    EXPECT_FALSE(HeroItemSorter::Top(Items{}, HeroSortType::SORT_BY_ATTACK).has_value());

    // No such order: the list keeps its order.
    Items unsorted{Item(30, 5), Item(-2, 5), Item(10, 4)};
    // By hero id and uid this list would become 10, -2, 30, so the unchanged order shows that a
    // missing comparison skips sorting.
    HeroItemSorter::SortByType(unsorted, static_cast<HeroSortType>(4));
    EXPECT_EQ(Uids(unsorted), (std::vector<int64_t>{30, -2, 10}));
    EXPECT_EQ(HeroItemSorter::GetComparisonByType(static_cast<HeroSortType>(4)), nullptr);
}

// UpdateSort reads these members by name. There is no uid or rank here, so those keys cannot come
// from the character.
struct FakeCharacter {
    int32_t heroId = 1002;
    int32_t level = 30;
    int32_t atk = 100, hp = 900, recovery = 40, speed = 50, def = 60;
};

class HeroSortDataTest : public herotest::HeroTest {};

TEST_F(HeroSortDataTest, KeysFromARosterHeroAndFromABattleCharacter) {
    // Hero 12 is in team 2 while the battle team is 1, which separates inTeam from inBattle; hero
    // 11 is in no team.
    ASSERT_TRUE(LoadRoster(0, herotest::Roster({herotest::HeroData(11, 1001, 12, 3, {}, 0, {1, 2, 1, 1, 1, 1, 3}),
                                                herotest::HeroData(12, 1002, 1, 5)},
                                               {herotest::TeamData(2, {12}, {{0, 12}})}, 1)));
    HeroItemData item(store().FindHeroShared(11));
    EXPECT_EQ(item.GetSortData().heroId, 0);  // none before the first refresh
    item.UpdateSort();
    const HeroSortData& k = item.GetSortData();
    EXPECT_EQ(k.heroUid, 11);
    EXPECT_EQ(item.getHeroId(), 1001);
    EXPECT_EQ(k.element, 1);
    EXPECT_EQ(k.quality, 3);
    EXPECT_EQ(k.attack, 435);
    EXPECT_EQ(k.hp, 2962);
    // The score is a weighted sum of the attributes, here 2962 + 1740 + 215 + 163 + 216 = 5296.
    EXPECT_EQ(k.score, 2962 + 4 * 435 + 215 + 163 + 2 * 108);
    EXPECT_EQ(k.star, 2);
    EXPECT_FALSE(k.inTeam);
    EXPECT_FALSE(k.inBattle);

    HeroItemData member(store().FindHeroShared(12));
    member.UpdateSort();
    EXPECT_TRUE(member.GetSortData().inTeam);
    EXPECT_FALSE(member.GetSortData().inBattle);

    // A character: rank 1 whatever the real hero's rank, in the battle team, no uid.
    HeroItemData fromBattle;
    fromBattle.UpdateSort(FakeCharacter{});
    const HeroSortData& c = fromBattle.GetSortData();
    EXPECT_EQ(c.rankLv, 1);
    EXPECT_EQ(c.star, 1);
    EXPECT_TRUE(c.inBattle);
    EXPECT_TRUE(c.inTeam);
    EXPECT_EQ(c.heroUid, 0);
    EXPECT_EQ(c.defense, 60);
    // Usage 3 weights hp 2, attack 1, defense 1, recovery 4, speed 1.
    EXPECT_EQ(c.score, 1800 + 100 + 60 + 160 + 50);
}

}  // namespace
