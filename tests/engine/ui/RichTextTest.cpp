/*
 * Runs markup through ParseRichText and checks what comes out: the visible characters, the style
 * of each one and, through LayoutText, the lines they fall into. A StyledText keeps characters in
 * chars and a parallel styleOf that indexes the shared styles list, and the checks read styles
 * through that index. Base gives the starting style, white at size 40, on which relative sizes and
 * restored colours depend. Layout uses a measurer with fixed advances, so the expected widths and
 * breaks can be worked out by hand.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {
TextStyle Base() {
    TextStyle s;
    s.color = Color::White();
    s.size = 40;
    return s;
}

// "text|size|bold|italic" per run of one style.
std::vector<std::string> Runs(const StyledText& t) {
    // A run starts wherever the style index changes, not the colour or size itself. Each character
    // goes in before the first '|' of the newest entry, which keeps them in order: "|40|b" becomes
    // "x|40|b", then "xy|40|b". The text under test must hold no '|' of its own. Colour is not
    // part of the key.
    std::vector<std::string> out;
    for (size_t i = 0; i < t.chars.size(); ++i) {
        const TextStyle& s = t.styles[t.styleOf[i]];
        std::string key = "|" + std::to_string(static_cast<int>(s.size)) + (s.bold ? "|b" : "|") + (s.italic ? "i" : "");
        if (i == 0 || t.styleOf[i] != t.styleOf[i - 1]) out.push_back(key);
        std::string c;
        AppendUtf8(c, t.chars[i]);
        out.back().insert(out.back().find('|'), c);
    }
    return out;
}
}  // namespace

TEST(RichTextTest, TagsStyleTheTextAndUnknownOrBrokenTagsShowAsText) {
    struct Case {
        std::string markup;
        std::string visible;
        std::vector<std::string> runs;
    };
    // Sizes are worked out from the base 40: +10 gives 50 and 150% gives 60. In that row each
    // closing tag brings 40 back first, or +10 after size 20 would give 30. Tags that are
    // understood leave the visible text; the others stay in it letter for letter.
    const Case cases[] = {
        {"plain", "plain", {"plain|40|"}},
        {"a<b>b</b>c", "abc", {"a|40|", "b|40|b", "c|40|"}},
        {"<size=20>s</size><size=+10>t</size><size=150%>u</size>", "stu", {"s|20|", "t|50|", "u|60|"}},
        {"<i><b>x</b></i>", "x", {"x|40|bi"}},
        {"<B>up</B>", "up", {"up|40|b"}},
        {"<size=99999>big", "big", {"big|1000|"}},  // held within bounds
        {"a < b and c>d", "a < b and c>d", {"a < b and c>d|40|"}},
        {"<unknown>x</unknown>", "<unknown>x</unknown>", {"<unknown>x</unknown>|40|"}},
        {"<color=nonsense>x", "<color=nonsense>x", {"<color=nonsense>x|40|"}},
        {"<size=abc>x", "<size=abc>x", {"<size=abc>x|40|"}},
        {"x</b></color>y", "xy", {"xy|40|"}},  // closing what is not open: dropped
        {"<noparse><b>raw</b></noparse>", "<b>raw</b>", {"<b>raw</b>|40|"}},
        {"<b>open", "open", {"open|40|b"}},
    };
    for (const Case& c : cases) {
        StyledText t = ParseRichText(c.markup, Base());
        EXPECT_EQ(EncodeUtf8(t.chars), c.visible) << c.markup;
        EXPECT_EQ(Runs(t), c.runs) << c.markup;
    }
    EXPECT_EQ(EncodeUtf8(ParseRichText("<b>x</b>", Base(), false).chars), "<b>x</b>");  // rich text off
}

TEST(RichTextTest, ColoursByValueAndByName) {
    struct Case {
        std::string markup;
        Color color;
    };
    // Each hex pair is divided by 255, and the short form doubles its digits, so F00 reads as
    // FF0000. Eight digits carry alpha last: 80 gives 128 / 255. Without it alpha is 1. Values may
    // stand in double quotes, single quotes or none.
    const Case cases[] = {
        {"<color=#1a942c>x", {0x1a / 255.0f, 0x94 / 255.0f, 0x2c / 255.0f, 1}},
        {"<color=\"red\">x", {1, 0, 0, 1}},
        {"<color='#F00'>x", {1, 0, 0, 1}},
        {"<color=#BEAF9E80>x", {0xBE / 255.0f, 0xAF / 255.0f, 0x9E / 255.0f, 0x80 / 255.0f}},
        {"<color=yellow>x", {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        StyledText t = ParseRichText(c.markup, Base());
        ASSERT_EQ(t.chars.size(), 1u) << c.markup;
        EXPECT_EQ(t.styles[t.styleOf[0]].color, c.color) << c.markup;
    }
    // Nested colours return to the outer one.
    StyledText t = ParseRichText("<color=red>a<color=blue>b</color>c</color>d", Base());
    // Character 2 is "c", after blue has closed but red has not; character 3 is "d", with both
    // closed, so the base white returns.
    EXPECT_EQ(t.styles[t.styleOf[2]].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.styles[t.styleOf[3]].color, Color::White());
}

TEST(RichTextTest, EscapedTextNeverBecomesMarkup) {
    const std::string hostile[] = {"<b>bold</b>", "</noparse><size=999>x",
                                   "<color=red>", "a<<b>>c",
                                   "<noparse></noparse>", "<",
                                   "名字<i>斜</i>", "x</color></size>"};
    for (const std::string& text : hostile) {
        // The samples carry opening and closing tags of their own, so they are put inside a real
        // colour tag, as a coloured name would be. Were a "</color>" or "</noparse>" in the text
        // read as a tag, it would vanish from the visible characters and the comparison would
        // fail.
        std::string wrapped = "<color=#FFD700>" + EscapeRichText(text) + "</color>";
        StyledText t = ParseRichText(wrapped, Base());
        EXPECT_EQ(EncodeUtf8(t.chars), text) << text;
        for (uint16_t s : t.styleOf) {
            // The wrapper sets only a colour, so a size other than 40, or bold or italic, can only
            // have come from the text itself.
            EXPECT_EQ(t.styles[s].size, 40) << text;
            EXPECT_FALSE(t.styles[s].bold || t.styles[s].italic) << text;
        }
        EXPECT_EQ(StripRichText(EscapeRichText(text)), text);
    }
}

TEST(RichTextTest, LayoutWrapsAtSpacesAndBesideWideCharactersWithExactSizes) {
    FixedAdvanceMeasurer m;  // 0.5 em a character, 1 em for wide ones, lines 1 em high
    auto lines = [&](const std::string& markup, float width) {
        TextLayout l = LayoutText(ParseRichText(markup, Base()), 40, {width, 1, HorizontalAlign::Left}, m);
        std::vector<std::string> out;
        for (const auto& line : l.lines) {
            std::string s;
            for (const auto& r : line.runs) s += r.text;
            out.push_back(s);
        }
        return out;
    };
    EXPECT_EQ(lines("aaa bbb ccc", 130), (std::vector<std::string>{"aaa", "bbb", "ccc"}));  // 7 × 20 > 130
    EXPECT_EQ(lines("aaa bbb ccc", 140), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // Five characters of 20 fill 100 exactly and still fit; with no space to break at, the word is
    // cut there.
    EXPECT_EQ(lines("abcdefghij", 100), (std::vector<std::string>{"abcde", "fghij"}));   // one long word
    EXPECT_EQ(lines("好友数量很多", 120), (std::vector<std::string>{"好友数", "量很多"}));  // 40 each
    // 20 + 20 + 40 = 80 fits, and the line may break between two wide characters without a space.
    EXPECT_EQ(lines("ab好友", 80), (std::vector<std::string>{"ab好", "友"}));
    // Width 0 means no wrapping, so only newlines break, and the empty line between two of them is
    // kept.
    EXPECT_EQ(lines("one\n\ntwo", 0), (std::vector<std::string>{"one", "", "two"}));
    // "a bb" takes 4 × 20 = 80 although its style changes midway; the space at the break belongs
    // to neither line.
    EXPECT_EQ(lines("a <b>bb</b> c", 80), (std::vector<std::string>{"a bb", "c"}));

    TextLayout l = LayoutText(ParseRichText("ab<size=80>cd</size>\nxy", Base()), 40, {}, m);
    ASSERT_EQ(l.lines.size(), 2u);
    // a and b advance 20 each at size 40, c and d 40 each at size 80, so the second run starts at
    // x 40.
    EXPECT_FLOAT_EQ(l.lines[0].width, 20 + 20 + 40 + 40);
    EXPECT_FLOAT_EQ(l.lines[0].height, 80);  // the tallest character
    EXPECT_FLOAT_EQ(l.lines[1].top, 80);
    EXPECT_FLOAT_EQ(l.width, 120);
    EXPECT_FLOAT_EQ(l.height, 120);
    ASSERT_EQ(l.lines[0].runs.size(), 2u);
    EXPECT_FLOAT_EQ(l.lines[0].runs[1].x, 40);

    // Alignment tags pick the lines that start after them.
    TextLayout a = LayoutText(ParseRichText("left\n<align=\"right\">r\nr2</align>\nback", Base()), 40, {}, m);
    ASSERT_EQ(a.lines.size(), 4u);
    EXPECT_EQ(a.lines[0].align, HorizontalAlign::Left);
    EXPECT_EQ(a.lines[1].align, HorizontalAlign::Right);
    // "r2" starts while the tag is still open, so the closing tag at its end changes only the line
    // after it.
    EXPECT_EQ(a.lines[2].align, HorizontalAlign::Right);
    EXPECT_EQ(a.lines[3].align, HorizontalAlign::Left);
}
