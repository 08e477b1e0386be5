// The containers behind the lookups, against plain reference containers: maps across the size
// where they start hashing, room reserved from an estimate, inner maps sized like the one
// before them, and rows built in place.

#include "game/config/TableContainers.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace game {
namespace {

// An OrderedMap and what it must hold: the last value of each key, keys in first-seen order.
struct Mirror {
    void Set(int32_t key, int value) {
        map.Set(key, value);
        if (!values.count(key)) order.push_back(key);
        values[key] = value;
    }
    void Check(const char* when) const {
        ASSERT_EQ(map.Size(), order.size()) << when;
        size_t i = 0;
        for (const auto& [key, value] : map) {
            EXPECT_EQ(key, order[i]) << when << " position " << i;
            EXPECT_EQ(value, values.at(key)) << when << " key " << key;
            ++i;
        }
        for (const auto& [key, value] : values) {
            const int* found = map.Find(key);
            ASSERT_NE(found, nullptr) << when << " key " << key;
            EXPECT_EQ(*found, value) << when;
        }
        for (int32_t missing : {-1, 0, 1000001, INT32_MIN, INT32_MAX})
            if (!values.count(missing)) EXPECT_EQ(map.Find(missing), nullptr) << when << " key " << missing;
    }
    OrderedMap<int32_t, int> map;
    std::map<int32_t, int> values;
    std::vector<int32_t> order;
};

TEST(OrderedMap, KeepsFirstSeenOrderAndLastValuesAtEverySize) {
    engine::Random random(7);
    Mirror m;
    for (int i = 0; i < 300; ++i) {
        // small keys repeat often (replacements), strided ids probe the hashing
        const int32_t key = random.Range(0, 3) == 0 ? random.Range(0, 12) : random.Range(0, 200) * 1000 + 1;
        m.Set(key, i);
        if (i < 40 || i % 25 == 0) ASSERT_NO_FATAL_FAILURE(m.Check("while filling"));
    }
    ASSERT_NO_FATAL_FAILURE(m.Check("filled"));
}

TEST(OrderedMap, KeyRunsOfEveryShapeUpToTheEndsOfTheRange) {
    // Runs as tables hold them (steady strides up and down, up to the ends of the range, where
    // a guess of the next key passes the end) and keys from the whole range (their slots share
    // hash bytes by the thousand).
    struct Run {
        const char* name;
        int32_t first;
        int64_t step;  // 0: random keys
    };
    const Run runs[] = {
        {"up by one to the top", INT32_MAX - 1999, 1},
        {"down by one to the bottom", INT32_MIN + 1999, -1},
        {"up by 1000 from the bottom", INT32_MIN, 1000},
        {"down by 7 across zero", 7000, -7},
        {"random", 0, 0},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        engine::Random random(11);
        Mirror m;
        for (int64_t i = 0; i < 2000; ++i) {
            const int32_t key = run.step ? static_cast<int32_t>(run.first + i * run.step)
                                         : random.Range(INT32_MIN, INT32_MAX);
            m.Set(key, static_cast<int>(i));
        }
        m.Set(run.first, -5);  // replaced in place
        ASSERT_NO_FATAL_FAILURE(m.Check("filled"));
    }
}

TEST(OrderedMap, RoomFromAnEstimateChangesNothingAndIsGivenBack) {
    for (size_t estimate : {size_t{0}, size_t{3}, size_t{9}, size_t{50000}}) {
        Mirror m;
        m.map.Reserve(estimate);
        for (int32_t key : {5, 9, 5, 1, 12, 9, 30, 2, 7, 8, 44, 6})
            m.Set(key, key * 10);
        ASSERT_NO_FATAL_FAILURE(m.Check("reserved"));
        m.map.Fit();
        ASSERT_NO_FATAL_FAILURE(m.Check("fitted"));
        for (int32_t key = 100; key < 140; ++key) m.Set(key, 1);  // still grows after being fitted
        m.map.Fit();
        ASSERT_NO_FATAL_FAILURE(m.Check("grown again"));
    }
}

TEST(DoubleKeyMap, GroupsOfAnySizeAfterEachOther) {
    // A big group, then small ones, then big again: each inner map starts with the room of the
    // one before; the lookups must not notice.
    DoubleKeyMap<int32_t, int32_t, int> map;
    const std::vector<int> sizes = {60, 1, 1, 3, 0, 25, 2};
    for (size_t group = 0; group < sizes.size(); ++group)
        for (int32_t k2 = 0; k2 < sizes[group]; ++k2) map.Set(static_cast<int32_t>(group) * 100, k2 * 3, k2);
    map.Set(0, 3, -1);  // a late row of the first group replaces in place
    std::vector<int32_t> firstKeys;
    for (const auto& [k1, inner] : map.Outer()) firstKeys.push_back(k1);
    EXPECT_EQ(firstKeys, (std::vector<int32_t>{0, 100, 200, 300, 500, 600}));
    for (size_t group = 0; group < sizes.size(); ++group) {
        const int32_t k1 = static_cast<int32_t>(group) * 100;
        const auto* inner = map.GetSubMap(k1);
        if (sizes[group] == 0) {
            EXPECT_EQ(inner, nullptr);
            continue;
        }
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->Size(), static_cast<size_t>(sizes[group]));
        for (int32_t k2 = 0; k2 < sizes[group]; ++k2) {
            ASSERT_NE(map.Get(k1, k2 * 3), nullptr);
            EXPECT_EQ(*map.Get(k1, k2 * 3), (k1 == 0 && k2 == 1) ? -1 : k2);
            EXPECT_EQ(map.Get(k1, k2 * 3 + 1), nullptr);
        }
    }
}

struct Counted {
    int value = 0;
    std::vector<int> list;
};

TEST(RowArena, RowsStayWhereTheyWereMadeAndAFailedRowIsNotMade) {
    RowArena<Counted> arena;
    std::vector<const Counted*> made;
    for (int i = 0; i < 1000; ++i) {
        if (i % 97 == 0)
            EXPECT_THROW(arena.Add([]() -> Counted { throw std::runtime_error("bad cell"); }), std::runtime_error);
        made.push_back(&arena.Add([i] { return Counted{i, std::vector<int>(static_cast<size_t>(i % 5), i)}; }));
    }
    EXPECT_EQ(arena.Size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(made[static_cast<size_t>(i)]->value, i);
        EXPECT_EQ(made[static_cast<size_t>(i)]->list.size(), static_cast<size_t>(i % 5));
    }
    arena.Clear();
    EXPECT_EQ(arena.Size(), 0u);
    EXPECT_EQ(arena.Add([] { return Counted{5, {}}; }).value, 5);
}

}  // namespace
}  // namespace game
