// The condition text of every condition type.

#include <gtest/gtest.h>

#include <vector>

#include "game/config/PropStage.h"
#include "game/shop/TaskLogic.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/TableTexts.h"

using namespace game;

namespace {

class TaskLogicTest : public testing::Test {
protected:
    TaskLogicTest() {
        tables.UseSampleTables();
        auto load = PropStage::Load();
        EXPECT_TRUE(load.IsCompleted());
        load.Result();
    }
    std::string Cond(const std::string& text, int32_t cond, int32_t value, std::vector<int32_t> params = {}) {
        return TaskLogic::Instance().GetCondString(text, cond, value, params);
    }
    testsupport::HeadlessHost host;
    testsupport::TableTexts tables;
};

TEST_F(TaskLogicTest, EachTypeFillsItsPlaceholders) {
    const std::string text = "<{0}|{1}>";
    for (int32_t cond : {1, 2, 3, 6, 9, 12, 14, 16, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28})
        EXPECT_EQ(Cond(text, cond, 10, {4}), "<10|{1}>") << cond;
    for (int32_t cond : {5, 8, 11, 25}) EXPECT_EQ(Cond(text, cond, 10, {4, 9}), "<10|4>") << cond;
    for (int32_t cond : {4, 7, 10, 13, 15, 17, 0, -1, 30, 1000}) EXPECT_EQ(Cond(text, cond, 10, {4}), text) << cond;
    // Without placeholders every type gives the text back.
    for (int32_t cond = -1; cond <= 30; ++cond) EXPECT_EQ(Cond("无", cond, 3, {1}), "无") << cond;
    // A parameter type without its parameter leaves {1} standing.
    EXPECT_EQ(Cond(text, 25, 10), "<10|{1}>");
}

TEST_F(TaskLogicTest, ThePlotStageNamesChapterAndTheNextStagesSection) {
    // Sample stages: 1-4 in chapter 1 (numbers 1-4), 5-7 in chapter 2 (numbers 1-3).
    const std::string text = "通关{0}";
    EXPECT_EQ(Cond(text, 29, 2), "通关第1章第3节");  // the section of the stage after it
    EXPECT_EQ(Cond(text, 29, 4), "通关第1章");        // last of its chapter
    EXPECT_EQ(Cond(text, 29, 7), "通关第2章");        // last of the table
    EXPECT_EQ(Cond(text, 29, 999), text);             // no such stage
    EXPECT_EQ(Cond(text, 29, 2147483647), text);
}

}  // namespace
