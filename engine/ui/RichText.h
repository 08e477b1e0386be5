#pragma once
// The rich-text markup of labels:
//
//   <color=#RRGGBB>…</color>  also #RGB, #RRGGBBAA, #RGBA, a quoted value, or one of the names
//                             black, blue, green, orange, purple, red, white, yellow
//   <size=40>…</size>         also <size=+4>, <size=-4>, <size=150%>
//   <b>…</b>  <i>…</i>
//   <align=left|center|right>  the alignment of the lines that start after it (to </align>)
//   <noparse>…</noparse>      everything inside is shown as written
//
// Tag names are case-blind and values may be quoted. A tag that is not one of these, or is
// malformed, is shown as text; a closing tag with nothing open is dropped; tags left open run
// to the end. Sizes are held within 1 … 1000 units so that outside text cannot ask for a
// glyph of any size.
//
// Text from players or the server goes through EscapeRichText before it joins markup: every
// "<" is wrapped so that nothing it starts can be read as a tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class HorizontalAlign {
    Left,
    Center,
    Right
};

struct TextStyle {
    Color color;
    float size = 40;
    bool bold = false;
    bool italic = false;
    bool operator==(const TextStyle&) const = default;
};

struct StyledText {
    std::u32string chars;
    std::vector<uint16_t> styleOf;        // per character: an index into `styles`
    std::vector<TextStyle> styles;
    // Alignment changes: from character index `at` on, lines that start there take `align`;
    // `useDefault` returns to the label's own alignment.
    struct AlignChange {
        size_t at;
        HorizontalAlign align;
        bool useDefault;
    };
    std::vector<AlignChange> aligns;
};

// `richText` false takes every character as it stands.
StyledText ParseRichText(std::string_view utf8, const TextStyle& base, bool richText = true);
std::string EscapeRichText(std::string_view text);
// The visible text without markup.
std::string StripRichText(std::string_view utf8);

}  // namespace engine
