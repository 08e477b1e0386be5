#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/text/LineBreak.h"
#include "engine/text/Utf.h"

namespace engine {
namespace {
constexpr float kFit = 1e-3f;  // rounding slack when a line just fits

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

class Layouter {
public:
    Layouter(const StyledText& text, float baseSize, const TextLayoutSettings& settings, const ITextMeasurer& measurer)
        : text(text), baseSize(baseSize), settings(settings), measurer(measurer) {}

    TextLayout Run() {
        const size_t n = text.chars.size();
        for (size_t from = 0;; ++from) {
            size_t to = from;
            while (to < n && text.chars[to] != U'\n') ++to;
            Paragraph(from, to);
            if (to >= n) break;
            from = to;
        }
        return std::move(out);
    }

private:
    bool Wraps() const { return settings.wrapWidth > 0; }

    // The alignment of a line that starts at character `at`: the last change at or before it.
    HorizontalAlign AlignAt(size_t at) const {
        HorizontalAlign align = settings.align;
        for (const auto& change : text.aligns)
            if (change.at <= at) align = change.useDefault ? settings.align : change.align;
        return align;
    }

    // The characters [from, to) between two explicit breaks, filled into lines.
    void Paragraph(size_t from, size_t to) {
        index.clear();
        chars.clear();
        advances.clear();
        for (size_t i = from; i < to; ++i) {
            const char32_t c = text.chars[i];
            if (c == U'\r') continue;
            index.push_back(i);
            chars.push_back(c);
            advances.push_back(measurer.Advance(c, text.styles[text.styleOf[i]].size));
        }
        const size_t count = chars.size();
        const std::vector<size_t> breaks = Wraps() ? LineBreakOpportunities(chars) : std::vector<size_t>{};
        size_t start = 0, at = 0;
        float width = 0;
        bool wrapped = false;
        while (at < count) {
            if (wrapped && at == start && IsSpace(chars[at])) {  // spaces at a wrap are dropped
                start = ++at;
                continue;
            }
            // Spaces may hang past the width; anything else that does not fit moves the end of
            // the line back to the last break the rules allow, or, in a word longer than the
            // line, to this character.
            if (Wraps() && at > start && !IsSpace(chars[at]) && width + advances[at] > settings.wrapWidth + kFit) {
                size_t cut = at;
                if (auto after = std::upper_bound(breaks.begin(), breaks.end(), at); after != breaks.begin() && *(after - 1) > start)
                    cut = *(after - 1);
                Emit(start, cut, true, to);
                start = at = cut;
                width = 0;
                wrapped = true;
                continue;
            }
            width += advances[at++];
        }
        Emit(start, count, false, to);
    }

    // A line of the paragraph's characters [start, stop); `breakAt` is where its paragraph ends.
    void Emit(size_t start, size_t stop, bool byWrap, size_t breakAt) {
        size_t shown = stop;
        if (byWrap)
            while (shown > start && IsSpace(chars[shown - 1])) --shown;
        LaidOutLine l;
        l.wrapped = byWrap;
        l.first = start < chars.size() ? index[start] : breakAt;
        l.end = shown > start ? index[shown - 1] + 1 : l.first;
        l.align = AlignAt(start < stop ? l.first : breakAt);
        float lineSize = 0;
        for (size_t i = start; i < shown; ++i) {
            const TextStyle& style = text.styles[text.styleOf[index[i]]];
            if (l.runs.empty() || l.runs.back().style != style) {
                LaidOutRun run;
                run.x = l.width;
                run.style = style;
                l.runs.push_back(std::move(run));
            }
            AppendUtf8(l.runs.back().text, chars[i]);
            l.runs.back().width += advances[i];
            l.width += advances[i];
            lineSize = std::max(lineSize, style.size);
        }
        if (shown == start) lineSize = start < stop ? text.styles[text.styleOf[index[start]]].size : baseSize;
        l.height = measurer.LineHeight(lineSize) * settings.lineSpacing;
        l.top = out.height;
        out.height += l.height;
        out.width = std::max(out.width, l.width);
        out.lines.push_back(std::move(l));
    }

    const StyledText& text;
    float baseSize;
    const TextLayoutSettings& settings;
    const ITextMeasurer& measurer;
    TextLayout out;
    // The paragraph being laid out, carriage returns left out: each character's place in the
    // text, the character and its advance.
    std::vector<size_t> index;
    std::u32string chars;
    std::vector<float> advances;
};
}  // namespace

TextLayout LayoutText(const StyledText& text, float baseSize, const TextLayoutSettings& settings,
                      const ITextMeasurer& measurer) {
    return Layouter(text, baseSize, settings, measurer).Run();
}

}  // namespace engine
