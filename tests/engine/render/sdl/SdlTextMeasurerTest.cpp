#include <gtest/gtest.h>

#include "engine/render/sdl/SdlFonts.h"
#include "engine/render/sdl/SdlTextMeasurer.h"
#include "engine/ui/Label.h"
#include "tests/support/HeadlessHost.h"
#include "tests/support/UiDriver.h"

using namespace engine;

TEST(SdlTextMeasurerTest, MeasuresWithTheCjkFontAndCachesEachAdvanceOnce) {
    std::string file = FindCjkFontFile();
    ASSERT_FALSE(file.empty()) << "no CJK font on this machine";
    auto fonts = SdlFonts::Open(file);
    ASSERT_TRUE(fonts);
    auto m = std::make_shared<SdlTextMeasurer>(fonts);

    float wide = m->Advance(U'好', 40), narrow = m->Advance(U'i', 40);
    EXPECT_NEAR(wide, 40, 4);  // an ideograph is about one em
    EXPECT_GT(wide, narrow);
    EXPECT_FLOAT_EQ(m->Advance(U'好', 80), 2 * wide);  // scaled from one reference size
    EXPECT_FLOAT_EQ(m->MeasureWidth("好i\n好好", 40), 2 * wide);  // the widest line
    EXPECT_GT(m->LineHeight(40), 30);
    size_t cached = m->CachedAdvances();
    m->MeasureWidth("好好好iii", 20);
    EXPECT_EQ(m->CachedAdvances(), cached);  // nothing new to read from the font

    // Labels lay out with it once it is the process's measurer.
    testsupport::HeadlessHost host;
    SetTextMeasurer(m);
    testsupport::UiDriver ui(host);
    Label& label = ui.Box("l", ui.Canvas(), {0, 0}, {100, 100}).AddComponent<Label>();
    label.SetText("好好好好");
    EXPECT_FLOAT_EQ(label.PreferredWidth(), 4 * wide);
    EXPECT_FLOAT_EQ(label.PreferredHeight(), 2 * m->LineHeight(40));  // two to a line of 100
    SetTextMeasurer(nullptr);
}
