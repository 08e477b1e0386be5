// Lines of Chinese text break where Chinese typesetting breaks them: a closing mark stays with
// the character before it, an opening mark with the one after it, and Latin words and numbers
// stay whole. Laid out with the fixed-advance measurer at size 40: an ideograph or a
// full-width mark is 40 wide, a Latin letter, digit or sign 20.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/LineBreak.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/Utf.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

TextLayout Layout(const std::string& text, float width) {
    TextStyle base;
    base.size = 40;
    return LayoutText(ParseRichText(text, base, false), 40, {width, 1, HorizontalAlign::Left}, FixedAdvanceMeasurer());
}

std::vector<std::string> Lines(const std::string& text, float width) {
    std::vector<std::string> out;
    for (const LaidOutLine& line : Layout(text, width).lines) {
        std::string s;
        for (const LaidOutRun& run : line.runs) s += run.text;
        out.push_back(s);
    }
    return out;
}

bool IsClosing(char32_t c) { return std::u32string_view(U"，。！？、；：）」』】》…,.!?;:)%").find(c) != std::u32string_view::npos; }
bool IsOpening(char32_t c) { return std::u32string_view(U"（「『【《(").find(c) != std::u32string_view::npos; }
bool IsLatinOrDigit(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9'); }

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The tutorial tip, 18 wide characters in 17.5: the mark takes the last one with it.
        {"拖动珠子，让三个相同的珠子连成一线！", 700, {"拖动珠子，让三个相同的珠子连成一", "线！"}},
        {"本次战斗没有选择助战英雄，确定直接出战吗？", 820, {"本次战斗没有选择助战英雄，确定直接出战", "吗？"}},
        // The closing parenthesis (760 in all) goes down with the number before it ...
        {"队长技：自身攻击提高300点（相当于20%）", 740, {"队长技：自身攻击提高300点（相当于", "20%）"}},
        // ... and the opening one, which fits at 540, with what it opens.
        {"队长技：自身攻击提高300点（相当于20%）", 540, {"队长技：自身攻击提高300点", "（相当于20%）"}},
        {"他说：「今天天气很好。」", 160, {"他说：", "「今天天", "气很", "好。」"}},
        {"正在加载中……", 200, {"正在加载", "中……"}},
        {"攻击、防御、生命", 80, {"攻", "击、", "防", "御、", "生命"}},
        {"目标：击败首领；奖励：金币", 160, {"目标：击", "败首领；", "奖励：金", "币"}},
        {"【限时】《新英雄》登场", 200, {"【限时】", "《新英雄》", "登场"}},
        // Latin words and numbers whole among ideographs, and between spaces.
        {"升到Lv.30后可领取1200金币", 200, {"升到Lv.30", "后可领取", "1200金币"}},
        {"升到Lv.30后可领取1200金币", 120, {"升到", "Lv.30", "后可领", "取1200", "金币"}},
        {"Tap the bead, then drag it.", 200, {"Tap the", "bead, then", "drag it."}},
        {"版本1.0.3已发布", 120, {"版本", "1.0.3", "已发布"}},
        // A word longer than the line breaks between its characters.
        {"Supercalifragilistic", 200, {"Supercalif", "ragilistic"}},
    };
    return cases;
}

TEST(LineBreakTest, ChineseSentencesBreakAsChineseTypesettingDoes) {
    for (const Case& c : Cases()) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

// At every width from the widest run the rules keep together (120: "Lv.30", "20%）") to the
// whole text, every line fits, no line a wrap starts begins with a closing mark, none it ends
// ends with an opening one, and no Latin word or number is cut.
TEST(LineBreakTest, NoWidthBreaksTheRules) {
    for (const Case& c : Cases()) {
        if (std::string(c.text) == "Supercalifragilistic") continue;
        const std::u32string chars = DecodeUtf8(c.text);
        for (float width = 120; width <= 40.0f * static_cast<float>(chars.size()); width += 10) {
            const TextLayout layout = Layout(c.text, width);
            for (size_t i = 0; i < layout.lines.size(); ++i) {
                const LaidOutLine& line = layout.lines[i];
                const std::string where = std::string(c.text) + " at " + std::to_string(width) + ", line " + std::to_string(i);
                EXPECT_LE(line.width, width) << where;
                if (!line.wrapped) continue;
                ASSERT_LT(i + 1, layout.lines.size()) << where;
                const LaidOutLine& next = layout.lines[i + 1];
                ASSERT_GT(line.end, line.first) << where;
                const char32_t last = chars[line.end - 1], first = chars[next.first];
                EXPECT_FALSE(IsClosing(first)) << where;
                EXPECT_FALSE(IsOpening(last)) << where;
                EXPECT_FALSE(line.end == next.first && IsLatinOrDigit(last) && IsLatinOrDigit(first)) << where;
            }
        }
    }
}

// Each line tells which characters it shows and whether a wrap ended it: the spaces at a wrap
// and the explicit breaks lie between lines.
TEST(LineBreakTest, LinesTellTheirCharactersAndHowTheyEnd) {
    struct Span {
        size_t first, end;
        bool wrapped;
        bool operator==(const Span&) const = default;
    };
    auto spans = [](const std::string& text, float width) {
        std::vector<Span> out;
        for (const LaidOutLine& line : Layout(text, width).lines) out.push_back({line.first, line.end, line.wrapped});
        return out;
    };
    EXPECT_EQ(spans("aaa bbb ccc", 130), (std::vector<Span>{{0, 3, true}, {4, 7, true}, {8, 11, false}}));
    EXPECT_EQ(spans("one\n\ntwo", 0), (std::vector<Span>{{0, 3, false}, {4, 4, false}, {5, 8, false}}));
    EXPECT_EQ(spans("好友\r\n数量", 40), (std::vector<Span>{{0, 1, true}, {1, 2, false}, {4, 5, true}, {5, 6, false}}));
}

// The breaker alone: where a line may begin in a paragraph, in code points (a character beyond
// the basic plane counts one).
TEST(LineBreakTest, OpportunitiesAreCodePointOffsets) {
    EXPECT_EQ(LineBreakOpportunities(U"好友"), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(LineBreakOpportunities(U"𠀀好。"), (std::vector<size_t>{1, 3}));
    EXPECT_EQ(LineBreakOpportunities(U"ab cd"), (std::vector<size_t>{3, 5}));
    EXPECT_EQ(LineBreakOpportunities(U""), (std::vector<size_t>{}));
}

}  // namespace
