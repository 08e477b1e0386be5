// The five lookup shapes, loading and reloading, through real record classes fed from
// in-memory texts.

#include <gtest/gtest.h>

#include "game/config/ConfigCommon.h"
#include "game/config/PropAudio.h"
#include "game/config/PropBattleForm.h"
#include "game/config/PropEquipStat.h"
#include "game/config/PropHeroConstellation.h"
#include "game/config/PropReward.h"
#include "game/config/PropSkillLevel.h"
#include "game/config/PropStage.h"
#include "game/config/PropText.h"
#include "game/config/PropTips.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

namespace game {
namespace {

// Googletest builds a new fixture for each test, so the host and the texts start afresh. A test
// puts a text under a file name, runs a record class's static Load, and then reads through that
// class's static lookups. Putting a text under the same name again is how the tests stage a
// reload.
class TableShapes : public ::testing::Test {
protected:
    // Runs `load` (it never waits here) and returns its error text, empty on success.
    static std::string Run(engine::Task<void> (*load)()) {
        // Load runs as far as it can inside this call. The completion check is an EXPECT because
        // googletest's ASSERT macros need a function returning void.
        auto task = load();
        EXPECT_TRUE(task.IsCompleted());
        try {
            // A failure inside the load surfaces here, when the result is asked for, and not at
            // the call of load().
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    testsupport::HeadlessHost host;
    testsupport::TableTexts texts;
};

// Lists keys in the map's own iteration order, which is what the first test checks.
std::vector<int32_t> Keys(const TableMap<PropText>& map) {
    std::vector<int32_t> keys;
    for (const auto& [key, row] : map) keys.push_back(key);
    return keys;
}

// The file has keys 5, 7, 5, 3. The second row with key 5 takes over the slot of the first, so
// iteration gives 5, 7, 3, and lookup by 5 finds "second".
TEST_F(TableShapes, MapKeepsTheLastRowOfAKeyAtThePlaceOfItsFirst) {
    texts.Put("PropText.txt", "id|text\r\n5|first\r\n7|seven\r\n5|second\r\n3|three\r\n");
    ASSERT_EQ(Run(&PropText::Load), "");
    ASSERT_NE(PropText::Get(5), nullptr);
    EXPECT_EQ(PropText::Get(5)->text, "second");
    EXPECT_EQ(Keys(PropText::GetData()), (std::vector<int32_t>{5, 7, 3}));
    EXPECT_EQ(PropText::Get(4), nullptr);
}

// Four rows share three keys. Lookup by id 1 gives the later row "c", while the chapter index
// still holds the replaced row "a", so a walk over an index can meet rows that Get no longer
// returns.
TEST_F(TableShapes, IndexListsEveryRowInFileOrderIncludingReplacedOnes) {
    texts.Put("PropStage.txt",
              "id|name|chapter\r\n1|a|1\r\n2|b|2\r\n1|c|1\r\n3|d|1\r\n");
    ASSERT_EQ(Run(&PropStage::Load), "");
    EXPECT_EQ(PropStage::Get(1)->name, "c");
    const auto& chapter1 = PropStage::GetByChapter(1);
    ASSERT_EQ(chapter1.size(), 3u);
    EXPECT_EQ(chapter1[0]->name, "a");
    EXPECT_EQ(chapter1[1]->name, "c");
    EXPECT_EQ(chapter1[2]->name, "d");
    // An unknown index value yields an empty list by reference, so callers can loop over it
    // without a check.
    EXPECT_TRUE(PropStage::GetByChapter(9).empty());
    EXPECT_EQ(PropStage::GetData().Size(), 3u);
}

// Get takes a position here, not an id: position 1 holds the row with id 8. Positions one past the
// end and below zero give null.
TEST_F(TableShapes, ListKeepsEveryRowAndAnswersPositions) {
    texts.Put("PropReward.txt", "id|rewardType|rewardParam|minNum|maxNum\r\n7|3|1|5|5\r\n8|4|10|1|2\r\n7|4|11|2|2\r\n");
    ASSERT_EQ(Run(&PropReward::Load), "");
    EXPECT_EQ(PropReward::GetSize(), 3);
    ASSERT_NE(PropReward::Get(1), nullptr);
    EXPECT_EQ(PropReward::Get(1)->id, 8);
    EXPECT_EQ(PropReward::Get(3), nullptr);
    EXPECT_EQ(PropReward::Get(-1), nullptr);
    const auto& group = PropReward::GetById(7);
    ASSERT_EQ(group.size(), 2u);
    // Comparing pointers shows that the index refers to the same row objects as the list, not to
    // copies.
    EXPECT_EQ(group[0], PropReward::Get(0));
    EXPECT_EQ(group[1], PropReward::Get(2));
    EXPECT_TRUE(PropReward::GetById(9).empty());
}

// Despite the test's name, rows are grouped under heroId and keyed inside each group by index.
// Hero 1 has indexes 2, 1, 2, so the group iterates 2, 1, and the last row replaces skill 12 with
// 99.
TEST_F(TableShapes, DoubleKeyMapGroupsBySecondKeyInFirstAppearanceOrder) {
    texts.Put("PropHeroConstellation.txt",
              "heroId|index|skillId\r\n1|2|12\r\n1|1|11\r\n2|1|21\r\n1|2|99\r\n");
    ASSERT_EQ(Run(&PropHeroConstellation::Load), "");
    const auto* hero1 = PropHeroConstellation::GetSubData(1);
    ASSERT_NE(hero1, nullptr);
    std::vector<int32_t> slots;
    for (const auto& [index, row] : *hero1) slots.push_back(index);
    EXPECT_EQ(slots, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(PropHeroConstellation::Get(1, 2)->skillId, 99);
    // Two different misses: hero 2 exists but has no index 2, and hero 3 doesn't exist at all.
    // Both give null.
    EXPECT_EQ(PropHeroConstellation::Get(2, 2), nullptr);
    EXPECT_EQ(PropHeroConstellation::Get(3, 1), nullptr);
    EXPECT_EQ(PropHeroConstellation::GetSubData(3), nullptr);
    // Size counts the heroes, 1 and 2, not the four rows.
    EXPECT_EQ(PropHeroConstellation::GetData().Size(), 2u);
}

// The values are static members, so the three loads build on one another and their order matters:
// what the second and third expect was partly set by the first.
TEST_F(TableShapes, SingleRowReadsTheFirstRowOnly) {
    texts.Put("ConfigCommon.txt", "MAX_ENERGY|MAX_EQUIP_COUNT\r\n120|200\r\n1|2\r\n");
    ASSERT_EQ(Run(&ConfigCommon::Load), "");
    EXPECT_EQ(ConfigCommon::MAX_ENERGY, 120);
    EXPECT_EQ(ConfigCommon::MAX_EQUIP_COUNT, 200);
    EXPECT_EQ(ConfigCommon::MAX_ENERGY_MONTH_CARD, 0);  // absent column

    texts.Put("ConfigCommon.txt", "MAX_ENERGY|MAX_EQUIP_COUNT\r\n");
    ASSERT_EQ(Run(&ConfigCommon::Load), "");
    EXPECT_EQ(ConfigCommon::MAX_ENERGY, 120);  // without a row the values stay

    texts.Put("ConfigCommon.txt", "MAX_ENERGY|MAX_ENERGY_MONTH_CARD|MAX_EQUIP_COUNT\r\n90|x|7\r\n");
    // Cells are stored one at a time and nothing is rolled back, so a failed load can leave a mix
    // of new and old values.
    EXPECT_NE(Run(&ConfigCommon::Load), "");
    EXPECT_EQ(ConfigCommon::MAX_ENERGY, 90);       // set before the bad cell
    EXPECT_EQ(ConfigCommon::MAX_EQUIP_COUNT, 200);  // after it: unchanged
}

// A null cell adds no element, so a list can be shorter than its number of columns, and an
// element's position needn't match its column number.
TEST_F(TableShapes, NumberedColumnsSkipNullCellsAndReadByPosition) {
    const std::string header =
        "skillId|level|costType_0|costParam_0|costNum_0|costType_1|costParam_1|costNum_1|costType_2|costParam_2|costNum_2\r\n";
    texts.Put("PropSkillLevel.txt", header + "1|1|null|null|null|null|null|null|null|null|null\r\n" +
                                        "1|2|1|4|100|null|null|null|2|10|3\r\n");
    ASSERT_EQ(Run(&PropSkillLevel::Load), "");
    EXPECT_TRUE(PropSkillLevel::Get(1, 1)->costType.empty());
    const auto* two = PropSkillLevel::Get(1, 2);
    // The middle cost is null in all three columns, so the lists shrink together and position 1
    // still describes one cost: type 2, param 10, num 3.
    EXPECT_EQ(two->costType, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(two->costParam, (std::vector<int32_t>{4, 10}));
    EXPECT_EQ(two->costNum, (std::vector<int32_t>{100, 3}));

    texts.Put("PropEquipStat.txt", "id|attr|additionType|value_0|value_1|value_2|value_3\r\n1|1|1|5|null|7|null\r\n");
    ASSERT_EQ(Run(&PropEquipStat::Load), "");
    // The 7 comes from value_2 but sits at position 1.
    EXPECT_EQ(PropEquipStat::Get(1)->value, (std::vector<int32_t>{5, 7}));

    // interleaved groups shift independently: a null in one list moves its later elements
    std::string form = "id";
    for (int i = 0; i < 10; ++i) form += "|monster_" + std::to_string(i) + "|monsterLevel_" + std::to_string(i);
    form += "\r\n4";
    // Only monster_3 is null; its level stays 3. The value 104 from monster_4 therefore moves to
    // position 3 of monster, while position 3 of monsterLevel still comes from column 3.
    for (int i = 0; i < 10; ++i) form += i == 3 ? "|null|3" : "|" + std::to_string(100 + i) + "|" + std::to_string(i);
    texts.Put("PropBattleForm.txt", form + "\r\n");
    ASSERT_EQ(Run(&PropBattleForm::Load), "");
    EXPECT_EQ(PropBattleForm::Get(4)->monster.size(), 9u);
    EXPECT_EQ(PropBattleForm::Get(4)->monster[3], 104);
    EXPECT_EQ(PropBattleForm::Get(4)->monsterLevel.size(), 10u);
}

// A plain column may be absent, as the stage texts here show, but a gap in a numbered group fails
// the load before a row is kept, and the error names the column.
TEST_F(TableShapes, MissingNumberedColumnOrBadCellFailsTheLoadKeepingEarlierRows) {
    texts.Put("PropEquipStat.txt", "id|attr|additionType|value_0|value_1|value_2\r\n1|1|1|5|6|7\r\n");
    EXPECT_NE(Run(&PropEquipStat::Load).find("value_3"), std::string::npos);
    EXPECT_EQ(PropEquipStat::Get(1), nullptr);

    texts.Put("PropAudio.txt", "id|audio\r\n1|Music/A.ogg\r\n2|Music/B.ogg\r\nthree|Music/C.ogg\r\n4|Music/D.ogg\r\n");
    std::string error = Run(&PropAudio::Load);
    EXPECT_NE(error.find("PropAudio.txt line 4"), std::string::npos) << error;
    EXPECT_EQ(PropAudio::GetData().Size(), 2u);
    EXPECT_EQ(PropAudio::Get(2)->audio, "Music/B.ogg");
    EXPECT_EQ(PropAudio::Get(4), nullptr);
}

// Neither an empty text nor a header alone is an error.
TEST_F(TableShapes, TablesWithoutHeaderOrRowsAreEmpty) {
    texts.Put("PropTips.txt", "");
    ASSERT_EQ(Run(&PropTips::Load), "");
    EXPECT_EQ(PropTips::GetSize(), 0);
    texts.Put("PropTips.txt", "text\r\n");
    ASSERT_EQ(Run(&PropTips::Load), "");
    EXPECT_EQ(PropTips::GetSize(), 0);
    EXPECT_EQ(PropText::Get(1), nullptr);  // never loaded: empty, not broken
    EXPECT_TRUE(PropStage::GetByChapter(1).empty());
    EXPECT_EQ(PropHeroConstellation::GetSubData(1), nullptr);
}

// Code may hold a row pointer across a reload, but it then sees the old values: a new lookup is
// needed to get "a2".
TEST_F(TableShapes, ReloadReplacesTheTableAndKeepsOldRowPointersValid) {
    texts.Put("PropStage.txt", "id|name|chapter\r\n1|a|1\r\n2|b|1\r\n");
    ASSERT_EQ(Run(&PropStage::Load), "");
    const PropStage* before = PropStage::Get(1);
    texts.Put("PropStage.txt", "id|name|chapter\r\n1|a2|1\r\n");
    ASSERT_EQ(Run(&PropStage::Load), "");
    EXPECT_EQ(PropStage::GetByChapter(1).size(), 1u);  // each row once, not added to the old list
    EXPECT_EQ(PropStage::Get(2), nullptr);
    EXPECT_EQ(PropStage::Get(1)->name, "a2");
    EXPECT_EQ(before->name, "a");  // still a live row
}

// The old rows are gone as soon as the reload starts, not when the new text arrives, so code
// running during the wait must cope with null.
TEST_F(TableShapes, LookupWhileTheFileIsAwaitedFindsAnEmptyTable) {
    texts.Put("PropText.txt", "id|text\r\n5|hello\r\n");
    ASSERT_EQ(Run(&PropText::Load), "");
    texts.Hold("PropText.txt");
    auto reload = PropText::Load();
    EXPECT_FALSE(reload.IsCompleted());
    EXPECT_EQ(PropText::Get(5), nullptr);
    texts.Release("PropText.txt");
    ASSERT_TRUE(reload.IsCompleted());
    // Raises the load's error, if there was one, before the lookup below would dereference null.
    reload.Result();
    EXPECT_EQ(PropText::Get(5)->text, "hello");
}

TEST_F(TableShapes, LongTablesLoadEveryRowWhateverTheirFirstRowsSuggest) {
    // A loader sizes its map from the first bytes of a long text: rows far shorter or longer
    // later on, and lines after an empty one, must change nothing but the room.
    auto rows = [](int from, int to, size_t textLength) {
        // The upper bound is exclusive: rows(1, 3000, 2) writes ids 1 to 2999.
        std::string out;
        for (int id = from; id < to; ++id) out += std::to_string(id) + "|" + std::string(textLength, 'x') + "\r\n";
        return out;
    };
    struct Case {
        const char* name;
        std::string body;
        // Both ends are inclusive, so the expected size is last - first + 1, such as 3399 for the
        // first case.
        int32_t first, last;
    };
    const Case cases[] = {
        {"short then long", rows(1, 3000, 2) + rows(3000, 3400, 300), 1, 3399},
        {"long then short", rows(1, 200, 300) + rows(200, 6000, 2), 1, 5999},
        {"ended by an empty line", rows(1, 2000, 20) + "\r\n" + rows(5000, 9000, 1), 1, 1999},
    };
    for (const Case& c : cases) {
        texts.Put("PropText.txt", "id|text\r\n" + c.body);
        ASSERT_EQ(Run(&PropText::Load), "") << c.name;
        const auto& data = PropText::GetData();
        ASSERT_EQ(data.Size(), static_cast<size_t>(c.last - c.first + 1)) << c.name;
        int32_t expected = c.first;
        for (const auto& [id, row] : data) {
            ASSERT_EQ(id, expected) << c.name;
            // Iteration and lookup must lead to the same row. ASSERT stops at the first mismatch
            // instead of reporting thousands.
            ASSERT_EQ(PropText::Get(id), row) << c.name;
            ++expected;
        }
        EXPECT_EQ(PropText::Get(c.last + 1), nullptr) << c.name;
    }
}

}  // namespace
}  // namespace game
