// The rich-text parser and the line layout over arbitrary text (server and table texts reach
// labels): no crash, style indexes in range, sizes within their bounds, and escaped text
// always reads back as itself.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    float width = static_cast<float>(data[0]) * 4;  // 0 (no wrapping) … 1020
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    engine::TextStyle base;
    engine::StyledText styled = engine::ParseRichText(text, base);
    if (styled.styleOf.size() != styled.chars.size()) std::abort();
    for (uint16_t s : styled.styleOf)
        if (s >= styled.styles.size()) std::abort();
    for (const auto& s : styled.styles)
        if (!(s.size >= 1 && s.size <= 1000)) std::abort();

    engine::FixedAdvanceMeasurer measurer;
    engine::TextLayout layout = engine::LayoutText(styled, base.size, {width, 1, engine::HorizontalAlign::Left}, measurer);
    if (!(layout.height >= 0) || layout.lines.empty()) std::abort();

    std::string clean = engine::SanitizeUtf8(text);
    if (engine::StripRichText(engine::EscapeRichText(clean)) != clean) std::abort();
    return 0;
}
