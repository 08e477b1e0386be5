#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <vector>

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

// One face is set to each size in turn: a size asked for again must come back as a face of
// that size, drawing what a face opened at it draws, while the measuring size stays put.
TEST(SdlTextMeasurerTest, AFontSizeAskedForAgainDrawsAsAFaceOpenedAtIt) {
    std::string file = FindCjkFontFile();
    ASSERT_FALSE(file.empty()) << "no CJK font on this machine";
    auto fonts = SdlFonts::Open(file);
    ASSERT_TRUE(fonts);
    auto picture = [](TTF_Font* font) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, "好Ag", SDL_Color{255, 255, 255, 255});
        std::vector<uint8_t> pixels;
        if (!s) return pixels;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            pixels.insert(pixels.end(), row, row + s->w * 4);
        }
        pixels.push_back(static_cast<uint8_t>(s->w)), pixels.push_back(static_cast<uint8_t>(s->h));
        SDL_FreeSurface(s);
        return pixels;
    };
    const int referenceSkip = TTF_FontLineSkip(fonts->At(SdlFonts::kReferenceSize));
    for (int px : {13, 40, 200, 13, 512, 40}) {
        SCOPED_TRACE(px);
        TTF_Font* opened = TTF_OpenFont(file.c_str(), px);
        ASSERT_TRUE(opened);
        TTF_SetFontKerning(opened, 0);
        TTF_Font* font = fonts->At(px);
        ASSERT_TRUE(font);
        EXPECT_EQ(TTF_FontLineSkip(font), TTF_FontLineSkip(opened));
        EXPECT_EQ(picture(font), picture(opened));
        TTF_CloseFont(opened);
        EXPECT_EQ(TTF_FontLineSkip(fonts->At(SdlFonts::kReferenceSize)), referenceSkip);
    }
    // Closed and opened again as asked for.
    fonts->Reset();
    EXPECT_FALSE(picture(fonts->At(40)).empty());
}
