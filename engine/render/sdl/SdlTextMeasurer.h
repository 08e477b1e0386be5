#pragma once
// Text measurement with the desktop's font: advances are read once per code point at a
// reference size and scaled to the size asked for (the glyph-advance cache), and the line
// height is the font's line skip scaled the same way.

#include <memory>
#include <unordered_map>

#include "engine/render/sdl/SdlFonts.h"
#include "engine/text/TextMeasurer.h"

namespace engine {

class SdlTextMeasurer : public ITextMeasurer {
public:
    static constexpr int kReferenceSize = SdlFonts::kReferenceSize;

    explicit SdlTextMeasurer(std::shared_ptr<SdlFonts> fonts);

    float MeasureWidth(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override;
    float Advance(char32_t codePoint, float fontSize) const override;

    // Code points measured so far.
    size_t CachedAdvances() const { return advances.size(); }

private:
    std::shared_ptr<SdlFonts> fonts;
    float lineSkip = kReferenceSize;
    mutable std::unordered_map<char32_t, float> advances;  // at the reference size
};

}  // namespace engine
