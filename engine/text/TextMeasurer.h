#pragma once
// Text measurement behind an interface, so that layout does not depend on a font library:
// the desktop measures with its font, tests with the fixed-advance measurer, whose results
// are exact. Widths and heights are in the units of `fontSize` (a font of size 40 is 40
// units high).

#include <memory>
#include <string_view>

namespace engine {

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // Width of the widest line of `utf8` ("\n" separates lines).
    virtual float MeasureWidth(std::string_view utf8, float fontSize) const = 0;
    virtual float LineHeight(float fontSize) const = 0;
    // Advance of one code point; the width of a line is the sum of its advances.
    virtual float Advance(char32_t codePoint, float fontSize) const;

protected:
    // The widest line of `utf8` by the sum of Advance over its code points.
    float WidestLineByAdvances(std::string_view utf8, float fontSize) const;
};

// Each code point advances `advance` × font size; wide East Asian characters (CJK
// ideographs, kana, Hangul, full-width forms) advance twice that. A line is one font size
// high.
class FixedAdvanceMeasurer : public ITextMeasurer {
public:
    explicit FixedAdvanceMeasurer(float advance = 0.5f) : advance(advance) {}
    float MeasureWidth(std::string_view utf8, float fontSize) const override;
    float LineHeight(float fontSize) const override { return fontSize; }
    float Advance(char32_t codePoint, float fontSize) const override;
    static bool IsWide(char32_t codePoint);

private:
    float advance;
};

// The process's measurer: the fixed-advance one until a host sets another. Setting null
// restores it.
ITextMeasurer& TextMeasurer();
void SetTextMeasurer(std::shared_ptr<ITextMeasurer> measurer);

}  // namespace engine
