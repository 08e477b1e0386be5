/*
 * Measures text by scaling glyph advances and the line skip linearly from one reference size, so a
 * new font size needs no font of its own and each code point is looked up once.
 */
#include "engine/render/sdl/SdlTextMeasurer.h"

#include <SDL_ttf.h>


namespace engine {

SdlTextMeasurer::SdlTextMeasurer(std::shared_ptr<SdlFonts> f) : fonts(std::move(f)) {
    // Without a font, lineSkip keeps its initial value, which makes a line as high as the font
    // size.
    if (TTF_Font* font = fonts ? fonts->At(kReferenceSize) : nullptr) lineSkip = static_cast<float>(TTF_FontLineSkip(font));
}

float SdlTextMeasurer::Advance(char32_t c, float fontSize) const {
    if (c == U'\n' || c == U'\r') return 0;
    auto it = advances.find(c);
    if (it == advances.end()) {
        int advance = 0;
        TTF_Font* font = fonts ? fonts->At(kReferenceSize) : nullptr;
        // Code points beyond the font's 32-bit glyph range take the advance of a missing glyph.
        if (!font || TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            advance = kReferenceSize / 2;
        // The half-size fallback is cached like a real advance, so the font is not asked again.
        it = advances.emplace(c, static_cast<float>(advance)).first;
    }
    return it->second * fontSize / kReferenceSize;
}

float SdlTextMeasurer::MeasureWidth(std::string_view utf8, float fontSize) const {
    return WidestLineByAdvances(utf8, fontSize);
}

float SdlTextMeasurer::LineHeight(float fontSize) const { return lineSkip * fontSize / kReferenceSize; }

}  // namespace engine
