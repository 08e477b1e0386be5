/*
 * Judges where a laid out label was wrapped by the two characters at the wrap: the last of one
 * line and the first of the next. The characters come from the parsed rich text, which the line
 * offsets of the layout index, and the first offence found is returned as a sentence quoting both
 * lines.
 */
#include "tools/gallery/LayoutCheck.h"

#include <string_view>

#include <fmt/format.h>

#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace gallery {

namespace {

// Marks a line may not begin with, and marks it may not end with.
bool IsClosingMark(char32_t c) {
    return std::u32string_view(U"，。！？、；：）」』】》〉〕］｝”’…‥,.!?;:)]}%％").find(c) != std::u32string_view::npos;
}
bool IsOpeningMark(char32_t c) { return std::u32string_view(U"（「『【《〈〔［｛“‘([{").find(c) != std::u32string_view::npos; }
// A letter or digit of a Latin word or a number.
bool IsWordCharacter(char32_t c) {
    // U+00C0 to U+024F holds the accented Latin letters; the multiplication sign (D7) and the
    // division sign (F7) sit among them and are left out.
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

std::string LineText(const engine::LaidOutLine& line) {
    std::string text;
    for (const engine::LaidOutRun& run : line.runs) text += run.text;
    return text;
}

}  // namespace

std::optional<std::string> LineBreakProblem(const engine::Label& label) {
    const engine::TextLayout layout = label.CurrentLayout();
    if (layout.lines.size() < 2) return std::nullopt;
    const std::u32string chars = engine::ParseRichText(label.Text(), engine::TextStyle{}, label.richText).chars;
    for (size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const engine::LaidOutLine& line = layout.lines[i];
        const engine::LaidOutLine& next = layout.lines[i + 1];
        // A line that ended without a wrap is not judged, and an empty one has no character to
        // look at. The tests against chars.size() keep both lookups below in range.
        if (!line.wrapped || line.end <= line.first || next.end <= next.first || line.end > chars.size() || next.first >= chars.size())
            continue;
        const char32_t last = chars[line.end - 1], first = chars[next.first];
        const std::string where = fmt::format("its lines \"{}\" and \"{}\"", LineText(line), LineText(next));
        if (IsClosingMark(first)) return where + " break before a closing mark";
        if (IsOpeningMark(last)) return where + " break after an opening mark";
        // Where the wrap dropped characters, such as a space, line.end lies below next.first and
        // no word is cut. "abcd" split with both at 2 is cut.
        if (line.end == next.first && IsWordCharacter(last) && IsWordCharacter(first)) return where + " break inside a word or a number";
    }
    return std::nullopt;
}

}  // namespace gallery
