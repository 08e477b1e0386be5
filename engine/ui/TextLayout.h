#pragma once
// Lays styled text out in lines: explicit line breaks, and, with a wrap width, a line filled
// as far as it goes and broken at the last place the line breaking rules allow
// (engine/text/LineBreak.h: never before a closing mark, never after an opening one, never
// inside a Latin word or a number); a word longer than the width breaks between characters.
// Spaces may hang past the width and are dropped at a wrap. Widths come from a text measurer
// (the sum of the advances), so the fixed-advance measurer gives exact results in tests.
// A line is as high as the measurer's line height of its largest character (of the base size
// when it is empty), times the line spacing.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/text/TextMeasurer.h"
#include "engine/ui/RichText.h"

namespace engine {

struct TextLayoutSettings {
    float wrapWidth = 0;  // 0 or less: no wrapping
    float lineSpacing = 1;
    HorizontalAlign align = HorizontalAlign::Left;
};

struct LaidOutRun {
    std::string text;  // UTF-8
    float x = 0;       // from the line's left end
    float width = 0;
    TextStyle style;
};

struct LaidOutLine {
    std::vector<LaidOutRun> runs;
    float width = 0;
    float height = 0;
    float top = 0;  // distance from the block's top
    HorizontalAlign align = HorizontalAlign::Left;
    // The characters it shows: [first, end) of the styled text's characters (a carriage
    // return among them shows nothing).
    size_t first = 0;
    size_t end = 0;
    // Cut by the wrap width: the next line goes on with the same paragraph (what lies between
    // the two, spaces only, is dropped).
    bool wrapped = false;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

TextLayout LayoutText(const StyledText& text, float baseSize, const TextLayoutSettings& settings,
                      const ITextMeasurer& measurer);

}  // namespace engine
