/*
 * Checks the random helpers through bounds, frequencies and repeatability instead of fixed draws.
 * Each test builds a headless host before it draws, and the last one shows that the host's seed
 * decides the picks.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/RandomUtils.h"
#include "tests/support/HeadlessHost.h"

using game::RandomUtils;
using testing::UnorderedElementsAre;

namespace {

struct Row {
    std::string name;
    int32_t weight;
};

TEST(RandomUtilsTest, IntegerDrawsStayInTheirRanges) {
    testsupport::HeadlessHost host;
    EXPECT_EQ(RandomUtils::NextInt(0), 0);
    // A bound of zero or less gives 0, and reversed limits give the first argument, 7 for (7, 5).
    EXPECT_EQ(RandomUtils::NextInt(-4), 0);
    EXPECT_EQ(RandomUtils::RandomBetween(5, 5), 5);
    EXPECT_EQ(RandomUtils::RandomBetween(7, 5), 7);
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i) {
        const int32_t n = RandomUtils::NextInt(3);
        EXPECT_TRUE(n >= 0 && n < 3);
        // Both ends are included, so a limit computed as maximum plus one would overflow int32_t
        // here.
        const int32_t b = RandomUtils::RandomBetween(INT32_MAX - 1, INT32_MAX);
        EXPECT_GE(b, INT32_MAX - 1);
        seen.insert(RandomUtils::RandomBetween(-1, 1));
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-1, 0, 1}));
}

TEST(RandomUtilsTest, WeightedPickIsProportionalAndNoneWithoutWeight) {
    testsupport::HeadlessHost host;
    std::vector<Row> empty;
    auto weight = [](const Row& r) { return r.weight; };
    EXPECT_EQ(RandomUtils::RandomByWeight(empty, weight), nullptr);
    std::vector<Row> zero{{"a", 0}, {"b", 0}};
    EXPECT_EQ(RandomUtils::RandomByWeight(zero, weight), nullptr);

    // Only positive weights count: 1 + 3 = 4, so rare is due 1/4 and common 3/4. Adding the -5
    // would make the total -1.
    std::vector<Row> rows{{"never", 0}, {"rare", 1}, {"negative", -5}, {"common", 3}};
    int rare = 0, common = 0;
    for (int i = 0; i < 4000; ++i) {
        const Row* pick = RandomUtils::RandomByWeight(rows, weight);
        ASSERT_NE(pick, nullptr);
        ASSERT_TRUE(pick->name == "rare" || pick->name == "common") << pick->name;
        (pick->name == "rare" ? rare : common)++;
    }
    // The margin is over four standard deviations: sqrt(0.25 * 0.75 / 4000) is about 0.007.
    EXPECT_NEAR(rare / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(common / 4000.0, 0.75, 0.03);
}

TEST(RandomUtilsTest, ListPicksAreDistinctAndOnlyTheNoCopyFormEmptiesTheSource) {
    testsupport::HeadlessHost host;
    std::vector<int> none;
    EXPECT_EQ(RandomUtils::RandomFromList(none), nullptr);
    std::vector<int> one{42};
    EXPECT_EQ(*RandomUtils::RandomFromList(one), 42);

    std::vector<int> source{1, 2, 3, 4, 5};
    auto copy = RandomUtils::RandomListFromList(source, 3);
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(std::set<int>(copy.begin(), copy.end()).size(), 3u);
    EXPECT_EQ(source.size(), 5u);

    // Asking for 10 of 5 gives all five, and the picks are taken out of the source itself.
    auto all = RandomUtils::RandomListFromListNoCopy(source, 10);
    EXPECT_THAT(all, UnorderedElementsAre(1, 2, 3, 4, 5));
    EXPECT_TRUE(source.empty());
    EXPECT_TRUE(RandomUtils::RandomListFromListNoCopy(source, 2).empty());
}

TEST(RandomUtilsTest, TheSameSeedGivesTheSamePicks) {
    auto draw = [] {
        // Built inside the lambda so that both draws start from the seed.
        testsupport::HeadlessHost host({.seed = 777});
        std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8};
        return RandomUtils::RandomListFromListNoCopy(source, 8);
    };
    EXPECT_EQ(draw(), draw());
}

}  // namespace
