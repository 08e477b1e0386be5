#include "engine/text/TextMeasurer.h"

#include <gtest/gtest.h>

#include "engine/core/ProcessReset.h"

using namespace engine;

namespace {

TEST(TextMeasurerTest, FixedAdvanceCountsWideCharactersTwice) {
    FixedAdvanceMeasurer m(0.5f);
    struct Case {
        const char* text;
        float width;  // at font size 10
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 15},
        {"等级", 20},
        {"Lv.10级", 35},
        {"ｶ", 5},            // half-width katakana is narrow
        {"ＡＢ", 20},         // full-width forms are wide
        {"한", 10},           // Hangul
        {"𠀀", 10},           // beyond the basic plane
        {"ab\r\nabcd", 20},  // the widest line; carriage returns take no room
        {"\xFF\xFE", 10},    // invalid bytes read as one replacement character each
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(m.MeasureWidth(c.text, 10), c.width) << c.text;
    EXPECT_FLOAT_EQ(m.LineHeight(24), 24);
}

TEST(TextMeasurerTest, ProcessMeasurerIsReplaceableAndReset) {
    struct Wide : ITextMeasurer {
        float MeasureWidth(std::string_view, float) const override { return 99; }
        float LineHeight(float) const override { return 1; }
    };
    SetTextMeasurer(std::make_shared<Wide>());
    EXPECT_FLOAT_EQ(TextMeasurer().MeasureWidth("a", 1), 99);
    RunProcessResets();
    EXPECT_FLOAT_EQ(TextMeasurer().MeasureWidth("a", 1), 0.5f);
}

}  // namespace
