#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf.h"

namespace engine {
namespace {
constexpr float kFit = 1e-3f;  // rounding slack when a line just fits

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct Glyph {
    char32_t c;
    uint16_t style;
    float advance;
};

class Breaker {
public:
    Breaker(const StyledText& text, float baseSize, const TextLayoutSettings& settings, const ITextMeasurer& measurer)
        : text(text), baseSize(baseSize), settings(settings), measurer(measurer) {}

    TextLayout Run() {
        size_t nextAlign = 0;
        for (size_t i = 0; i < text.chars.size(); ++i) {
            while (nextAlign < text.aligns.size() && text.aligns[nextAlign].at <= i) {
                const auto& change = text.aligns[nextAlign++];
                pendingAlign = change.useDefault ? settings.align : change.align;
            }
            char32_t c = text.chars[i];
            if (c == U'\r') continue;
            if (c == U'\n') {
                Finish(false);
                continue;
            }
            uint16_t style = text.styleOf[i];
            float advance = measurer.Advance(c, text.styles[style].size);
            Place({c, style, advance});
        }
        while (nextAlign < text.aligns.size()) {
            const auto& change = text.aligns[nextAlign++];
            pendingAlign = change.useDefault ? settings.align : change.align;
        }
        Finish(false);
        return std::move(out);
    }

private:
    bool Wraps() const { return settings.wrapWidth > 0; }

    void Place(Glyph g) {
        if (line.empty()) lineAlign = pendingAlign;
        if (line.empty() && wrapped && IsSpace(g.c)) return;  // spaces at a wrap are dropped
        if (Wraps() && !line.empty() && width + g.advance > settings.wrapWidth + kFit) {
            if (IsSpace(g.c)) {
                Finish(true);
                return;
            }
            size_t cut = BreakPoint(g);
            std::vector<Glyph> carried(line.begin() + static_cast<long>(cut), line.end());
            line.resize(cut);
            Finish(true);
            for (const Glyph& c : carried) Place(c);
            Place(g);
            return;
        }
        Append(g);
    }

    void Append(const Glyph& g) {
        line.push_back(g);
        width += g.advance;
    }

    // Where to cut the line so that `next` can follow on the next one: after the last space
    // or beside the last wide character; the whole line when `next` itself may start a line
    // and nothing better exists.
    size_t BreakPoint(const Glyph& next) const {
        bool nextWide = FixedAdvanceMeasurer::IsWide(next.c);
        if (nextWide || FixedAdvanceMeasurer::IsWide(line.back().c)) return line.size();
        for (size_t k = line.size(); k >= 1; --k) {
            char32_t before = line[k - 1].c, at = k == line.size() ? next.c : line[k].c;
            if (IsSpace(before) && !IsSpace(at)) return k;
            if (FixedAdvanceMeasurer::IsWide(before) || FixedAdvanceMeasurer::IsWide(at)) return k;
        }
        return line.size();  // one long word: break between characters
    }

    void Finish(bool byWrap) {
        LaidOutLine l;
        l.align = line.empty() ? pendingAlign : lineAlign;
        size_t end = line.size();
        if (byWrap)
            while (end > 0 && IsSpace(line[end - 1].c)) --end;
        float lineSize = 0;
        for (size_t i = 0; i < end; ++i) {
            const Glyph& g = line[i];
            if (l.runs.empty() || l.runs.back().style != text.styles[g.style]) {
                LaidOutRun run;
                run.x = l.width;
                run.style = text.styles[g.style];
                l.runs.push_back(std::move(run));
            }
            AppendUtf8(l.runs.back().text, g.c);
            l.runs.back().width += g.advance;
            l.width += g.advance;
            lineSize = std::max(lineSize, text.styles[g.style].size);
        }
        if (end == 0) lineSize = line.empty() ? baseSize : text.styles[line[0].style].size;
        l.height = measurer.LineHeight(lineSize) * settings.lineSpacing;
        l.top = out.height;
        out.height += l.height;
        out.width = std::max(out.width, l.width);
        out.lines.push_back(std::move(l));
        line.clear();
        width = 0;
        wrapped = byWrap;
    }

    const StyledText& text;
    float baseSize;
    const TextLayoutSettings& settings;
    const ITextMeasurer& measurer;
    TextLayout out;
    std::vector<Glyph> line;
    float width = 0;
    bool wrapped = false;
    HorizontalAlign pendingAlign = settings.align;
    HorizontalAlign lineAlign = settings.align;
};
}  // namespace

TextLayout LayoutText(const StyledText& text, float baseSize, const TextLayoutSettings& settings,
                      const ITextMeasurer& measurer) {
    return Breaker(text, baseSize, settings, measurer).Run();
}

}  // namespace engine
