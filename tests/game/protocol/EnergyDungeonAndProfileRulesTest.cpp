// The rules that go with the stage, dungeon and play-style messages: energy recovery, the
// dungeon condition flags and the profile window's play-style values.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/protocol/DungeonConditions.h"
#include "game/protocol/EnergyRecovery.h"
#include "game/protocol/PlayStyle.h"
#include "game/protocol/PlayStyleProfile.h"

namespace Proto = game::Proto;

namespace {

using game::DungeonConditions;
using game::EnergyRecovery;
using game::PlayStyle;
using game::PlayStyleProfile;
using testing::ElementsAre;

// A fixed clock reading in milliseconds, so the results do not depend on when the tests run.
constexpr int64_t NOW = 1'700'000'000'000;
constexpr int32_t INTERVAL_S = 360;
// The LL suffix makes the product 64-bit; one interval is 360 * 1000 = 360000 ms.
constexpr int64_t INTERVAL_MS = INTERVAL_S * 1000LL;

// One row of the recovery table. Durations are in milliseconds but the interval is in seconds, as
// the two EnergyRecovery calls take them.
struct EnergyCase {
    const char* name;
    int32_t stored;
    int64_t sinceUpdateMs;  // now minus the update time
    int32_t intervalSeconds;
    int32_t maxEnergy;
    int32_t expected;
};

TEST(EnergyRecovery, CountsWholeIntervalsUpToTheMaximum) {
    // Whole intervals are counted and the remainder is dropped: 900000 ms over 360000 ms is 2.5,
    // so 10 becomes 12, and one millisecond less than an interval adds nothing. The maximum limits
    // what recovery adds, not what is stored: 100 plus 50 intervals stops at 120, while a stored
    // 130 with a maximum of 100 is left at 130.
    const std::vector<EnergyCase> cases = {
        {"2.5 intervals after a value of 10", 10, INTERVAL_MS * 5 / 2, INTERVAL_S, 100, 12},
        {"half an interval later", 10, INTERVAL_MS * 3, INTERVAL_S, 100, 13},
        {"exactly one interval", 50, INTERVAL_MS, INTERVAL_S, 100, 51},
        {"one millisecond short of it", 50, INTERVAL_MS - 1, INTERVAL_S, 100, 50},
        {"recovery stops at the maximum", 100, INTERVAL_MS * 50, INTERVAL_S, 120, 120},
        {"a stored value above the maximum stays", 130, INTERVAL_MS * 1000, INTERVAL_S, 100, 130},
        {"...also before a whole interval", 130, 0, INTERVAL_S, 100, 130},
        {"a new value below it recovers again, up to the maximum", 90, INTERVAL_MS * 1000, INTERVAL_S, 100,
         100},
        {"an interval of 0 adds nothing", 10, INTERVAL_MS * 1000, 0, 100, 10},
        {"a negative interval adds nothing", 10, INTERVAL_MS * 1000, -5, 100, 10},
        {"a clock set back before the update time", 10, -INTERVAL_MS * 3, INTERVAL_S, 100, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The elapsed time is first turned into an update time and then measured against the same
        // NOW, so each row exercises both functions together. A negative duration gives an update
        // time after NOW.
        const int64_t updateTime = EnergyRecovery::UpdateTime(NOW, c.sinceUpdateMs);
        EXPECT_EQ(EnergyRecovery::Current(c.stored, updateTime, NOW, c.intervalSeconds, c.maxEnergy),
                  c.expected);
    }
}

TEST(EnergyRecovery, AnEmptyReplyCountsZeroEnergyFromItsArrival) {
    // With no elapsed time reported, the update time is the moment of arrival, so counting starts
    // at 0 and reaches 2 after two intervals.
    const int64_t updateTime = EnergyRecovery::UpdateTime(NOW, 0);
    EXPECT_EQ(updateTime, NOW);
    EXPECT_EQ(EnergyRecovery::Current(0, updateTime, NOW, INTERVAL_S, 100), 0);
    EXPECT_EQ(EnergyRecovery::Current(0, updateTime, NOW + 2 * INTERVAL_MS, INTERVAL_S, 100), 2);
}

TEST(EnergyRecovery, AbsurdServerDurationsNeitherWrapNorOverflow) {
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    // The update time is now minus the duration. Subtracting MIN would give NOW + 2^63, past the
    // int64 range, so the result is held at MAX; the next line does the same at the lower end.
    EXPECT_EQ(EnergyRecovery::UpdateTime(NOW, MIN), MAX);
    EXPECT_EQ(EnergyRecovery::UpdateTime(-NOW, MAX), MIN);

    // An update time in the far past recovers to the maximum; one in the far future not at all.
    EXPECT_EQ(EnergyRecovery::Current(5, MIN, NOW, INTERVAL_S, 100), 100);
    EXPECT_EQ(EnergyRecovery::Current(5, MAX, NOW, INTERVAL_S, 100), 5);
    // The stored value and the maximum both sit at the int32 limit and the interval is one second,
    // so adding even one recovered point in 32 bits would wrap to a negative number.
    EXPECT_EQ(EnergyRecovery::Current(std::numeric_limits<int32_t>::max(), MIN, NOW, 1,
                                      std::numeric_limits<int32_t>::max()),
              std::numeric_limits<int32_t>::max());
}

// Builds the repeated bool field that FromList reads, so a test can write its flags inline, an
// empty list included.
google::protobuf::RepeatedField<bool> Flags(std::initializer_list<bool> flags) {
    google::protobuf::RepeatedField<bool> list;
    for (bool f : flags) list.Add(f);
    return list;
}

TEST(DungeonConditions, AWinKeepsEveryConditionOnceMet) {
    // The two lists are complementary, so a merge that merely returned either side would not give
    // three true flags.
    const auto stored = DungeonConditions::FromList(Flags({false, true, false}));
    const auto won = DungeonConditions::FromList(Flags({true, false, true}));

    // The record keeps what was ever met; the result screen shows this battle's own flags.
    EXPECT_THAT(DungeonConditions::Merge(stored, won), ElementsAre(true, true, true));
    EXPECT_THAT(won, ElementsAre(true, false, true));

    // A stage won for the first time starts from nothing met.
    EXPECT_THAT(DungeonConditions::Merge({}, won), ElementsAre(true, false, true));
    // Empty braces stand for no condition met on this side as well, and merging them must not
    // clear what was stored.
    EXPECT_THAT(DungeonConditions::Merge(stored, {}), ElementsAre(false, true, false));
}

TEST(DungeonConditions, ListsOfOtherLengthsReadAsThreeFlags) {
    EXPECT_THAT(DungeonConditions::FromList(Flags({})), ElementsAre(false, false, false));
    EXPECT_THAT(DungeonConditions::FromList(Flags({true})), ElementsAre(true, false, false));
    // The fourth flag is the one that is true; it is dropped and does not shift into the first
    // three.
    EXPECT_THAT(DungeonConditions::FromList(Flags({false, false, false, true})),
                ElementsAre(false, false, false));
}

TEST(DungeonConditions, StarsCountTheConditionsMet) {
    EXPECT_EQ(DungeonConditions::StarCount({}), 0);
    // The count ignores position: a gap in the middle still gives 2.
    EXPECT_EQ(DungeonConditions::StarCount({true, false, true}), 2);
    EXPECT_EQ(DungeonConditions::StarCount({true, true, true}), 3);
}

// Each triple is style id, value, rank value. Entries are appended in the order given and repeated
// ids are kept, which lets a test send the same style twice.
Proto::CmdLoadPlayStyleDataRspMsg Reply(std::initializer_list<std::array<int32_t, 3>> styles) {
    Proto::CmdLoadPlayStyleDataRspMsg reply;
    for (const auto& s : styles) {
        auto* data = reply.add_playstyles();
        data->set_styleid(s[0]);
        data->set_value(s[1]);
        data->set_rankvalue(s[2]);
    }
    return reply;
}

TEST(PlayStyle, ALaterEntryReplacesAnEarlierOneAndOmittedStylesAreAbsent) {
    const auto styles = PlayStyle::LoadAll(Reply({{1, 100, 10}, {3, 7, 30}, {1, 250, 11}}));
    // Style 1 comes twice but makes one entry, holding both figures of the later triple. The size
    // is asserted first because at() throws for a missing key.
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles.at(1).value, 250);
    EXPECT_EQ(styles.at(1).rankValue, 11);
    EXPECT_EQ(styles.at(3).styleId, 3);
    EXPECT_FALSE(styles.contains(2));
    EXPECT_TRUE(PlayStyle::LoadAll(Reply({})).empty());
}

TEST(PlayStyleProfile, RankValuesMakeTheLabelAndTheChartInAxisOrder) {
    const auto styles =
        PlayStyle::LoadAll(Reply({{1, 0, 10}, {2, 0, 20}, {3, 0, 30}, {4, 0, 40}, {5, 0, 50}, {6, 0, 60}}));
    const PlayStyleProfile profile(&styles);
    EXPECT_EQ(profile.RankLabel(), "10\n20\n30\n40\n50\n60");
    const auto points = profile.RadarPoints();
    // Each point is the rank value divided by 100. The label follows the style ids, but the chart
    // does not: its last three axes take styles 6, 4 and 5, hence 0.6, 0.4, 0.5.
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.6f, 0.4f, 0.5f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(points[i], expected[i]) << "axis " << i;
}

TEST(PlayStyleProfile, DetailArgumentsShowAttackAndLuckInHundredths) {
    const auto styles = PlayStyle::LoadAll(
        Reply({{1, 1234, 11}, {2, 1234, 22}, {3, 5, 33}, {4, 6, 44}, {5, 7, 55}, {6, 50, 66}}));
    // The arguments alternate value and rank, style by style. Styles 1 and 6 have their value
    // written in hundredths, so 1234 reads "12.34" for style 1 but stays "1234" for style 2; ranks
    // are never scaled.
    EXPECT_THAT(PlayStyleProfile(&styles).DetailArguments(),
                ElementsAre("12.34", "11", "1234", "22", "5", "33", "6", "44", "7", "55", "0.5", "66"));
}

TEST(PlayStyleProfile, MissingFiguresShowAsZero) {
    // A null map is accepted and reads like one without entries. The hundredths figures also come
    // out as a bare "0", without decimals.
    const PlayStyleProfile nothingLoaded(nullptr);
    EXPECT_EQ(nothingLoaded.RankLabel(), "0\n0\n0\n0\n0\n0");
    EXPECT_THAT(nothingLoaded.DetailArguments(),
                ElementsAre("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"));

    // With style 2 alone present, its rank must stay in the second place and not move up to the
    // first.
    const auto styles = PlayStyle::LoadAll(Reply({{2, 9, 90}}));
    const PlayStyleProfile partial(&styles);
    EXPECT_EQ(partial.RankLabel(), "0\n90\n0\n0\n0\n0");
    EXPECT_FLOAT_EQ(partial.RadarPoints()[1], 0.9f);
    EXPECT_FLOAT_EQ(partial.RadarPoints()[0], 0.0f);
}

TEST(PlayStyleProfile, HundredthsAreWrittenAsTheShortestDecimal) {
    // Trailing zeros go, and so does the point when nothing follows it: 110 gives "1.1" and 100
    // gives "1". For -5 the whole part is 0, which carries no sign, so the minus has to be written
    // separately. The int32 minimum has no positive counterpart in 32 bits, so its digits cannot
    // come from a plain 32-bit negation.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {1234, "12.34"},
        {50, "0.5"},
        {100, "1"},
        {0, "0"},
        {5, "0.05"},
        {101, "1.01"},
        {110, "1.1"},
        {-50, "-0.5"},
        {-5, "-0.05"},
        {-1200, "-12"},
        {std::numeric_limits<int32_t>::min(), "-21474836.48"},
        {std::numeric_limits<int32_t>::max(), "21474836.47"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(PlayStyleProfile::Hundredths(value), text) << value;
}

}  // namespace
